// The customer box of MainWindow (编辑框1): the names its list offers, made
// from the data folder once at start-up, and Enter there.
#pragma once

namespace songhuo {

class Runtime;

// Makes the list's names from the data folder: the customers with a ledger
// and the registered cards of vip.ini. Once, at start-up.
void loadCustomerNames(Runtime& rt);

// Enter in the customer box: the day's record in the details box, the
// stored balance of a card, then on to the quantity box.
void enterCustomer(Runtime& rt);

}  // namespace songhuo
