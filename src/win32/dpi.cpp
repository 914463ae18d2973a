#include "win32/dpi.h"

namespace songhuo {
namespace {

// Looked up at run time: Windows 10 1607 and later have them; the program
// still starts, unscaled, where they are missing.
template <typename Function>
Function user32(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

}  // namespace

UINT dpiOf(HWND window) {
    static const auto forWindow = user32<GetDpiForWindowFn>("GetDpiForWindow");
    static const auto forSystem = user32<GetDpiForSystemFn>("GetDpiForSystem");
    UINT dpi = 0;
    if (window && forWindow) dpi = forWindow(window);
    else if (forSystem) dpi = forSystem();
    return dpi ? dpi : kStandardDpi;
}

RECT frameAround(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjust = user32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    if (adjust) adjust(&client, style, FALSE, exStyle, dpi);
    else AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

}  // namespace songhuo
