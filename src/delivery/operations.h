// The delivery operations, each bound to a button or a key of MainWindow.
#pragma once

#include <functional>
#include <optional>

#include "delivery/delivery_input.h"
#include "delivery/delivery_log.h"
#include "platform/staged_files.h"

namespace songhuo {

class Runtime;

// Books the quantity for the customer under the date of the date boxes.
// Whether it was recorded: then rt.globals.lastDelivery names it, for what
// the program shows after it (what the customer owes). afterSave, where
// given, reads what it needs for that in the delivery's own session, once
// it is saved and before the folder's lock is let go.
// alongside, where given, stages what else the delivery books (its log
// line given), in the delivery's session before its commit: where it
// refuses (the box and the message set) or gives a file's error, nothing of
// the delivery is written.
using DeliveryAlongside = std::function<std::optional<FileError>(StagedFiles&, const LoggedDelivery&,
                                                                 std::optional<InputRejection>& refused)>;
bool recordDelivery(Runtime& rt, const std::function<void(StagedFiles&)>& afterSave = nullptr,
                    const DeliveryAlongside& alongside = nullptr);
// Shows the customer's ledger in the details box.
void queryCustomerLedger(Runtime& rt);
// Shows the day file of the date boxes in the details box.
void queryDayFile(Runtime& rt);

}  // namespace songhuo
