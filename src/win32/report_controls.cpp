/*
 * Win32 helpers for the report windows and their like: making controls, moving text between UTF-8
 * and UTF-16, flicker-free painting, Enter as a look-up, and a change of DPI. They keep no state
 * of their own; fonts and windows belong to the caller.
 */
#include "win32/report_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "win32/wide_text.h"

namespace songhuo {
namespace {

LRESULT CALLBACK enterProcedure(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR lookUpId) {
    if (message == WM_KEYDOWN && w == VK_RETURN) {
        // Looks like a click on the button itself, and is sent, not posted: the look-up is over
        // before the key is done with.
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(lookUpId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(GetParent(box), static_cast<int>(lookUpId))));
        return 0;
    }
    // The character of that Enter: swallowed, or the box would beep.
    if (message == WM_CHAR && (w == L'\r' || w == L'\n')) return 0;
    // The subclass must go before its window does; the 1 has to match the id given in
    // enterLooksUp.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(box, enterProcedure, 1);
    return DefSubclassProc(box, message, w, l);
}

}  // namespace

HWND createControl(HWND parent, const wchar_t* kind, std::string_view captionUtf8, DWORD style, int id, HFONT font,
                   DWORD extendedStyle) {
    // Made with no size, for the parent's layout to place. For a child window the menu argument
    // carries the id.
    HWND control = CreateWindowExW(extendedStyle, kind, widen(captionUtf8).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                   0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

std::string controlText(HWND control) {
    // One more for the terminating null; the resize then cuts the text to what was really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void setControlText(HWND control, std::string_view utf8) { SetWindowTextW(control, widen(utf8).c_str()); }

void paintOffScreen(HWND control, const std::function<void(HDC, const RECT&)>& draw) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    RECT area{};
    GetClientRect(control, &area);
    HDC memory = CreateCompatibleDC(dc);
    // Made from dc, because a fresh memory context is monochrome and its bitmaps would be too.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1L, area.right), std::max(1L, area.bottom));
    const HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory, area);
    BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a context cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(control, &paint);
}

void bringToFront(HWND window) {
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
}

void enterLooksUp(HWND box, int lookUpId) {
    SetWindowSubclass(box, enterProcedure, 1, static_cast<DWORD_PTR>(lookUpId));
}

void followDpiChange(HWND window, WPARAM w, LPARAM l, Font& font) {
    const auto* suggested = reinterpret_cast<const RECT*>(l);
    Font scaled(kDefaultFont, HIWORD(w));
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(scaled.get()), FALSE);
    }
    // Controls hold just the font's handle, so the old font is replaced after each has been given
    // the new one.
    font = std::move(scaled);
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace songhuo
