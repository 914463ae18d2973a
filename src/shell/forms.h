// The form data of the program's two windows.
#pragma once

#include "platform/form.h"

namespace songhuo {

extern const WindowForm MainWindow;
extern const WindowForm LoginWindow;

}  // namespace songhuo
