#include "shell/customer_list.h"

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "delivery/delivery_files.h"
#include "delivery/delivery_input.h"
#include "delivery/operations.h"
#include "lookup/name_index.h"
#include "membership/member_registry.h"
#include "membership/operations.h"
#include "platform/runtime.h"
#include "shell/controls.h"
#include "shell/handlers.h"

namespace songhuo {
namespace {

namespace m = main_window;

constexpr std::int32_t kEnter = 13, kEscape = 27, kUp = 38, kDown = 40;

// Rows the list shows at most.
constexpr std::size_t kRows = 10;

std::vector<Choice> choicesFor(const Runtime& rt, ControlId box) {
    const std::optional<Text> typed = rt.getText(box);
    if (!typed || !rt.names) return {};
    return rt.names->match(*typed, kRows);
}

void closeList(Runtime& rt, ControlId box) { rt.host().showChoices(box, {}, -1); }

constexpr CustomerBox kMainCustomer{m::编辑框1, enterCustomer};

}  // namespace

void showChoiceList(Runtime& rt, ControlId box, const std::vector<Choice>& choices, int highlighted) {
    std::vector<std::string> rows;
    rows.reserve(choices.size());
    for (const Choice& c : choices) rows.push_back(decodeGbk(c.row));
    rt.host().showChoices(box, rows, highlighted);
}

ListKey choiceListKey(Runtime& rt, ControlId box, const std::vector<Choice>& choices, std::int32_t key) {
    const std::optional<int> highlighted = rt.host().shownChoice(box);
    if (!highlighted) return {};
    switch (key) {
        case kDown:
        case kUp: {
            const int last = static_cast<int>(choices.size()) - 1;
            // Up from the first row goes back to the text as typed.
            const int row = key == kDown ? std::min(*highlighted + 1, last) : std::max(*highlighted - 1, -1);
            showChoiceList(rt, box, choices, row);
            return {true};
        }
        case kEscape: closeList(rt, box); return {true};
        case kEnter:
            if (*highlighted >= 0) return {true, *highlighted};
            closeList(rt, box);
            return {};
        default: return {};
    }
}

// The folder is listed again only where it changed since the last look
// (another copy of the program made a ledger).
void offerCustomers(Runtime& rt, ControlId box) {
    const std::optional<Text> typed = rt.getText(box);
    if (typed && !typed->empty()) takeNewLedgers(rt);
    showChoiceList(rt, box, choicesFor(rt, box), -1);
}

// The name of the row goes into the box exactly as it stands, and Enter
// goes on with it at once.
void takeCustomer(Runtime& rt, const CustomerBox& box, int row) {
    const std::vector<Choice> choices = choicesFor(rt, box.box);
    if (row < 0 || static_cast<std::size_t>(row) >= choices.size()) return;
    rt.setText(box.box, choices[static_cast<std::size_t>(row)].text);
    closeList(rt, box.box);
    box.enter(rt);
}

bool customerListKey(Runtime& rt, const CustomerBox& box, std::int32_t key) {
    // The names are matched again only for the keys that move the highlight.
    const bool moves = key == kUp || key == kDown;
    const ListKey done = choiceListKey(rt, box.box, moves ? choicesFor(rt, box.box) : std::vector<Choice>{}, key);
    if (done.take >= 0) takeCustomer(rt, box, done.take);
    return done.handled;
}

std::optional<std::vector<Text>> LedgerListing::customersIfChanged(const Path& folder) {
    // A change made while the folder is listed moves the time past what is
    // read here, before the listing.
    const std::optional<std::filesystem::file_time_type> changed = folderChangeTime(folder);
    if (changed && changed == listed_) return std::nullopt;
    std::vector<Text> customers = customersWithLedgers(folder, seen_);
    constexpr std::chrono::seconds kCoarsestStep{2};
    const bool settled = changed && *changed + kCoarsestStep < std::filesystem::file_time_type::clock::now();
    listed_ = settled ? changed : std::nullopt;
    return customers;
}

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

void takeNewLedgers(Runtime& rt) {
    if (!rt.names || !rt.ledgers) return;
    if (auto customers = rt.ledgers->customersIfChanged(rt.runDirectory())) {
        for (const Text& customer : *customers) rt.names->addCustomer(customer);
    }
}

// Every change of the text, typed or set by an operation: the list of the
// names that match it, none highlighted, and the hint where no ledger has
// this name. The folder is listed only where it changed since the last
// look (another copy of the program made a ledger).
void customerChanged(Runtime& rt) {
    if (!rt.names) return;
    const std::optional<Text> typed = rt.getText(m::编辑框1);
    if (typed && !typed->empty()) takeNewLedgers(rt);
    const bool isNew = !typed || (!typed->empty() && !rt.names->hasCustomer(*typed));
    rt.setText(m::标签20, isNew ? "新客户"_gbk : Text());
    showChoiceList(rt, m::编辑框1, choicesFor(rt, m::编辑框1), -1);
}

void customerChosen(Runtime& rt, int row) { takeCustomer(rt, kMainCustomer, row); }

void enterCustomer(Runtime& rt) {
    queryDayFile(rt);
    showStoredBalance(rt);
    rt.setFocus(m::编辑框13);
}

// A customer text that the query refuses is looked up nowhere else either.
void customerQuery(Runtime& rt) {
    queryCustomerLedger(rt);
    if (!isEmptyBox(rt, m::编辑框1) && std::holds_alternative<Text>(ledgerCustomer(rt))) showStoredBalance(rt);
}

}  // namespace songhuo
