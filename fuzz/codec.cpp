// Fuzzes the GBK codec with any bytes:
//   - decoding never fails: it gives well-formed UTF-8, something for
//     every non-empty input, and never the private character U+F8F5 that
//     ICU alone gives the lone byte 0xFF;
//   - bytes that decode without a replacement character are valid GBK, and
//     encoding what they decoded to gives the same bytes back;
//   - read as UTF-8, the same bytes either fail to encode or encode to GBK
//     that decodes to them again: encoding never substitutes a character;
//   - both ways, the result is what ICU's converter gives, from which the
//     codec's tables are made.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "support/icu_codec.h"

namespace {

// Well-formed UTF-8 as Unicode defines it: shortest forms, no surrogates,
// nothing above U+10FFFF.
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n;
        unsigned min, cp;
        if (b < 0x80) { ++i; continue; }
        else if ((b & 0xE0) == 0xC0) { n = 2; min = 0x80; cp = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { n = 3; min = 0x800; cp = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { n = 4; min = 0x10000; cp = b & 0x07; }
        else return false;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "GBK codec: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string unicode = songhuo::decodeGbk(bytes);
    if (!isUtf8(unicode)) fail("decoding gave malformed UTF-8");
    if (unicode.empty() != bytes.empty()) fail("decoding gave nothing");
    if (unicode.find("\uF8F5") != unicode.npos) fail("decoding gave U+F8F5");
    if (unicode.find("\uFFFD") == unicode.npos && songhuo::encodeGbk(unicode) != bytes) {
        fail("valid GBK does not encode back to its bytes");
    }

    const std::optional<songhuo::Text> encoded = songhuo::encodeGbk(bytes);
    if (encoded && songhuo::decodeGbk(*encoded) != bytes) fail("encoding substituted a character");
    if (encoded && !isUtf8(bytes)) fail("malformed UTF-8 was encoded");

    if (unicode != songhuo::icu::decodeGbk(bytes)) fail("decoding differs from ICU");
    if (encoded != songhuo::icu::encodeGbk(bytes)) fail("encoding differs from ICU");
    return 0;
}
