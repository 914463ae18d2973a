// The controls of the open Win32 windows as the checks of layout see them.
#pragma once

#include <filesystem>
#include <vector>

#include <windows.h>

#include "window_cases/windows_under_test.h"

namespace songhuo::testing {

// The windows of the program's own that are shown, of this thread: none of
// the system's dialogs, drop-down lists or tips.
std::vector<HWND> programWindows();

std::vector<window_cases::WindowsUnderTest::ShownControl> shownControls();

// The screen's pixels under the window's frame, once it is drawn, as a
// 24-bit BMP file beside path (".bmp" added).
void savePicture(HWND window, const std::filesystem::path& path);

}  // namespace songhuo::testing
