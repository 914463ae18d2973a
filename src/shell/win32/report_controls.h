// What the statement and the chart windows share: making their controls,
// the controls' texts, and Enter in their boxes.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "shell/win32/fonts.h"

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

}  // namespace songhuo
