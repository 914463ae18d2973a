#include "delivery/operations.h"

namespace songhuo {

void queryCustomerLedger(Runtime&) {}  // not built yet
void queryDayFile(Runtime&) {}         // not built yet

}  // namespace songhuo
