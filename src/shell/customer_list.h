// The list of customers and cards under the customer box 编辑框1, and the
// hint beside it for a name that has no ledger yet. The list follows every
// change of the box's text; the keys of the box act on it while it is up.
#pragma once

#include <cstdint>

namespace songhuo {

class Runtime;

// Makes the list's names from the data folder: the customers with a ledger
// and the registered cards of vip.ini. Once, at start-up.
void loadCustomerNames(Runtime& rt);

// A key in the customer box while the list is up: Down and Up move the
// highlight, Esc closes the list and keeps the text, Enter on a highlighted
// row takes that name and goes on as Enter does. Whether the key was the
// list's; any other key, and every key while no list is up, is not.
bool customerListKey(Runtime& rt, std::int32_t key);

// Enter in the customer box: the day's record in the details box, the
// stored balance of a card, then on to the quantity box.
void enterCustomer(Runtime& rt);

}  // namespace songhuo
