/*
 * Formats numbers as decimal text and parses such text with one saturating scan, whose result the
 * 32-bit conversion clamps.
 */
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace songhuo {

Text numberToText(std::int64_t value) { return std::to_string(value); }

Text numberToText(double value) {
    // The bound keeps the cast within 64 bits; 1e18 itself goes on to %.15g and gives "1e+18".
    // Negative zero passes here and gives "0".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
        return numberToText(static_cast<std::int64_t>(value));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::int64_t wholeNumber(const Text& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, because signed overflow is undefined: after
        // 922337203685477580 a digit 7 still fits, while 8 saturates, which for a negative text is
        // the exact value.
        if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::int32_t toInteger(const Text& text) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wholeNumber(text), std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace songhuo
