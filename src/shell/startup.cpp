#include "shell/handlers.h"

namespace songhuo {

void programEntry(Runtime&) {}         // not built yet
void onMainWindowCreated(Runtime&) {}  // not built yet
void releaseGlobals(Runtime&) {}       // not built yet

}  // namespace songhuo
