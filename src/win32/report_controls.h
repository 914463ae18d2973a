// What the statement and the chart windows share: making their controls,
// the controls' texts, Enter in their boxes, and drawing off screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <windows.h>

#include "win32/fonts.h"
#include "win32/resources.h"

namespace songhuo {

HWND createControl(HWND parent, const wchar_t* kind, std::string_view captionUtf8, DWORD style, int id,
                   HFONT font, DWORD extendedStyle = 0);
std::string controlText(HWND control);
void setControlText(HWND control, std::string_view utf8);

// Enter in a box runs the window's look-up (WM_COMMAND with the look-up
// button's id), as in the Qt windows.
void enterLooksUp(HWND box, int lookUpId);

// WM_DPICHANGED: every control in the default font at the new DPI, kept in
// font before the window moves where Windows suggests.
void followDpiChange(HWND window, WPARAM w, LPARAM l, Font& font);

// The window procedure of a window that an object of Owner owns, made with
// the object as CreateWindowExW's last argument: the object is kept with
// the window (GWLP_USERDATA), handles its messages (handle) and is deleted
// with it. Owner befriends its own instance, for window_, handle and its
// destructor.
template <class Owner>
LRESULT CALLBACK ownedWindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

// WM_PAINT of a control drawn whole each time (the chart, the delivery
// note's preview): drawn off screen first, then put on the screen at once,
// so that a resize does not flicker.
void paintOffScreen(HWND control, const std::function<void(HDC, const RECT&)>& draw);

// Shown (restored where it lay minimised) and in front.
void bringToFront(HWND window);

// A window of which at most one is open (the statement, the receivables,
// the chart, the delivery note's preview): its show creates it where none
// is and brings it to the front, its open tells it; the window is
// forgotten once gone (ownedWindowProcedure deletes its object).
template <class Window>
class OneOpen {
public:
    // The open window; nullptr where there is none.
    static Window* open() { return the_; }

protected:
    // make: a new window, created (its own constructor and create).
    template <class Make>
    static Window& showOne(Make make) {
        if (!the_) {
            the_ = make();
            self_ = the_;
        }
        bringToFront(the_->handle());
        return *the_;
    }
    ~OneOpen() {
        if (self_ == this) {
            the_ = nullptr;
            self_ = nullptr;
        }
    }

private:
    static inline Window* the_ = nullptr;
    static inline OneOpen* self_ = nullptr;  // the_, as this base: compared once the window's own part is gone
};

// The class of such a window, for RegisterClassExW: ownedWindowProcedure,
// the arrow cursor, the face of a dialog, the program's icon.
template <class Owner>
WNDCLASSEXW ownedWindowClass(const wchar_t* name) {
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = ownedWindowProcedure<Owner>;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    kind.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(SONGHUO_ICON));
    kind.lpszClassName = name;
    return kind;
}

template <class Owner>
LRESULT CALLBACK ownedWindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, w, l);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete self;
        return DefWindowProcW(window, message, w, l);
    }
    return self->handle(message, w, l);
}

}  // namespace songhuo
