// What a running songhuo.exe's window shows, read from its real controls by another program in the same Wine
// prefix, as any Windows program can read another's: the top-level window of the title given (the hex digits
// of its UTF-8, so that no code page of the command line comes between) found, and every control in it with
// its class, its place in the window's client area, whether it is shown, its text (WM_GETTEXT) and, for a
// list, its rows (LB_GETTEXT). One JSON object a line, texts as \u escapes; nothing where no such window is.
//   songhuo_window_text TITLE_HEX
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring fromUtf8Hex(const char* hex) {
    std::string utf8;
    for (; hex[0] && hex[1]; hex += 2) utf8 += static_cast<char>(std::stoi(std::string(hex, 2), nullptr, 16));
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string json(const std::wstring& text) {
    std::string out = "\"";
    for (wchar_t c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
    }
    return out + "\"";
}

std::wstring windowText(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const LRESULT got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK findTop(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && windowText(window) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK describe(HWND control, LPARAM param) {
    const HWND top = reinterpret_cast<HWND>(param);
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    std::string line = "{\"kind\":" + json(className) + ",\"x\":" + std::to_string(r.left) +
                       ",\"y\":" + std::to_string(r.top) + ",\"w\":" + std::to_string(r.right - r.left) +
                       ",\"h\":" + std::to_string(r.bottom - r.top) +
                       ",\"shown\":" + (IsWindowVisible(control) ? "true" : "false") +
                       ",\"text\":" + json(windowText(control)) + ",\"rows\":[";
    if (lstrcmpiW(className, L"LISTBOX") == 0) {
        const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            const LRESULT length = SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            std::wstring row(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
            const LRESULT got =
                SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row.data()));
            row.resize(static_cast<std::size_t>(got > 0 ? got : 0));
            line += (i ? "," : "") + json(row);
        }
    }
    std::printf("%s]}\n", line.c_str());
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Search search{fromUtf8Hex(argv[1])};
    EnumWindows(findTop, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    EnumChildWindows(search.found, describe, reinterpret_cast<LPARAM>(search.found));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
