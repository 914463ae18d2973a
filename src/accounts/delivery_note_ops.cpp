#include "accounts/operations.h"

namespace songhuo {

void printDeliveryNote(Runtime&) {}  // not built yet

}  // namespace songhuo
