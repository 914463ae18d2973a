// A box that offers the customers' names as they are typed (MainWindow's
// 编辑框1 and the accounts' windows' customer boxes): the list of names under
// it follows every change of the box's text, and the keys of the box act on
// it while it is up. The names are the ledgers of the data folder and the
// registered cards (Runtime::names); a ledger another copy of the program
// makes joins them at the next keystroke.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "forms/choice_list.h"
#include "forms/form.h"
#include "lookup/name_index.h"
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

// Adds the ledgers that appeared in the data folder since it was last
// listed (made by another copy of the program); the list is offered with
// them from then on. Called before the list is offered.
void takeNewLedgers(Runtime& rt);

// MainWindow's hint beside its customer box: "新客户" where no ledger has
// the name the box holds, so that a typo is seen before it starts a ledger.
void showNewCustomerHint(Runtime& rt);

// A box that offers the customers' names as they are typed: MainWindow's
// 编辑框1, and the customer boxes of the accounts' windows. enter: what
// Enter does there, also once a row has been taken.
struct CustomerBox {
    ControlId box;
    void (*enter)(Runtime&);
};

// The list of the names that match the box's text, none highlighted: on
// every change of the text.
void offerCustomers(Runtime& rt, ControlId box);
// A name that joined the list while a list is up under the box (a phone
// booked the customer's first delivery): the list offered again with it
// where it matches, the highlight kept on the name it was on, since Enter
// and a click take the row of the list as matched now. A box with no list
// up is left as it is.
void offerJoinedCustomer(Runtime& rt, ControlId box, const Text& joined);
// A click on a row: that name goes into the box, and on as Enter goes.
void takeCustomer(Runtime& rt, const CustomerBox& box, int row);

// A key in a customer box while the list is up: Down and Up move the
// highlight, Esc closes the list and keeps the text, Enter on a highlighted
// row takes that name and goes on as Enter does. Whether the key was the
// list's; any other key, and every key while no list is up, is not.
bool customerListKey(Runtime& rt, const CustomerBox& box, std::int32_t key);
// Any key in a customer box: the list's while it is up, else Enter goes on
// as box.enter does.
void customerBoxKey(Runtime& rt, const CustomerBox& box, std::int32_t key);

// The events of a customer box as a form binds them: the names offered as
// it is typed, a row clicked taken, its keys.
template <const CustomerBox& box>
struct CustomerBoxEvents {
    static void changed(Runtime& rt) { offerCustomers(rt, box.box); }
    static void chosen(Runtime& rt, int row) { takeCustomer(rt, box, row); }
    static void keyDown(Runtime& rt, std::int32_t key, std::int32_t) { customerBoxKey(rt, box, key); }
};

}  // namespace songhuo
