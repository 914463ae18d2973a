// Texts of the program: GBK (code page 936) byte strings.
//
// Every text the program keeps, compares, stores or shows is GBK bytes and is
// compared byte by byte: letter case counts and nothing is trimmed. Unicode
// exists only at the edges: widgets and message boxes (UTF-8 through the
// host), file names on disk (UTF-8, the Linux convention).
//
// The codec is ICU's "windows-936" (windows-936-2000), which decodes every
// byte sequence the way Windows does, as tables made from it while building
// (tools/make_gbk_table.cpp): neither program needs ICU to run. Encoding
// never substitutes: a character that code page 936 lacks makes the
// conversion fail, so that the caller can refuse the input instead of
// storing a "?".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace songhuo {

using Text = std::string;

// Unicode (UTF-8) to GBK. Empty result on a character outside code page 936
// or on malformed UTF-8.
std::optional<Text> encodeGbk(std::string_view utf8);

// GBK to Unicode (UTF-8). Never fails: each invalid byte sequence becomes
// U+FFFD.
std::string decodeGbk(std::string_view gbk);

// A text's bytes, for writing it whole into a file: a Text already is its
// GBK bytes, without terminator.
inline const std::string& toBytes(const Text& text) { return text; }

// Number of bytes of the character that starts at s[i]: 2 for a GBK lead byte
// (0x81..0xFE) followed by a byte, 1 otherwise. Lets byte scanners step over
// double-byte characters, whose second byte may be '[', ']' or a letter.
inline std::size_t gbkCharLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    return (b >= 0x81 && b <= 0xFE && i + 1 < s.size()) ? 2 : 1;
}

// Fixed texts of the program are written in the source as UTF-8 and turned
// into GBK here: "错误"_gbk. A literal that code page 936 cannot hold is a
// programming error and aborts.
Text operator""_gbk(const char* utf8, std::size_t length);

}  // namespace songhuo
