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

std::vector<Choice> choicesFor(const Runtime& rt) {
    const std::optional<Text> typed = rt.getText(m::编辑框1);
    if (!typed || !rt.names) return {};
    return rt.names->match(*typed, kRows);
}

void showList(Runtime& rt, const std::vector<Choice>& choices, int highlighted) {
    std::vector<std::string> rows;
    rows.reserve(choices.size());
    for (const Choice& c : choices) rows.push_back(decodeGbk(c.row));
    rt.host().showChoices(m::编辑框1, rows, highlighted);
}

void closeList(Runtime& rt) { rt.host().showChoices(m::编辑框1, {}, -1); }

// The name of the row goes into the box exactly as it stands, and Enter
// goes on with it at once.
void take(Runtime& rt, int row) {
    const std::vector<Choice> choices = choicesFor(rt);
    if (row < 0 || static_cast<std::size_t>(row) >= choices.size()) return;
    rt.setText(m::编辑框1, choices[static_cast<std::size_t>(row)].text);
    closeList(rt);
    enterCustomer(rt);
}

}  // namespace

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
    showList(rt, choicesFor(rt), -1);
}

void customerChosen(Runtime& rt, int row) { take(rt, row); }

bool customerListKey(Runtime& rt, std::int32_t key) {
    const std::optional<int> highlighted = rt.host().shownChoice(m::编辑框1);
    if (!highlighted) return false;
    switch (key) {
        case kDown:
        case kUp: {
            const std::vector<Choice> choices = choicesFor(rt);
            const int last = static_cast<int>(choices.size()) - 1;
            // Up from the first row goes back to the text as typed.
            const int row = key == kDown ? std::min(*highlighted + 1, last) : std::max(*highlighted - 1, -1);
            showList(rt, choices, row);
            return true;
        }
        case kEscape: closeList(rt); return true;
        case kEnter:
            if (*highlighted >= 0) {
                take(rt, *highlighted);
                return true;
            }
            closeList(rt);
            return false;
        default: return false;
    }
}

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
