// The program's handlers: start-up and shutdown, the login, the clock and the
// keyboard flow. The forms bind them to their windows' events.
#pragma once

#include <cstdint>

namespace songhuo {

class Runtime;

// Start-up and shutdown.
void programEntry(Runtime& rt);
void onMainWindowCreated(Runtime& rt);
void releaseGlobals(Runtime& rt);

// The phones' server, where the operator left it on: started once the
// main window stands.
void startPhonesIfOn(Runtime& rt);

// The login window.
void checkLoginPassword(Runtime& rt);
void onLoginCloseRequest(Runtime& rt);

// The clock label, every second.
void refreshClock(Runtime& rt);

// Enter leads from box to box and runs the operation at the end of a chain.
void passwordKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void cardKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void nameKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void phoneKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void pointsKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void remarksKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void customerKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
void quantityKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
// 数量增加 and the Enter that ends the delivery chain: the delivery, then
// what the customer now owes beside the totals.
void deliverQuantity(Runtime& rt);
// The customer box: its text changed, a row of its list was clicked; and
// the query button, which shows the ledger and a card's stored balance.
void customerChanged(Runtime& rt);
void customerChosen(Runtime& rt, int row);
void customerQuery(Runtime& rt);
// The quantity box's content-changed event: the box 收回 follows the
// quantity; figures change only when an operation runs.
void quantityChanged(Runtime& rt);
// The box 收回: it shows the quantity for a customer whose deliveries go out
// in containers, as long as the operator has not typed a count of its own
// there (returnedChanged tells); empty for any other customer.
void followQuantity(Runtime& rt);
void returnedChanged(Runtime& rt);

}  // namespace songhuo
