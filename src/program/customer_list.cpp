// The customer box of MainWindow: its list of names made at start-up, the
// hint beside it for a name that has no ledger yet, and what Enter and the
// query button do there.
#include "program/customer_list.h"

#include <variant>

#include "accounts/operations.h"
#include "delivery/customer_box.h"
#include "delivery/delivery_input.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "program/handlers.h"

namespace songhuo {
namespace {

namespace m = main_window;

constexpr CustomerBox kMainCustomer{m::编辑框1, enterCustomer};

}  // namespace

void loadCustomerNames(Runtime& rt) {
    auto names = std::make_shared<NameIndex>();
    rt.ledgers = std::make_shared<LedgerListing>();
    const std::optional<std::vector<Text>> customers = rt.ledgers->customersIfChanged(rt.runDirectory());
    for (const Text& customer : *customers) names->addCustomer(customer);
    std::vector<Card> cards;
    {
        StagedFiles files = rt.stageFiles();
        std::vector<CardHolder> registered = registeredCards(rt, files);
        cards.reserve(registered.size());
        for (CardHolder& c : registered) cards.push_back({std::move(c.card), std::move(c.name)});
    }
    names->addCards(std::move(cards));
    rt.names = std::move(names);
}

// Every change of the text, typed or set by an operation: the list of the
// names that match it, none highlighted, the hint where no ledger has this
// name, and the box 收回 for this customer. The folder is listed only where
// it changed since the last look (another copy of the program made a
// ledger).
void customerChanged(Runtime& rt) {
    if (!rt.names) return;
    offerCustomers(rt, m::编辑框1);
    showNewCustomerHint(rt);
    // Another customer may use containers, or none.
    followQuantity(rt);
}

void customerChosen(Runtime& rt, int row) { takeCustomer(rt, kMainCustomer, row); }

void enterCustomer(Runtime& rt) {
    queryDayFile(rt);
    showStoredBalance(rt);
    rt.setFocus(m::编辑框13);
}

// A customer text that the query refuses is looked up nowhere else either.
// The owed label then tells of the customer whose ledger shows, never of
// the delivery before.
void customerQuery(Runtime& rt) {
    queryCustomerLedger(rt);
    const Checked<Text> customer = ledgerCustomer(rt);
    const Text* shownCustomer = std::get_if<Text>(&customer);
    if (isEmptyBox(rt, m::编辑框1) || !shownCustomer) {
        showOwed(rt, {}, {});
        return;
    }
    showOwed(rt, *shownCustomer, owedToday(rt, *shownCustomer));
    showStoredBalance(rt);
}

}  // namespace songhuo
