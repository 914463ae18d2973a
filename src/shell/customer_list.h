// The list of customers and cards under the customer box 编辑框1, and the
// hint beside it for a name that has no ledger yet. The list follows every
// change of the box's text; the keys of the box act on it while it is up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

// The customers with a ledger in the data folder, as last listed. Another
// copy of the program on the same folder makes ledgers too: the folder is
// listed again when its change time (folderChangeTime) has moved since, and
// costs one look at that time otherwise.
class LedgerListing {
public:
    // The customers whose ledger appeared since the last listing (all of
    // them the first time), where the folder may have changed since;
    // nothing where it has not.
    std::optional<std::vector<Text>> customersIfChanged(const Path& folder);

private:
    // The change time the last listing saw, once it is old enough to be
    // trusted: a file system keeps the time in steps (two seconds on a FAT
    // USB stick, a clock tick elsewhere), so a file made in the same step
    // as the listing, just after it, leaves the time as it was.
    std::optional<std::filesystem::file_time_type> listed_;
    // The file names listed so far (customersWithLedgers).
    std::unordered_set<std::string> seen_;
};

// Makes the list's names from the data folder: the customers with a ledger
// and the registered cards of vip.ini. Once, at start-up.
void loadCustomerNames(Runtime& rt);

// Adds the ledgers that appeared in the data folder since it was last
// listed (made by another copy of the program); the list is offered with
// them from then on. Called before the list is offered.
void takeNewLedgers(Runtime& rt);

// A key in the customer box while the list is up: Down and Up move the
// highlight, Esc closes the list and keeps the text, Enter on a highlighted
// row takes that name and goes on as Enter does. Whether the key was the
// list's; any other key, and every key while no list is up, is not.
bool customerListKey(Runtime& rt, std::int32_t key);

// Enter in the customer box: the day's record in the details box, the
// stored balance of a card, then on to the quantity box.
void enterCustomer(Runtime& rt);

}  // namespace songhuo
