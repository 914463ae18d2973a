#include "membership/operations.h"

namespace songhuo {

void addMember(Runtime&) {}  // not built yet

}  // namespace songhuo
