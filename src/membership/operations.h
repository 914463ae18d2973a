// The membership operations, each bound to a button or a key of MainWindow.
#pragma once

namespace songhuo {

class Runtime;

// Registers the card of the member area with its opening points.
void addMember(Runtime& rt);
// Exchanges points of the member in the customer box for an item.
void redeemPoints(Runtime& rt);
// Where the customer box holds a registered card and the current-points box
// is empty, shows the card's stored balance there.
void showStoredBalance(Runtime& rt);

}  // namespace songhuo
