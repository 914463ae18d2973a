// The 收款… window: a payment received, or a customer's opening balance, as
// one line of the month's payment file. Every box is checked before any
// file is touched, and a refusal names the box and puts the focus there;
// the line then reaches the disk through the journaled commit, or not at
// all.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "accounts/account_book.h"
#include "accounts/entry_forms.h"
#include "accounts/entry_input.h"
#include "accounts/entry_windows.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "delivery/customer_box.h"
#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "forms/choice_list.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "money/payment_log.h"
#include "platform/names.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

namespace p = payment_window;

constexpr EntryBox kCustomer{p::编辑框1, "客户"};
constexpr EntryBox kDate{p::编辑框2, "日期"};
constexpr EntryBox kAmount{p::编辑框3, "金额"};
constexpr EntryBox kWay{p::编辑框4, "方式"};
constexpr EntryBox kRemark{p::编辑框5, "备注"};

void leaveCustomerBox(Runtime& rt) { rt.setFocus(p::编辑框2); }
constexpr CustomerBox kCustomerBox{p::编辑框1, leaveCustomerBox};

// The ways offered, the opening balance last.
std::vector<Text> ways() {
    std::vector<Text> all;
    for (std::string_view way : paymentWays()) all.push_back(operator""_gbk(way.data(), way.size()));
    all.push_back(openingBalanceWay());
    return all;
}

// The ways that begin with the box's text; none where it holds one of them
// already (the pre-filled 现金), so that no list hides the boxes below.
std::vector<Choice> wayChoices(const Runtime& rt) {
    const std::optional<Text> typed = rt.getText(p::编辑框4);
    if (!typed) return {};
    const std::vector<Text> all = ways();
    if (std::find(all.begin(), all.end(), *typed) != all.end()) return {};
    std::vector<Choice> choices;
    for (const Text& way : all) {
        if (way.starts_with(*typed)) choices.push_back({way, way});
    }
    return choices;
}

void takeWay(Runtime& rt, const Text& way) {
    rt.setText(p::编辑框4, way);
    rt.host().showChoices(p::编辑框4, {}, -1);
    rt.setFocus(p::编辑框5);
}

struct PaymentTexts {
    Text customer, date, amount, way, remark;
};

// The checks in the order of the boxes, so that the first box at fault is
// the one named.
Checked<PaymentEntry> paymentEntry(Runtime& rt, const PaymentTexts& in) {
    PaymentEntry e;
    e.customer = in.customer;
    if (in.customer.empty()) return kCustomer.refuse("不能为空"_gbk);
    if (auto r = customerTextCheck(kCustomer, in.customer)) return *r;

    const std::optional<Date> date = parseDate(in.date);
    if (!date) return kDate.refuse("不是日历上的日期，请写成 2024年5月7日 这样"_gbk);
    e.date = dateText(*date);

    const std::optional<Fen> amount = parseYuan(in.amount);
    if (!amount) return kAmount.refuse(yuanPhrase(kMostFen));
    if (*amount == 0) return kAmount.refuse("不能为 0"_gbk);
    e.amount = *amount;

    const std::vector<Text> all = ways();
    if (std::find(all.begin(), all.end(), in.way) == all.end()) {
        return kWay.refuse("只能是 现金、微信、支付宝、转账、其他 或 期初欠款"_gbk);
    }
    e.way = in.way;

    if (auto r = lineCheck(kRemark, in.remark)) return *r;
    if (auto problem = spreadsheetFormulaProblem(in.remark)) return kRemark.refuse(*problem);
    e.remark = in.remark;
    e.time = logTimeText(rt.now());
    return e;
}

// A customer the program knows: one with a ledger, a price of their own or
// an entry in the payment files. A payment for any other name is most
// likely a slip of the keyboard; only an opening balance may start a
// customer's accounts.
bool knownCustomer(StagedFiles& files, const KeptAccounts& kept, const Path& folder, const Text& customer) {
    const std::optional<Path> ledger = customerLedgerPath(folder, customer);
    if (ledger && files.openFile(*ledger) != 0) return true;
    if (kept.prices().customers.contains(customer)) return true;
    return kept.hasEntries(customer);
}

// The refusals that need the files: an unknown customer, and a second
// opening balance (a correction of the first has a minus sign). The
// payment files as kept between operations, checked against the files
// under this operation's lock.
std::optional<InputRejection> accountsCheck(StagedFiles& files, KeptAccounts& kept, const Path& folder,
                                            const PaymentEntry& e) {
    kept.update(files, folder);
    if (!e.isOpening() && !knownCustomer(files, kept, folder, e.customer)) {
        return InputRejection{kCustomer.control, "客户“"_gbk + e.customer +
                                                     "”还没有送货、单价或收款记录；新客户只能先录入期初欠款。"_gbk};
    }
    if (e.isOpening() && e.amount > 0) {
        if (const Fen opening = kept.openingSum(e.customer); opening != 0) {
            return InputRejection{kAmount.control, e.customer + "已有期初欠款 "_gbk + yuanGroupedText(opening) +
                                                       "；更正请输入负数金额。"_gbk};
        }
    }
    return std::nullopt;
}

// What the customer owes once the entry is in: at the later of today and
// the entry's date, so that a payment dated ahead counts at once. Read in
// the payment's own session once it is saved, under its lock.
Text owedAfterEntry(Runtime& rt, StagedFiles& files, const PaymentEntry& e) {
    AccountBook book(files, rt.runDirectory(), keptAccounts(rt));
    const Date on = std::max(dateOf(rt.now()), parseDate(e.date).value_or(Date{}));
    const Owed owed = book.owedAt(e.customer, on);
    // The entry is in the figure: before it, the customer owed this much.
    const Fen before = owed.owed - (e.isOpening() ? e.amount : -e.amount);
    Text text = owedLine(before, owed.owed).text;
    if (owed.unpriced > 0) text += "（另有没有单价的送货 "_gbk + numberToText(std::int64_t{owed.unpriced}) + " 笔未计入）"_gbk;
    return text;
}

}  // namespace

void openPaymentWindow(Runtime& rt) { rt.host().loadWindow(PaymentWindow, true); }

void onPaymentWindowCreated(Runtime& rt) {
    rt.setText(p::编辑框2, dateText(dateOf(rt.now())));
    rt.setText(p::编辑框4, "现金"_gbk);
    rt.setFocus(p::编辑框1);
}

void paymentCustomerChanged(Runtime& rt) { offerCustomers(rt, p::编辑框1); }
void paymentCustomerChosen(Runtime& rt, int row) { takeCustomer(rt, kCustomerBox, row); }

void paymentCustomerKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (customerListKey(rt, kCustomerBox, key) || key != kEnterKey) return;
    leaveCustomerBox(rt);
}

void paymentDateKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(p::编辑框3);
}

void paymentAmountKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(p::编辑框4);
}

void paymentWayChanged(Runtime& rt) { showChoiceList(rt, p::编辑框4, wayChoices(rt), -1); }

void paymentWayChosen(Runtime& rt, int row) {
    const std::vector<Choice> choices = wayChoices(rt);
    if (row >= 0 && static_cast<std::size_t>(row) < choices.size()) takeWay(rt, choices[row].text);
}

// Down with no list up offers every way; Enter takes the highlighted one,
// else goes on to the remark.
void paymentWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kDownKey && !rt.host().shownChoice(p::编辑框4)) {
        std::vector<Choice> all;
        for (const Text& way : ways()) all.push_back({way, way});
        showChoiceList(rt, p::编辑框4, all, 0);
        return;
    }
    // The list shown is every way after Down, else those the text begins.
    std::vector<Choice> shown = wayChoices(rt);
    if (shown.empty()) {
        for (const Text& way : ways()) shown.push_back({way, way});
    }
    const ListKey done = choiceListKey(rt, p::编辑框4, shown, key);
    if (done.take >= 0 && static_cast<std::size_t>(done.take) < shown.size()) return takeWay(rt, shown[done.take].text);
    if (!done.handled && key == kEnterKey) rt.setFocus(p::编辑框5);
}

void paymentRemarkKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) recordPayment(rt);
}

void recordPayment(Runtime& rt) {
    PaymentTexts in;
    for (const auto& [box, text] : {std::pair{kCustomer, &in.customer}, std::pair{kDate, &in.date},
                                    std::pair{kAmount, &in.amount}, std::pair{kWay, &in.way},
                                    std::pair{kRemark, &in.remark}}) {
        if (auto r = box.take(rt, *text)) return refuse(rt, *r);
    }
    Checked<PaymentEntry> checked = paymentEntry(rt, in);
    if (const auto* r = std::get_if<InputRejection>(&checked)) return refuse(rt, *r);
    const PaymentEntry& e = std::get<PaymentEntry>(checked);

    std::optional<FileError> failure;
    Text owed;
    {
        StagedFiles files = rt.stageFiles();
        if (auto refused = accountsCheck(files, keptAccounts(rt), rt.runDirectory(), e)) return refuse(rt, *refused);
        failure = stagePaymentEntry(files, rt.runDirectory(), e);
        if (!failure && rt.forPhone && rt.forPhone->stageWithCommit) rt.forPhone->stageWithCommit(files);
        if (!failure) failure = files.commitKeepingLock();
        if (!failure) owed = owedAfterEntry(rt, files, e);
    }
    if (failure) {
        // Nothing was recorded: the boxes keep their texts for another try.
        rt.setText(p::编辑框6, {});
        rt.showMessage(saveFailureMessage(*failure), 0, "错误"_gbk);
        rt.setFocus(p::编辑框1);
        return;
    }
    rt.setText(p::编辑框6, "已记录："_gbk + e.customer + " "_gbk + e.way + " "_gbk + yuanGroupedText(e.amount) + "。"_gbk + owed);
    rt.setText(p::编辑框3, {});
    rt.setText(p::编辑框5, {});
    // The next payment is most often another customer's: the name is
    // selected, so that typing replaces it and Enter keeps it.
    rt.setFocus(p::编辑框1);
}

}  // namespace songhuo
