/*
 * Converts between UTF-8 and GBK by table lookup, one code point at a time. Encoding walks its
 * input through nextUtf8 and gives up at the first sequence or character it cannot convert, while
 * decoding puts in U+FFFD and carries on. The literal operator builds on the encoder and turns its
 * empty result into an abort.
 */
#include "platform/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace songhuo {
namespace {

// kSingleBytes, kPairs and kEncoding: see make_gbk_table.cpp.
#include "gbk_table.inc"

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {  // the table holds nothing beyond the Basic Multilingual Plane
        // The three bytes carry 4, 6 and 6 bits: U+9519 becomes E9 94 99.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point at s[i] of well-formed UTF-8 (shortest form, no
// surrogates, at most U+10FFFF), stepping i over it; -1 for anything else.
std::int32_t nextUtf8(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    std::size_t n;
    std::int32_t c;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 3, c = b & 0x07;
    } else {
        return -1;
    }
    if (s.size() - i < n) return -1;
    for (std::size_t k = 0; k < n; ++k) {
        const auto t = static_cast<unsigned char>(s[i++]);
        if ((t & 0xC0) != 0x80) return -1;
        c = c << 6 | (t & 0x3F);
    }
    // The lead byte range already excludes overlong pairs, but longer forms need this check: E0 80
    // 80 gives c = 0 and ED A0 80 gives the surrogate D800, both refused.
    const bool shortest = n == 1 || (n == 2 && c >= 0x800) || (n == 3 && c >= 0x10000);
    if (!shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

}  // namespace

std::optional<Text> encodeGbk(std::string_view utf8) {
    Text out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::int32_t c = nextUtf8(utf8, i);
        // A zero in kEncoding means that there is no GBK form, so U+0000 must be handled before
        // the lookup or it would be refused.
        if (c == 0) {
            out += '\0';
            continue;
        }
        if (c < 0 || c > 0xFFFF || kEncoding[c] == 0) return std::nullopt;
        const unsigned bytes = kEncoding[c];
        // Lead bytes start at 0x81, so a pair's entry is at least 0x8100; smaller entries hold one
        // byte in their low half.
        if (bytes < 0x200) {
            out += static_cast<char>(bytes & 0xFF);
        } else {
            out += static_cast<char>(bytes >> 8);
            out += static_cast<char>(bytes & 0xFF);
        }
    }
    return out;
}

std::string decodeGbk(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    for (std::size_t i = 0; i < gbk.size();) {
        const auto b = static_cast<unsigned char>(gbk[i++]);
        if (b < 0x81 || b > 0xFE) {
            appendUtf8(out, kSingleBytes[b]);
        } else if (i == gbk.size()) {
            appendUtf8(out, kReplacement);  // a lead byte at the end
        } else {
            // Each lead byte has a row of 256 entries, so no second byte can leave its row: 82 40
            // reads entry 1 * 256 + 64 = 320.
            const char16_t c = kPairs[(b - 0x81) * 256 + static_cast<unsigned char>(gbk[i])];
            // 0: the lead byte alone is invalid, the byte after it starts anew.
            if (c != 0) ++i;
            appendUtf8(out, c != 0 ? c : kReplacement);
        }
    }
    return out;
}

Text operator""_gbk(const char* utf8, std::size_t length) {
    auto text = encodeGbk(std::string_view(utf8, length));
    if (!text) {
        std::fprintf(stderr, "literal outside code page 936: %.*s\n", static_cast<int>(length), utf8);
        std::abort();
    }
    // Without the move, returning *text would copy the string.
    return std::move(*text);
}

}  // namespace songhuo
