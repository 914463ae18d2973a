// Writes the tables of the program's code page 936 codec (platform/text.cpp)
// from ICU's "windows-936-2000", the converter that decodes every byte
// sequence the way Windows does. The program itself carries no ICU: it reads
// these tables, and its tests hold them against ICU byte pair by byte pair.
//
// The tables are read off the converter as the program used it, not off its
// mapping file, so that every detail comes along:
//   - decoding never fails: an invalid sequence becomes one U+FFFD, and a
//     lead byte followed by a byte that cannot end a pair is invalid alone,
//     the byte after it starting anew (ICU's rule, and Windows');
//   - encoding never substitutes: no fallbacks, no best fit, and the
//     characters Unicode calls default ignorable are refused rather than
//     dropped;
//   - ICU maps the lone byte 0xFF to the private character U+F8F5, where
//     Windows knows no character: 0xFF decodes to U+FFFD and U+F8F5 does not
//     encode.
//   make_gbk_table gbk_table.inc
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kIcuOnlyCharacter = 0xF8F5;

[[noreturn]] void fail(const char* what, unsigned value) {
    std::fprintf(stderr, "make_gbk_table: %s: %X\n", what, value);
    std::exit(1);
}

void toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    static const UChar replacement = kReplacement;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// Keeps the failure the converter set, also for default-ignorable characters.
void fromUnicodeStop(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason, UErrorCode*) {}

UConverter* open() {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open("windows-936-2000", &err);
    if (U_FAILURE(err)) fail("ICU has no windows-936-2000", static_cast<unsigned>(err));
    ucnv_setFallback(c, false);
    ucnv_setFromUCallBack(c, fromUnicodeStop, nullptr, nullptr, nullptr, &err);
    ucnv_setToUCallBack(c, toUnicodeReplacement, nullptr, nullptr, nullptr, &err);
    return c;
}

std::u16string decode(UConverter* gbk, std::string bytes) {
    UChar out[16];
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(gbk, out, 16, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    if (U_FAILURE(err)) fail("decoding failed", static_cast<unsigned char>(bytes[0]));
    std::u16string s(out, out + n);
    for (char16_t& c : s) {
        if (c == kIcuOnlyCharacter) c = kReplacement;
    }
    return s;
}

// The bytes of one code point, empty where code page 936 lacks it.
std::string encode(UConverter* gbk, UChar32 c) {
    UChar units[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, c);
    char bytes[8];
    UErrorCode err = U_ZERO_ERROR;
    ucnv_reset(gbk);
    const int32_t n = ucnv_fromUChars(gbk, bytes, sizeof bytes, units, length, &err);
    if (U_FAILURE(err) || c == kIcuOnlyCharacter) return {};
    return std::string(bytes, static_cast<std::size_t>(n));
}

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

// U+FFFD followed by the text.
std::u16string replacementThen(const std::u16string& rest) {
    std::u16string s(1, kReplacement);
    s += rest;
    return s;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gbk_table <output file>\n");
        return 2;
    }
    UConverter* gbk = open();

    // Single bytes: each is a character or U+FFFD; 0x81..0xFE lead a pair
    // (a digit never ends one).
    std::vector<char16_t> single(256);
    for (int b = 0; b < 256; ++b) {
        const bool lead = b >= 0x81 && b <= 0xFE;
        if (decode(gbk, byte(b) + "0") != (lead ? u"\uFFFD0" : decode(gbk, byte(b)) + u"0")) {
            fail(lead ? "not a lead byte" : "a lead byte outside 0x81..0xFE", static_cast<unsigned>(b));
        }
        if (lead) continue;
        const std::u16string s = decode(gbk, byte(b));
        if (s.size() != 1) fail("a byte is not one character", static_cast<unsigned>(b));
        single[static_cast<std::size_t>(b)] = s[0];
    }

    // Pairs: a character, U+FFFD for an invalid pair (both bytes taken), or
    // 0 where the lead byte alone is invalid and the second byte starts anew.
    std::vector<char16_t> pairs(126 * 256);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const std::string bytes = byte(lead) + byte(trail);
            const std::u16string both = decode(gbk, bytes);
            char16_t& entry = pairs[static_cast<std::size_t>((lead - 0x81) * 256 + trail)];
            // A following lead byte shows where the pair ends.
            const std::u16string followed = decode(gbk, bytes + "\x81");
            if (both.size() == 1 && followed == both + u"\uFFFD") {
                entry = both[0];
                if (U16_IS_SURROGATE(entry)) fail("a surrogate", static_cast<unsigned>(lead << 8 | trail));
            } else if (both == replacementThen(decode(gbk, byte(trail))) &&
                       followed == replacementThen(decode(gbk, byte(trail) + "\x81"))) {
                entry = 0;
            } else {
                fail("a pair neither one character nor lead byte alone", static_cast<unsigned>(lead << 8 | trail));
            }
        }
    }

    // Encoding: one or two bytes per character of the Basic Multilingual
    // Plane, nothing beyond it.
    std::vector<unsigned> encoding(0x10000);
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (U_IS_SURROGATE(c)) continue;
        const std::string bytes = encode(gbk, c);
        if (bytes.empty()) continue;
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        if (c > 0xFFFF) fail("a character beyond the BMP encodes", static_cast<unsigned>(c));
        if (bytes.size() == 1 && !(b0 >= 0x81 && b0 <= 0xFE)) {
            encoding[static_cast<std::size_t>(c)] = 0x100 | b0;
        } else if (bytes.size() == 2 && b0 >= 0x81 && b0 <= 0xFE) {
            encoding[static_cast<std::size_t>(c)] = b0 << 8 | static_cast<unsigned char>(bytes[1]);
        } else {
            fail("a character encodes to neither a byte nor a pair", static_cast<unsigned>(c));
        }
    }
    ucnv_close(gbk);

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by make_gbk_table from ICU %s's windows-936-2000. Do not edit.\n", U_ICU_VERSION);
    std::fprintf(out, "constexpr char16_t kSingleBytes[256] = {");
    for (std::size_t i = 0; i < single.size(); ++i) {
        std::fprintf(out, "%s0x%X,", i % 16 ? "" : "\n", static_cast<unsigned>(single[i]));
    }
    std::fprintf(out, "};\nconstexpr char16_t kPairs[126 * 256] = {");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::fprintf(out, "%s0x%X,", i % 16 ? "" : "\n", static_cast<unsigned>(pairs[i]));
    }
    std::fprintf(out, "};\nconstexpr std::uint16_t kEncoding[0x10000] = {");
    for (std::size_t i = 0; i < encoding.size(); ++i) {
        std::fprintf(out, "%s0x%X,", i % 16 ? "" : "\n", encoding[i]);
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
