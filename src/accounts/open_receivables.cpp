#include "accounts/operations.h"

namespace songhuo {

void openReceivables(Runtime&) {}  // not built yet

}  // namespace songhuo
