// Test helpers for files saved in Unicode: UTF-8 text as the bytes an editor
// writes with a byte-order mark. Written here independently of the INI
// engine, which has its own conversions.
#pragma once

#include <string>
#include <string_view>

namespace songhuo::testing {

// UTF-8 text as UTF-16 bytes, without mark.
inline std::string utf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    const auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (c < 0x10000) {
            put(c);
        } else {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

struct UnicodeEncoding {
    const char* name;
    std::string (*bytes)(std::string_view utf8);  // the file's bytes, mark included
};

inline const UnicodeEncoding kUnicodeEncodings[] = {
    {"UTF-8", [](std::string_view t) { return "\xEF\xBB\xBF" + std::string(t); }},
    {"UTF-16 LE", [](std::string_view t) { return "\xFF\xFE" + utf16(t, false); }},
    {"UTF-16 BE", [](std::string_view t) { return "\xFE\xFF" + utf16(t, true); }},
};

}  // namespace songhuo::testing
