// The delivery operations, each bound to a button or a key of MainWindow.
#pragma once

#include <functional>

#include "platform/staged_files.h"

namespace songhuo {

class Runtime;

// Books the quantity for the customer under the date of the date boxes.
// Whether it was recorded: then rt.globals.lastDelivery names it, for what
// the program shows after it (what the customer owes). afterSave, where
// given, reads what it needs for that in the delivery's own session, once
// it is saved and before the folder's lock is let go.
bool recordDelivery(Runtime& rt, const std::function<void(StagedFiles&)>& afterSave = nullptr);
// Shows the customer's ledger in the details box.
void queryCustomerLedger(Runtime& rt);
// Shows the day file of the date boxes in the details box.
void queryDayFile(Runtime& rt);

}  // namespace songhuo
