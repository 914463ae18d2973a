// The secrets of pairing: the one-time tokens and the devices' keys, random
// bits from libgcrypt's strong generator written as lower-case hex; a key's
// hash, which is all the program keeps of it; and a comparison whose time
// does not tell how much of a guess was right.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace songhuo {

// bytes × 8 random bits, as 2 × bytes lower-case hex digits.
std::string randomHex(std::size_t bytes);
// SHA-256 of the text, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view text);
// Whether the two are equal, in a time that depends on their lengths only.
bool sameSecret(std::string_view a, std::string_view b);
// Whether the text is exactly digits lower-case hex digits.
bool isLowerHex(std::string_view text, std::size_t digits);

}  // namespace songhuo
