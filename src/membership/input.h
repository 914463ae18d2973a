// The boxes the membership operations read, and the one message box each
// operation ends with.
#pragma once

#include <optional>

#include "forms/form.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

// The text of a box, with the word the operator knows the box by (the
// caption of its label), for messages such as "卡号不能含有“]”。".
struct BoxText {
    std::optional<Text> text;  // nothing: a character that code page 936 lacks
    Text role;
};

BoxText readBox(const Runtime& rt, ControlId box, const Text& role);

// Whether the box holds nothing; a box whose text cannot be encoded holds
// something.
inline bool isEmpty(const BoxText& box) { return box.text && box.text->empty(); }

// A character that code page 936 lacks, as the message for the operator;
// nothing when the whole text can be encoded.
std::optional<Text> encodingProblem(const BoxText& box);
// Why a box's text cannot be stored as typed (a character that code page 936
// lacks, a line break that would split a line of the file), as the message
// for the operator; nothing when it can.
std::optional<Text> storableProblem(const BoxText& box);
// The same, and the text must also be able to name a card (a section of
// vip.ini and a points log's file name).
std::optional<Text> cardProblem(const BoxText& box);

// The message box that ends an operation: style 0.
struct Answer {
    Text text;
    Text title;
};
Answer refusal(Text text);  // titled "错误"
void tell(Runtime& rt, const Answer& answer);

}  // namespace songhuo
