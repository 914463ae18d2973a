// The forms give positions, sizes and font heights in pixels at 96 dots per
// inch. The program declares itself aware of each monitor's scale (its
// manifest), so Windows draws it sharp and leaves the scaling to it: every
// stored pixel figure goes through scaled() with the window's own DPI.
#pragma once

#include <windows.h>

namespace songhuo {

inline constexpr UINT kStandardDpi = 96;

// The DPI of the monitor the window is on; of the primary monitor for no
// window. 96 where the system tells none (before Windows 10).
UINT dpiOf(HWND window);

// Pixels at 96 DPI as pixels at dpi, rounded to the nearest.
inline int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), kStandardDpi); }
// And back: a device pixel figure as pixels at 96 DPI.
inline int unscaled(int pixels, UINT dpi) { return MulDiv(pixels, kStandardDpi, static_cast<int>(dpi)); }

// The window's frame around a client area of this size, at the window's DPI.
RECT frameAround(RECT client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace songhuo
