// The GBK codec as ICU's converter gives it, for holding the program's own
// codec (platform/text.cpp, from tables made out of the same converter)
// against it: windows-936-2000 without fallbacks, each invalid byte sequence
// decoded as U+FFFD, every character that code page 936 lacks refused (also
// the default-ignorable ones ICU's stop callback would drop), malformed UTF-8
// refused, and ICU's private U+F8F5 for the lone byte 0xFF neither given nor
// taken. Linux only: the Windows build has no ICU.
#pragma once

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace songhuo::icu {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

inline void toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                                 UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

inline void fromUnicodeStop(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                            UConverterCallbackReason, UErrorCode*) {}

inline UConverter* gbkConverter() {
    thread_local Converter converter = [] {
        UErrorCode err = U_ZERO_ERROR;
        Converter c(ucnv_open("windows-936-2000", &err));
        ucnv_setFallback(c.get(), false);
        ucnv_setFromUCallBack(c.get(), fromUnicodeStop, nullptr, nullptr, nullptr, &err);
        ucnv_setToUCallBack(c.get(), toUnicodeReplacement, nullptr, nullptr, nullptr, &err);
        return c;
    }();
    ucnv_reset(converter.get());
    return converter.get();
}

inline UConverter* utf8Converter() {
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

inline std::optional<std::string> convert(UConverter* to, UConverter* from, std::string_view input) {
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

constexpr std::string_view kIcuOnlyCharacter = "\uF8F5";

inline std::optional<std::string> encodeGbk(std::string_view utf8) {
    if (utf8.find(kIcuOnlyCharacter) != utf8.npos) return std::nullopt;
    return convert(gbkConverter(), utf8Converter(), utf8);
}

inline std::string decodeGbk(std::string_view gbk) {
    std::string unicode = convert(utf8Converter(), gbkConverter(), gbk).value_or(std::string());
    for (std::size_t at; (at = unicode.find(kIcuOnlyCharacter)) != unicode.npos;) {
        unicode.replace(at, kIcuOnlyCharacter.size(), "\uFFFD");
    }
    return unicode;
}

}  // namespace songhuo::icu
