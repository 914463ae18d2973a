// The delivery operations, each bound to a button or a key of MainWindow.
#pragma once

namespace songhuo {

class Runtime;

// Books the quantity for the customer under the date of the date boxes.
// Whether it was recorded: then rt.globals.lastDelivery names it, for what
// the program shows after it (what the customer owes).
bool recordDelivery(Runtime& rt);
// Shows the customer's ledger in the details box.
void queryCustomerLedger(Runtime& rt);
// Shows the day file of the date boxes in the details box.
void queryDayFile(Runtime& rt);

}  // namespace songhuo
