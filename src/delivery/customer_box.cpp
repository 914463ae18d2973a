#include "delivery/customer_box.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "delivery/delivery_files.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "lookup/name_index.h"

namespace songhuo {
namespace {

// Rows the list shows at most.
constexpr std::size_t kRows = 10;

std::vector<Choice> choicesFor(const Runtime& rt, ControlId box, std::size_t rows = kRows) {
    const std::optional<Text> typed = rt.getText(box);
    if (!typed || !rt.names) return {};
    return rt.names->match(*typed, rows);
}

}  // namespace

// The folder is listed again only where it changed since the last look
// (another copy of the program made a ledger).
void offerCustomers(Runtime& rt, ControlId box) {
    const std::optional<Text> typed = rt.getText(box);
    if (typed && !typed->empty()) takeNewLedgers(rt);
    showChoiceList(rt, box, choicesFor(rt, box), -1);
}

void offerJoinedCustomer(Runtime& rt, ControlId box, const Text& joined) {
    const std::optional<int> highlighted = rt.host().shownChoice(box);
    if (!highlighted) return;
    // The list as it shows is the match without the name that joined: one
    // row more, that name taken out.
    std::vector<Choice> now = choicesFor(rt, box, kRows + 1);
    std::vector<Choice> before = now;
    std::erase_if(before, [&](const Choice& c) { return c.text == joined; });
    if (before.size() == now.size()) return;  // it does not match the text
    if (before.size() > kRows) before.resize(kRows);
    if (now.size() > kRows) now.resize(kRows);
    int row = -1;
    if (*highlighted >= 0 && static_cast<std::size_t>(*highlighted) < before.size()) {
        const auto at = std::find(now.begin(), now.end(), before[static_cast<std::size_t>(*highlighted)]);
        // A name pushed off the list by the one that joined leaves the text
        // as typed highlighted, as Up from the first row does.
        if (at != now.end()) row = static_cast<int>(at - now.begin());
    }
    showChoiceList(rt, box, now, row);
}

void showNewCustomerHint(Runtime& rt) {
    const std::optional<Text> typed = rt.getText(main_window::编辑框1);
    const bool isNew = !typed || (!typed->empty() && rt.names && !rt.names->hasCustomer(*typed));
    rt.setText(main_window::标签20, isNew ? "新客户"_gbk : Text());
}

// The name of the row goes into the box exactly as it stands, and Enter
// goes on with it at once.
void takeCustomer(Runtime& rt, const CustomerBox& box, int row) {
    const std::vector<Choice> choices = choicesFor(rt, box.box);
    if (row < 0 || static_cast<std::size_t>(row) >= choices.size()) return;
    rt.setText(box.box, choices[static_cast<std::size_t>(row)].text);
    closeChoiceList(rt, box.box);
    box.enter(rt);
}

bool customerListKey(Runtime& rt, const CustomerBox& box, std::int32_t key) {
    // The names are matched again only for the keys that move the highlight.
    const bool moves = key == kUpKey || key == kDownKey;
    const ListKey done = choiceListKey(rt, box.box, moves ? choicesFor(rt, box.box) : std::vector<Choice>{}, key);
    if (done.take >= 0) takeCustomer(rt, box, done.take);
    return done.handled;
}

void customerBoxKey(Runtime& rt, const CustomerBox& box, std::int32_t key) {
    if (customerListKey(rt, box, key) || key != kEnterKey) return;
    box.enter(rt);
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

void takeNewLedgers(Runtime& rt) {
    if (!rt.names || !rt.ledgers) return;
    if (auto customers = rt.ledgers->customersIfChanged(rt.runDirectory())) {
        for (const Text& customer : *customers) rt.names->addCustomer(customer);
    }
}

}  // namespace songhuo
