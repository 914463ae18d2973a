/*
 * Both lookups are binary searches in tables from pinyin_table.inc, which must therefore stay
 * sorted ascending by character.
 */
#include "lookup/spelling.h"

#include <algorithm>
#include <cstdint>

namespace songhuo {
namespace {

struct Reading {
    char32_t c;
    std::uint16_t spelling;  // index into kSpellings
};

#include "pinyin_table.inc"

}  // namespace

std::string_view spellingOf(char32_t c) {
    const auto* end = std::end(kReadings);
    const auto* at = std::lower_bound(std::begin(kReadings), end, c,
                                      [](const Reading& r, char32_t value) { return r.c < value; });
    // For a missing character the search stops at a larger one or at the end; both give the empty
    // view.
    return at != end && at->c == c ? kSpellings[at->spelling] : std::string_view();
}

bool isBlankOrPunctuation(char32_t c) {
    if (c < 0x80) return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    // Without the range test the cast would look 0x13002 up as 0x3002.
    return c <= 0xFFFF && std::binary_search(std::begin(kBlanksAndPunctuation), std::end(kBlanksAndPunctuation),
                                             static_cast<char16_t>(c));
}

}  // namespace songhuo
