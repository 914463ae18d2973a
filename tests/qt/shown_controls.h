// The controls of the open Qt windows as the checks of layout see them.
#pragma once

#include <vector>

#include <QWidget>

#include "window_cases/windows_under_test.h"

namespace songhuo::testing {

// A window of the program's own, shown: none of the system's dialogs, lists
// or tips.
bool isProgramWindow(const QWidget* window);

std::vector<window_cases::WindowsUnderTest::ShownControl> shownControls();

}  // namespace songhuo::testing
