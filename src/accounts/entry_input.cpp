/*
 * Reads an entry box as GBK and checks its text, each check giving nothing where the text passes
 * and otherwise a rejection that carries the box's control. The caller hands that rejection to the
 * free refuse(), which shows it and then moves the focus to the box.
 */
#include "accounts/entry_input.h"

#include <algorithm>

#include "delivery/delivery_files.h"
#include "forms/runtime.h"
#include "platform/ini.h"
#include "platform/names.h"

namespace songhuo {

InputRejection EntryBox::refuse(const Text& phrase) const {
    // The role is no literal, so the _gbk operator is called by its name.
    return {control, inputProblem(operator""_gbk(role.data(), role.size()), phrase)};
}

// On a refusal the caller's text keeps what it held.
std::optional<InputRejection> EntryBox::take(const Runtime& rt, Text& text) const {
    std::optional<Text> typed = rt.getText(control);
    if (!typed) return refuse(unencodablePhrase());
    text = std::move(*typed);
    return std::nullopt;
}

std::optional<InputRejection> customerTextCheck(const EntryBox& box, const Text& customer) {
    if (auto problem = customerNameProblem(customer, CustomerUse::Booking)) return box.refuse(*problem);
    return std::nullopt;
}

// The cast matters where char is signed: a byte 0xB5 would count as -75, below 0x20, and ordinary
// Chinese text would be refused. An empty text passes.
std::optional<InputRejection> lineCheck(const EntryBox& box, const Text& text) {
    // GBK's bytes of a character are never below 0x40: a byte below 0x20 is
    // a control character wherever it stands.
    const bool control =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (control) return box.refuse("不能含有换行或控制字符"_gbk);
    return std::nullopt;
}

Text yuanPhrase(Fen limit) {
    return "须是元，最多两位小数，且小于 "_gbk + yuanGroupedText(limit) + "，例如 50.00"_gbk;
}

void refuse(Runtime& rt, const InputRejection& rejection) {
    showRejection(rt, rejection);
    rt.setFocus(rejection.box);
}

}  // namespace songhuo
