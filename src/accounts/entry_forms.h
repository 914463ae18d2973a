// The form data of the accounts' modal windows: 收款… and 单价….
#pragma once

#include "forms/form.h"

namespace songhuo {

extern const WindowForm PaymentWindow;
extern const WindowForm PriceWindow;

}  // namespace songhuo
