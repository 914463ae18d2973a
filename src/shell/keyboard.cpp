#include "shell/handlers.h"

namespace songhuo {

void cardKeyDown(Runtime&, std::int32_t, std::int32_t) {}      // not built yet
void nameKeyDown(Runtime&, std::int32_t, std::int32_t) {}      // not built yet
void phoneKeyDown(Runtime&, std::int32_t, std::int32_t) {}     // not built yet
void pointsKeyDown(Runtime&, std::int32_t, std::int32_t) {}    // not built yet
void remarksKeyDown(Runtime&, std::int32_t, std::int32_t) {}   // not built yet
void customerKeyDown(Runtime&, std::int32_t, std::int32_t) {}  // not built yet
void quantityKeyDown(Runtime&, std::int32_t, std::int32_t) {}  // not built yet
void quantityChanged(Runtime&) {}

}  // namespace songhuo
