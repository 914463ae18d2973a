// The form data of the program's two windows of its own, MainWindow and
// LoginWindow (the accounts' windows: accounts/entry_forms.h).
#pragma once

#include "forms/form.h"

namespace songhuo {

extern const WindowForm MainWindow;
extern const WindowForm LoginWindow;

}  // namespace songhuo
