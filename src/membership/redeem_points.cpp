#include "membership/operations.h"

namespace songhuo {

void redeemPoints(Runtime&) {}  // not built yet

}  // namespace songhuo
