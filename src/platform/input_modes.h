// The input rules of the edit boxes that the windows enforce while the
// operator types or pastes. Operations may still set any text.
#pragma once

#include <string_view>

namespace songhuo {

// Whether an integer box may hold this text: the empty text, a lone minus
// sign (a negative number is typed sign first), or an optional minus sign
// and decimal digits (leading zeros allowed) whose value lies within the
// signed 32-bit range. No plus sign, blank or other character.
bool admitsIntegerEntry(std::string_view text);

}  // namespace songhuo
