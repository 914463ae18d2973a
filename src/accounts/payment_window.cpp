#include "accounts/operations.h"

namespace songhuo {

void openPaymentWindow(Runtime&) {}  // not built yet
void openPriceWindow(Runtime&) {}  // not built yet

}  // namespace songhuo
