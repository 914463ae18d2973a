// Points redemption: the member named in the customer box pays the cost out
// of the balance typed in the current-points box; the new balance goes into
// vip.ini and the redemption into the member's points log.
//
// The checks, in order: every box must be storable as typed, box by box
// (customer, current points, cost, item; the customer also as a card; the
// current points, which reach no file, need only be readable);
// then the customer text must name a registered member, so that no section
// is made up for a typing slip; then the balance must cover the cost. The
// member comes first: with the wrong card in the box, whether its balance
// would do tells the operator nothing.
#include "forms/controls.h"
#include "forms/runtime.h"
#include "membership/input.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "membership/points_log.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace m = main_window;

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
    if (customer.text->empty() || !readMember(rt, files, *customer.text).registered()) {
        return noSuchMember(*customer.text);
    }
    // Whole numbers of 32 bits, and their sum with 1 and difference, are
    // exact in double precision: the test holds exactly when the balance
    // reaches the cost.
    const double balance = toInteger(*current.text);
    const double price = toInteger(*cost.text);
    if (!(((balance + 1.0) - price) > 0.0000001)) return refusal("您的积分还不够哦~"_gbk);

    writeBalance(rt, files, *customer.text, numberToText(balance - price));
    // A member whose log has gone missing gets it started afresh with this
    // line, rather than a redemption recorded nowhere.
    if (pointsLogMissing(rt, files, *customer.text)) createPointsLog(rt, files, *customer.text, {});
    appendPointsLogLine(rt, files, *customer.text, redemptionLine(*cost.text, *item.text, *caption.text));
    if (rt.globals.ledgerFileNo == 0) {
        // The log is there but cannot be read: nothing is committed.
        return refusal(saveFailureMessage({pointsLogPath(rt, *customer.text), "文件无法打开"_gbk}));
    }
    if (auto error = files.commit()) return refusal(saveFailureMessage(*error));
    return {"恭喜你兑换成功"_gbk, "恭喜"_gbk};
}

}  // namespace

void redeemPoints(Runtime& rt) {
    // The answer is shown only once the files are released: no lock is held
    // while the operator looks at the box.
    tell(rt, redeem(rt));
}

}  // namespace songhuo
