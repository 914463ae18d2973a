#include "shell/handlers.h"

namespace songhuo {

void refreshClock(Runtime&) {}  // not built yet

}  // namespace songhuo
