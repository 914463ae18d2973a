// Writes the tables that the completion list matches by: for every
// character that code page 936 holds, its reading as ICU's Han-Latin
// transliteration gives it, without tones and in lower case (ü written as
// v, as pinyin input methods type it), and for the Latin letters with marks
// and the full-width letters and digits, the plain ASCII letter or digit;
// and the blanks and punctuation of the Basic Multilingual Plane beyond
// ASCII, so that the program needs no ICU for them either.
//
// Creating the Han-Latin transliterator takes about a second, and each
// character some 60 µs after that: far too slow for start-up. So the
// program carries the readings as a table, made by this tool while it is
// built, from the ICU the program links.
//   make_pinyin_table pinyin_table.inc
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

bool inCodePage936(UConverter* gbk, UChar32 c) {
    UChar units[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, c);
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(gbk);
    ucnv_fromUChars(gbk, bytes, sizeof bytes, units, length, &status);
    return U_SUCCESS(status);
}

// Toneless lower-case ASCII, ü as v; empty where the result is not plain
// letters and digits.
std::string plain(icu::Transliterator& toAscii, icu::UnicodeString text) {
    text.findAndReplace(u"ü", u"v").findAndReplace(u"Ü", u"v");
    for (const char16_t* marked : {u"ǖ", u"ǘ", u"ǚ", u"ǜ"}) text.findAndReplace(marked, u"v");
    toAscii.transliterate(text);
    std::string out;
    text.toUTF8String(out);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return {};
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pinyin_table <output file>\n");
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> han(
        icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
    std::unique_ptr<icu::Transliterator> ascii(
        icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
    UConverter* gbk = ucnv_open("windows-936-2000", &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "make_pinyin_table: %s\n", u_errorName(status));
        return 1;
    }
    ucnv_setFromUCallBack(gbk, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

    std::map<std::string, int> syllables;  // spelling -> number, from 1
    std::vector<std::pair<UChar32, std::string>> readings;
    for (UChar32 c = 0x80; c <= 0xFFFF; ++c) {
        if (U_IS_SURROGATE(c) || !inCodePage936(gbk, c)) continue;
        icu::UnicodeString text(c);
        const bool isHan = uscript_getScript(c, &status) == USCRIPT_HAN;
        if (isHan) han->transliterate(text);
        if (text == icu::UnicodeString(c) && isHan) continue;  // no reading known
        const std::string spelling = plain(*ascii, text);
        if (spelling.empty() || (!isHan && spelling.size() != 1)) continue;
        syllables.emplace(spelling, 0);
        readings.emplace_back(c, spelling);
    }
    std::vector<std::string> byNumber(1);
    for (auto& [spelling, number] : syllables) {
        number = static_cast<int>(byNumber.size());
        byNumber.push_back(spelling);
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by make_pinyin_table from ICU %s. Do not edit.\n", U_ICU_VERSION);
    std::fprintf(out, "constexpr std::string_view kSpellings[] = {\"\",");
    for (std::size_t i = 1; i < byNumber.size(); ++i) {
        std::fprintf(out, "%s\"%s\",", i % 12 ? "" : "\n", byNumber[i].c_str());
    }
    std::fprintf(out, "};\nconstexpr Reading kReadings[] = {");
    for (std::size_t i = 0; i < readings.size(); ++i) {
        std::fprintf(out, "%s{0x%04X,%d},", i % 8 ? "" : "\n", static_cast<unsigned>(readings[i].first),
                    syllables[readings[i].second]);
    }
    // Blanks and punctuation, which the completion may pass over: ICU's
    // u_ispunct and u_isUWhiteSpace beyond ASCII.
    std::fprintf(out, "};\nconstexpr char16_t kBlanksAndPunctuation[] = {");
    int count = 0;
    for (UChar32 c = 0x80; c <= 0xFFFF; ++c) {
        if (!u_ispunct(c) && !u_isUWhiteSpace(c)) continue;
        std::fprintf(out, "%s0x%04X,", count++ % 12 ? "" : "\n", static_cast<unsigned>(c));
    }
    std::fprintf(out, "};\n");
    ucnv_close(gbk);
    return std::fclose(out) == 0 ? 0 : 1;
}
