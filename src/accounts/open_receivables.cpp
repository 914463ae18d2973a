#include "accounts/operations.h"

#include "accounts/calendar.h"
#include "platform/runtime.h"

namespace songhuo {

// The window opens at today's date; its own date box looks up any other.
void openReceivables(Runtime& rt) { rt.host().showReceivables(decodeGbk(dateText(dateOf(rt.now())))); }

}  // namespace songhuo
