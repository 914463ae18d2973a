// The boxes of the accounts' entry windows as the operator fills them,
// checked before anything is read or written. A refusal is a message titled
// 错误 that begins with the name the operator knows the box by, and the
// focus goes to that box.
#pragma once

#include <optional>
#include <string_view>

#include "delivery/delivery_input.h"
#include "forms/form.h"
#include "money/money.h"
#include "platform/text.h"

namespace songhuo {

struct EntryBox {
    ControlId control;
    std::string_view role;  // UTF-8: 客户, 金额…

    InputRejection refuse(const Text& phrase) const;
    // The box's text as GBK; a refusal where it holds a character that code
    // page 936 lacks.
    std::optional<InputRejection> take(const Runtime& rt, Text& text) const;
};

// A customer text that nothing may be booked under (customerNameProblem).
std::optional<InputRejection> customerTextCheck(const EntryBox& box, const Text& customer);
// A remark, a business's name or telephone: one line, without control
// characters.
std::optional<InputRejection> lineCheck(const EntryBox& box, const Text& text);
// "须是元，最多两位小数，小于 100,000,000.00，例如 50.00" for a box of yuan
// below the limit.
Text yuanPhrase(Fen limit);

// The message, titled 错误, and the focus on the box at fault.
void refuse(Runtime& rt, const InputRejection& rejection);

}  // namespace songhuo
