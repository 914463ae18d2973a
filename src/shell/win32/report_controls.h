// What the statement and the chart windows share: making their controls,
// the controls' texts, and Enter in their boxes.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace songhuo {

HWND createControl(HWND parent, const wchar_t* kind, std::string_view captionUtf8, DWORD style, int id,
                   HFONT font, DWORD extendedStyle = 0);
std::string controlText(HWND control);
void setControlText(HWND control, std::string_view utf8);

// Enter in a box runs the window's look-up (WM_COMMAND with the look-up
// button's id), as in the Qt windows.
void enterLooksUp(HWND box, int lookUpId);

}  // namespace songhuo
