/*
 * Checks the conversion between UTF-8 and code page 936 in both directions, then the stepping
 * through encoded bytes. encodeGbk refuses a whole string by giving no value, while decodeGbk
 * gives text for bad bytes too, with U+FFFD in their place. Fixed samples come first, then a sweep
 * over the double-byte range.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

TEST(Text, EncodesAndDecodesChineseAsCodePage936) {
    EXPECT_EQ(encodeGbk("东街饭店"), Text("\xB6\xAB\xBD\xD6\xB7\xB9\xB5\xEA"));
    EXPECT_EQ(decodeGbk("\xB6\xAB\xBD\xD6\xB7\xB9\xB5\xEA"), "东街饭店");
    EXPECT_EQ("积分"_gbk, Text("\xBB\xFD\xB7\xD6"));
    EXPECT_EQ(encodeGbk("abc 123"), Text("abc 123"));
    EXPECT_EQ(encodeGbk(""), Text());
}

TEST(Text, MapsAsWindowsDoes) {
    // The euro sign at 0x80 and the user-defined area in the private use area.
    EXPECT_EQ(decodeGbk("\x80"), "\u20AC");
    EXPECT_EQ(decodeGbk("\xAA\xA1"), "\uE000");
    EXPECT_EQ(encodeGbk("\uE000"), Text("\xAA\xA1"));
}

TEST(Text, RefusesCharactersOutsideCodePage936) {
    // Zero-width and other default-ignorable characters are refused too, not dropped.
    for (const char* utf8 : {"𠮷", "😀", "a😀b", "\xC3", "\uF8F5", "a\u200Bb", "\uFE08\uFF08", "\uFEFF"}) {
        // "\xC3" is a UTF-8 lead byte without its continuation, so malformed input is refused like
        // an unmappable character.
        EXPECT_FALSE(encodeGbk(utf8).has_value()) << utf8;
    }
}

TEST(Text, DecodesInvalidBytesAsReplacementCharacter) {
    EXPECT_EQ(decodeGbk("\xFF"), "\uFFFD");
    EXPECT_EQ(decodeGbk("a\x81"), "a\uFFFD");
    // 0x30 cannot be a trail byte, so just the lead is replaced and "0" survives as its own
    // character.
    EXPECT_EQ(decodeGbk("\x81\x30"), "\uFFFD0");
}

TEST(Text, EveryDoubleByteCharacterRoundTripsWithoutBestFit) {
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const Text bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string unicode = decodeGbk(bytes);
            if (unicode == "\uFFFD") continue;
            ++mapped;
            ASSERT_EQ(encodeGbk(unicode), bytes) << std::hex << lead << ' ' << trail;
        }
    }
    // 126 lead bytes times 190 trail bytes, so no pair was skipped as unmapped.
    EXPECT_EQ(mapped, 23940);
}

TEST(Text, CharacterLengthStepsOverDoubleBytes) {
    const Text s = "a\x81\x5D]";  // 乚 ends in 0x5D, the byte of "]"
    EXPECT_EQ(gbkCharLength(s, 0), 1u);
    // Stepping goes 0, 1, 3 and so passes over index 2, where a plain byte search would find a
    // false "]".
    EXPECT_EQ(gbkCharLength(s, 1), 2u);
    EXPECT_EQ(gbkCharLength(s, 3), 1u);
}

}  // namespace
}  // namespace songhuo
