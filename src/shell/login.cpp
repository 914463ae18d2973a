#include "shell/handlers.h"

namespace songhuo {

void checkLoginPassword(Runtime&) {}   // not built yet
void onLoginCloseRequest(Runtime&) {}  // not built yet

}  // namespace songhuo
