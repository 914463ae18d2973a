// The form data of the accounts' modal windows: 收款…, 单价…, 回桶/押金… and
// 水票….
#pragma once

#include "forms/form.h"

namespace songhuo {

extern const WindowForm PaymentWindow;
extern const WindowForm PriceWindow;
extern const WindowForm ContainerWindow;
extern const WindowForm TicketWindow;

}  // namespace songhuo
