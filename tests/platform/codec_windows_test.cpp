// The program's GBK codec against Windows' own code page 936
// (MultiByteToWideChar and WideCharToMultiByte, with the flags that make
// them refuse rather than guess) over every single byte, all 65,536 byte
// pairs and every character of the Basic Multilingual Plane. Every
// difference is listed. Where the program takes a sequence as a character,
// Windows must read the same character; where Windows writes a character,
// the program must write the same bytes or refuse it. The one difference
// known (Wine 8) is U+F8F5, a private character that Windows writes as the
// lone byte 0xFF but does not read back: the program refuses it, so that
// what it stores always reads back as typed. Windows only; on Linux the
// codec is held against ICU.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"

namespace songhuo {
namespace {

constexpr UINT kCodePage936 = 936;

std::string hex(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X ", b);
        out += h;
    }
    return out;
}

std::string hex(std::wstring_view units) {
    std::string out;
    for (wchar_t u : units) {
        char h[8];
        std::snprintf(h, sizeof h, "U+%04X ", static_cast<unsigned>(u));
        out += h;
    }
    return out;
}

std::wstring utf16(std::string_view utf8) {
    std::wstring out(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                      out.data(), static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::string utf8(std::wstring_view units) {
    std::string out(units.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

// Windows' reading of the bytes; nothing where it finds them invalid.
std::optional<std::wstring> windowsDecode(std::string_view bytes) {
    wchar_t out[8];
    const int n = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                      out, 8);
    if (n <= 0) return std::nullopt;
    return std::wstring(out, static_cast<std::size_t>(n));
}

// Windows' bytes for the character; nothing where it has none of its own.
std::optional<std::string> windowsEncode(wchar_t c) {
    char out[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, &c, 1, out, 8, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(n));
}

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(CodecAgainstWindows, DecodesEverySequenceAsWindows) {
    std::vector<std::string> inputs;
    for (int b = 0; b < 256; ++b) inputs.push_back(byte(b));
    for (int pair = 0; pair < 0x10000; ++pair) inputs.push_back(byte(pair >> 8) + byte(pair & 0xFF));

    int compared = 0, programInvalid = 0, bothInvalid = 0;
    std::vector<std::string> differences;
    for (const std::string& bytes : inputs) {
        ++compared;
        const std::wstring ours = utf16(decodeGbk(bytes));
        const std::optional<std::wstring> theirs = windowsDecode(bytes);
        const bool oursValid = ours.find(L'\uFFFD') == ours.npos;
        if (!oursValid) ++programInvalid;
        if (!oursValid && !theirs) ++bothInvalid;
        if (oursValid ? theirs == ours : !theirs) continue;
        differences.push_back(hex(bytes) + "program " + hex(ours) + "Windows " +
                              (theirs ? hex(*theirs) : std::string("invalid")));
        // What the program reads as a character Windows must read alike.
        EXPECT_FALSE(oursValid) << differences.back();
    }
    std::printf("decoding: %d sequences compared, %d the program shows as U+FFFD (%d of them invalid for Windows "
                "too), %zu differences\n",
                compared, programInvalid, bothInvalid, differences.size());
    for (const std::string& d : differences) std::printf("  %s\n", d.c_str());
}

TEST(CodecAgainstWindows, EncodesEveryCharacterAsWindows) {
    int compared = 0, refusedByBoth = 0;
    std::vector<std::string> differences;
    for (int c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        ++compared;
        const std::wstring unit(1, static_cast<wchar_t>(c));
        const std::optional<std::string> ours = encodeGbk(utf8(unit));
        const std::optional<std::string> theirs = windowsEncode(static_cast<wchar_t>(c));
        if (!ours && !theirs) ++refusedByBoth;
        if (ours == theirs) continue;
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(c));
        differences.push_back(name + std::string("program ") + (ours ? hex(*ours) : "refused ") + "Windows " +
                              (theirs ? hex(*theirs) : "refused"));
        // What the program writes Windows writes alike.
        EXPECT_FALSE(ours.has_value()) << differences.back();
    }
    std::printf("encoding: %d characters compared, %d refused by both, %zu differences\n", compared, refusedByBoth,
                differences.size());
    for (const std::string& d : differences) std::printf("  %s\n", d.c_str());
}

}  // namespace
}  // namespace songhuo

#endif  // _WIN32
