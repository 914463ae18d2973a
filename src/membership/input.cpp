#include "membership/input.h"

#include "forms/runtime.h"
#include "membership/member_registry.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {
BoxText readBox(const Runtime& rt, ControlId box, const Text& role) { return {rt.getText(box), role}; }

std::optional<Text> encodingProblem(const BoxText& box) {
    if (!box.text) return inputProblem(box.role, unencodablePhrase());
    return std::nullopt;
}

std::optional<Text> storableProblem(const BoxText& box) {
    if (auto problem = encodingProblem(box)) return problem;
    // As a value the INI format refuses nothing but a line break or NUL,
    // which would also split a line of a points log.
    if (auto problem = iniWriteProblem({}, {}, *box.text)) {
        return inputProblem(box.role, describeIniProblem(*problem));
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
