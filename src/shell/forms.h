// The form data of the program's windows.
#pragma once

#include "platform/form.h"

namespace songhuo {

extern const WindowForm MainWindow;
extern const WindowForm LoginWindow;
// The accounts' modal windows: 收款… and 单价….
extern const WindowForm PaymentWindow;
extern const WindowForm PriceWindow;

}  // namespace songhuo
