#include "delivery/operations.h"

namespace songhuo {

void recordDelivery(Runtime&) {}  // not built yet

}  // namespace songhuo
