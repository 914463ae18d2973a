// The program's GBK codec against ICU's converter, from which its tables are
// made, over every input that can tell them apart: each single byte, all
// 65,536 byte pairs alone and followed by a byte (how much of an invalid
// pair is taken shows only there), and for encoding every Unicode scalar
// value and the malformed UTF-8 around them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/icu_codec.h"

namespace songhuo {
namespace {

std::string hex(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X ", b);
        out += h;
    }
    return out;
}

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(CodecAgainstIcu, DecodesEverySequenceAsIcu) {
    std::vector<std::string> inputs;
    for (int b = 0; b < 256; ++b) inputs.push_back(byte(b));
    // After a pair: a letter, a lead byte, a byte that ends no pair and 0xFF.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string pair = byte(first) + byte(second);
            inputs.push_back(pair);
            for (const char* after : {"A", "\x81", "0", "\xFF"}) inputs.push_back(pair + after);
        }
    }
    int differences = 0;
    for (const std::string& bytes : inputs) {
        const std::string ours = decodeGbk(bytes);
        const std::string theirs = icu::decodeGbk(bytes);
        if (ours != theirs && ++differences <= 20) {
            ADD_FAILURE() << hex(bytes) << "decodes to " << hex(ours) << "where ICU gives " << hex(theirs);
        }
    }
    EXPECT_EQ(differences, 0) << "of " << inputs.size() << " sequences";
}

TEST(CodecAgainstIcu, EncodesEveryScalarValueAsIcu) {
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // Alone and between letters, where a refusal must still refuse.
        for (const std::string& utf8 : {utf8Of(c), "a" + utf8Of(c) + "b"}) {
            const auto ours = encodeGbk(utf8);
            const auto theirs = icu::encodeGbk(utf8);
            if (ours != theirs && ++differences <= 20) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": "
                              << (ours ? hex(*ours) : "refused") << " where ICU gives "
                              << (theirs ? hex(*theirs) : "refused");
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(CodecAgainstIcu, RefusesMalformedUtf8AsIcu) {
    // Every one- and two-byte input, and longer ones from every start byte
    // with the continuations that lie at and beyond the edges of the
    // well-formed ranges: overlong forms, surrogates, beyond U+10FFFF,
    // truncations.
    std::vector<std::string> inputs;
    for (int first = 0; first < 256; ++first) {
        inputs.push_back(byte(first));
        for (int second = 0; second < 256; ++second) {
            const std::string two = byte(first) + byte(second);
            inputs.push_back(two);
            if (first < 0xC0) continue;
            for (int third : {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE0, 0xFF}) {
                inputs.push_back(two + byte(third));
                if (first < 0xF0) continue;
                for (int fourth : {0x41, 0x80, 0xBF, 0xC0}) inputs.push_back(two + byte(third) + byte(fourth));
            }
        }
    }
    for (const char* edge : {"\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xED\xA0\x80\xED\xB0\x80",
                             "\xEF\xBF\xBD", "\xEF\xBB\xBF", "\xC0\x80", "\xE0\x80\x80", "a\xE4\xB8", "\xE4\xB8\x9C\x80"}) {
        inputs.push_back(edge);
    }
    int differences = 0;
    for (const std::string& utf8 : inputs) {
        const auto ours = encodeGbk(utf8);
        const auto theirs = icu::encodeGbk(utf8);
        if (ours != theirs && ++differences <= 20) {
            ADD_FAILURE() << hex(utf8) << "encodes to " << (ours ? hex(*ours) : "refused") << " where ICU gives "
                          << (theirs ? hex(*theirs) : "refused");
        }
    }
    EXPECT_EQ(differences, 0) << "of " << inputs.size() << " inputs";
}

}  // namespace
}  // namespace songhuo
