// The stored balance at hand: the operator who names a card in the customer
// box finds its points in the current-points box, instead of typing them
// from memory. A figure already typed there is never replaced; redemption
// goes on computing from the box as it reads.
#include <cstdint>
#include <limits>

#include "membership/input.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "platform/runtime.h"
#include "shell/controls.h"

namespace songhuo {
namespace {

namespace m = main_window;

// A balance the integer box could hold as typed: an optional minus sign and
// digits, within 32 bits. Anything else typed at registration stays out.
bool isWholeNumber(const Text& text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    if (i == text.size()) return false;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
    }
    return text.starts_with('-') || value <= std::numeric_limits<std::int32_t>::max();
}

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
