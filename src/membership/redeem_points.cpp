// Points redemption: the member named in the customer box pays the cost out
// of the balance typed in the current-points box; the new balance goes into
// vip.ini and the redemption into the member's points log.
//
// The checks, in order: every box must be storable as typed, box by box
// (customer, current points, cost, item; the customer also as a card; the
// current points, which reach no file, need only be readable);
// then the customer text must name a registered member, so that no section
// is made up for a typing slip; then the balance in the box must be the one
// vip.ini holds for the card, where it holds one; then the balance must
// cover the cost. The member comes first: with the wrong card in the box,
// whether its balance would do tells the operator nothing.
//
// The stored balance, read under the folder's lock, is what the cost is
// taken from: a box left showing the balance before an earlier redemption
// (or before another copy's) would otherwise write a balance the member
// never had, and give the points of that redemption away again. Afterwards
// the box shows the new balance, so the next item is taken from it.
#include "forms/controls.h"
#include "forms/runtime.h"
#include "membership/input.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "membership/points_log.h"
#include "platform/input_modes.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace m = main_window;

// A balance as vip.ini holds it: digits, a minus sign in front or not, few
// enough for 64 bits (a balance may have grown past what the box takes).
bool isStoredBalance(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A figure the current-points box holds as typed: not the empty text or the
// lone minus sign it admits while a number is typed.
bool isTypedFigure(const Text& text) { return text != "" && text != "-" && admitsIntegerEntry(text); }

Answer noSuchMember(const Text& customer) {
    if (customer.empty()) return refusal("请在客户名称中输入会员卡号，没有卡号不能兑换积分。"_gbk);
    return refusal("没有卡号为“"_gbk + customer + "”的会员，请核对客户名称。"_gbk);
}

// Redeems and gives the message to show; every file of the operation is
// committed, or left as it was, by the time it returns.
Answer redeem(Runtime& rt) {
    const BoxText customer = readBox(rt, m::编辑框1, "客户名称"_gbk);
    const BoxText current = readBox(rt, m::编辑框6, "当前积分"_gbk);
    const BoxText cost = readBox(rt, m::编辑框7, "需要积分"_gbk);
    const BoxText item = readBox(rt, m::编辑框8, "兑换物品"_gbk);
    const BoxText caption = readBox(rt, m::标签17, "当前时间"_gbk);
    for (auto problem : {cardProblem(customer), encodingProblem(current), storableProblem(cost),
                         storableProblem(item), storableProblem(caption)}) {
        if (problem) return refusal(*problem);
    }

    StagedFiles files = rt.stageFiles();
    const MemberEntry member =
        customer.text->empty() ? MemberEntry{} : readMember(rt, files, *customer.text);
    if (!member.registered()) return noSuchMember(*customer.text);
    Text newBalance;
    if (isStoredBalance(member.points)) {
        const std::int64_t stored = wholeNumber(member.points);
        if (!isTypedFigure(*current.text) || toInteger(*current.text) != stored) {
            return refusal("卡号为“"_gbk + *customer.text + "”的会员现有积分是 "_gbk + member.points +
                           "，与当前积分不符，请核对后再兑换。"_gbk);
        }
        const std::int64_t price = toInteger(*cost.text);
        if (stored < price) return refusal("您的积分还不够哦~"_gbk);
        std::int64_t left = 0;
        if (__builtin_sub_overflow(stored, price, &left)) return refusal("兑换后的积分超出了能记下的范围。"_gbk);
        newBalance = numberToText(left);
    } else {
        // A registration keeps its opening points as typed, so a member may
        // hold none or a text that is no number: the box then stands for the
        // balance, as it always has. Whole numbers of 32 bits, and their sum
        // with 1 and difference, are exact in double precision: the test
        // holds exactly when the balance reaches the cost.
        const double balance = toInteger(*current.text);
        const double price = toInteger(*cost.text);
        if (!(((balance + 1.0) - price) > 0.0000001)) return refusal("您的积分还不够哦~"_gbk);
        newBalance = numberToText(balance - price);
    }

    writeBalance(rt, files, *customer.text, newBalance);
    // A member whose log has gone missing gets it started afresh with this
    // line, rather than a redemption recorded nowhere.
    if (pointsLogMissing(rt, files, *customer.text)) createPointsLog(rt, files, *customer.text, {});
    appendPointsLogLine(rt, files, *customer.text, redemptionLine(*cost.text, *item.text, *caption.text));
    if (rt.globals.ledgerFileNo == 0) {
        // The log is there but cannot be read: nothing is committed.
        return refusal(saveFailureMessage({pointsLogPath(rt, *customer.text), "文件无法打开"_gbk}));
    }
    if (auto error = files.commit()) return refusal(saveFailureMessage(*error));
    rt.setText(m::编辑框6, newBalance);
    return {"恭喜你兑换成功"_gbk, "恭喜"_gbk};
}

}  // namespace

void redeemPoints(Runtime& rt) {
    // The answer is shown only once the files are released: no lock is held
    // while the operator looks at the box.
    tell(rt, redeem(rt));
}

}  // namespace songhuo
