// Conversions between numbers and their decimal texts.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace songhuo {

// Decimal text of a whole number: "70", "-5", "0", "4294967294". A double
// that is a whole number is written the same way, without point or
// exponent; any other double keeps up to 15 significant digits.
Text numberToText(std::int64_t value);
Text numberToText(double value);

// Signed 32-bit value of a decimal text. The rule, for every text:
//   - leading blanks and tabs are skipped;
//   - then one optional sign, "+" or "-";
//   - then the decimal digits up to the first byte that is not one (leading
//     zeros allowed); no digits at all gives 0, so "" and "abc" give 0;
//   - a value beyond the 32-bit range saturates at -2147483648 or 2147483647.
// "007" -> 7, "-030" -> -30, "+5" -> 5, " 12ab" -> 12, "99999999999" -> 2147483647.
std::int32_t toInteger(const Text& text);

// The same rule without the 32-bit limit, for stored figures of any size
// ("2147483662"); beyond the 64-bit range it saturates likewise.
std::int64_t wholeNumber(const Text& text);

}  // namespace songhuo
