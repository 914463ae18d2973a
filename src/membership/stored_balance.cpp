// The stored balance at hand: the operator who names a card in the customer
// box finds its points in the current-points box, instead of typing them
// from memory. A figure already typed there is never replaced; a
// redemption refuses a box that disagrees with the stored balance, and
// after one the box shows the new balance.
#include "forms/controls.h"
#include "forms/runtime.h"
#include "membership/input.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "platform/input_modes.h"

namespace songhuo {
namespace {

namespace m = main_window;

// A balance the integer box could hold as typed: digits, not the empty
// text or the lone minus sign the box admits while a number is typed.
bool isWholeNumber(const Text& text) { return text != "" && text != "-" && admitsIntegerEntry(text); }

}  // namespace

void showStoredBalance(Runtime& rt) {
    if (!isEmpty(readBox(rt, m::编辑框6, "当前积分"_gbk))) return;
    const BoxText card = readBox(rt, m::编辑框1, "客户名称"_gbk);
    if (!card.text || card.text->empty() || cardProblem(card)) return;
    MemberEntry member;
    {
        StagedFiles files = rt.stageFiles();
        member = readMember(rt, files, *card.text);
    }
    if (member.registered() && isWholeNumber(member.points)) rt.setText(m::编辑框6, member.points);
}

}  // namespace songhuo
