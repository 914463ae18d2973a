#include "membership/input.h"

#include "membership/member_registry.h"
#include "platform/ini.h"
#include "platform/names.h"
#include "platform/runtime.h"

namespace songhuo {
namespace {

Text inputProblem(const Text& role, const Text& phrase) { return role + phrase + "。"_gbk; }

bool hasLineBreakOrNul(const Text& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != Text::npos;
}

}  // namespace

BoxText readBox(const Runtime& rt, ControlId box, const Text& role) { return {rt.getText(box), role}; }

std::optional<Text> encodingProblem(const BoxText& box) {
    if (!box.text) return inputProblem(box.role, unencodablePhrase());
    return std::nullopt;
}

std::optional<Text> storableProblem(const BoxText& box) {
    if (auto problem = encodingProblem(box)) return problem;
    if (hasLineBreakOrNul(*box.text)) {
        return inputProblem(box.role, describeIniProblem(IniProblem::HasLineBreakOrNul));
    }
    return std::nullopt;
}

std::optional<Text> cardProblem(const BoxText& box) {
    if (auto problem = encodingProblem(box)) return problem;
    if (auto phrase = cardNameProblem(*box.text)) return inputProblem(box.role, *phrase);
    return std::nullopt;
}

Answer refusal(Text text) { return {std::move(text), "错误"_gbk}; }

void tell(Runtime& rt, const Answer& answer) { rt.showMessage(answer.text, 0, answer.title); }

}  // namespace songhuo
