// How a character may be typed in plain ASCII: a Chinese character by its
// pinyin without tones (东 dong, 绿 lv, with ü written v as pinyin input
// methods type it), a Latin letter with marks or a full-width letter or
// digit by the plain one (é e, Ａ a, ３ 3). The readings are those of ICU's
// Han-Latin transliteration, one per character; see make_pinyin_table.cpp.
#pragma once

#include <string_view>

namespace songhuo {

// Lower-case ASCII; empty for a character without one (ASCII itself, or a
// character ICU knows no reading of).
std::string_view spellingOf(char32_t c);

// Whether the character is a blank or punctuation: not a letter or digit in
// ASCII; beyond it, as ICU's u_ispunct or u_isUWhiteSpace says.
bool isBlankOrPunctuation(char32_t c);

}  // namespace songhuo
