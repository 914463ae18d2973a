/*
 * Checks an integer box's text digit by digit, comparing its magnitude in 64 bits.
 */
#include "platform/input_modes.h"

#include <cstdint>
#include <limits>

namespace songhuo {

bool admitsIntegerEntry(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::numeric_limits<std::int32_t>::max();
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Stopping at the first excess keeps value below 2^35, so pasted digits of any length
        // cannot overflow it.
        if (value > limit) return false;
    }
    return true;
}

}  // namespace songhuo
