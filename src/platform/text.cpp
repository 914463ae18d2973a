#include "platform/text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <cstdlib>
#include <cstdio>
#include <memory>

namespace songhuo {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Invalid GBK for display: always U+FFFD, whatever substitution character
// the converter table carries.
void toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// A character that code page 936 lacks fails the conversion. ICU's own stop
// callback does not stop for the characters Unicode calls default ignorable
// (zero-width space, variation selectors, U+FEFF ...): it drops them without
// a word, and the text stored would not be the text typed.
void fromUnicodeStop(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason, UErrorCode*) {
    // err keeps the failure the converter set.
}

UConverter* gbkConverter() {
    thread_local Converter converter = [] {
        UErrorCode err = U_ZERO_ERROR;
        Converter c(ucnv_open("windows-936-2000", &err));
        if (U_FAILURE(err)) {
            std::fprintf(stderr, "ICU has no windows-936 converter: %s\n", u_errorName(err));
            std::abort();
        }
        ucnv_setFallback(c.get(), false);
        ucnv_setFromUCallBack(c.get(), fromUnicodeStop, nullptr, nullptr, nullptr, &err);
        ucnv_setToUCallBack(c.get(), toUnicodeReplacement, nullptr, nullptr, nullptr, &err);
        return c;
    }();
    ucnv_reset(converter.get());
    return converter.get();
}

UConverter* utf8Converter() {
    thread_local Converter converter = [] {
        UErrorCode err = U_ZERO_ERROR;
        Converter c(ucnv_open("UTF-8", &err));
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        return c;
    }();
    ucnv_reset(converter.get());
    return converter.get();
}

// One conversion from the charset of `from` to that of `to` through UTF-16.
std::optional<std::string> convert(UConverter* to, UConverter* from, std::string_view input) {
    // ucnv_convertEx keeps the callbacks set above; ucnv_convert would open
    // fresh converters with their default substitution.
    std::string out(input.size() * 2 + 16, '\0');
    const char* src = input.data();
    const char* srcEnd = src + input.size();
    char* target = out.data();
    UChar pivot[1024];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    for (;;) {
        UErrorCode err = U_ZERO_ERROR;
        char* targetEnd = out.data() + out.size();
        ucnv_convertEx(to, from, &target, targetEnd, &src, srcEnd, pivot, &pivotSource, &pivotTarget,
                       pivot + 1024, false, true, &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            const auto used = static_cast<std::size_t>(target - out.data());
            out.resize(out.size() * 2);
            target = out.data() + used;
            continue;
        }
        if (U_FAILURE(err)) return std::nullopt;
        break;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
}

}  // namespace

// ICU maps the lone byte 0xFF to U+F8F5, where Windows knows no character.
constexpr std::string_view kIcuOnlyCharacter = "\uF8F5";
constexpr std::string_view kReplacementCharacter = "\uFFFD";

std::optional<Text> encodeGbk(std::string_view utf8) {
    if (utf8.find(kIcuOnlyCharacter) != utf8.npos) return std::nullopt;
    return convert(gbkConverter(), utf8Converter(), utf8);
}

std::string decodeGbk(std::string_view gbk) {
    std::string unicode = convert(utf8Converter(), gbkConverter(), gbk).value_or(std::string());
    for (std::size_t at; (at = unicode.find(kIcuOnlyCharacter)) != unicode.npos;) {
        unicode.replace(at, kIcuOnlyCharacter.size(), kReplacementCharacter);
    }
    return unicode;
}

Text operator""_gbk(const char* utf8, std::size_t length) {
    auto text = encodeGbk(std::string_view(utf8, length));
    if (!text) {
        std::fprintf(stderr, "literal outside code page 936: %.*s\n", static_cast<int>(length), utf8);
        std::abort();
    }
    return std::move(*text);
}

}  // namespace songhuo
