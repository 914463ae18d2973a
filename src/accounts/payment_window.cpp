// The 收款… window: a payment received, or a customer's opening balance, as
// one line of the month's payment file. Every box is checked before any
// file is touched, and a refusal names the box and puts the focus there;
// the line then reaches the disk through the journaled commit, or not at
// all.
#include <algorithm>
#include <optional>

#include "accounts/account_book.h"
#include "accounts/entry_forms.h"
#include "accounts/entry_window.h"
#include "accounts/entry_windows.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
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
constexpr EntryBox kRemark{p::编辑框5, "备注"};
// The ways of paying, and the opening balance last.
constexpr WayBox kWay{{p::编辑框4, "方式"}, p::编辑框5, openingBalanceWay};
constexpr BookingWindow kWindow{p::编辑框1, p::编辑框6};

struct PaymentTexts {
    Text customer, date, amount, way, remark;
};

// The checks in the order of the boxes, so that the first box at fault is
// the one named.
Checked<PaymentEntry> paymentEntry(Runtime& rt, const PaymentTexts& in) {
    PaymentEntry e;
    e.customer = in.customer;
    if (auto r = bookedCustomerCheck(kCustomer, in.customer)) return *r;
    if (auto r = bookedDate(kDate, in.date, e.date)) return *r;

    const std::optional<Fen> amount = parseYuan(in.amount);
    if (!amount) return kAmount.refuse(yuanPhrase(kMostFen));
    if (*amount == 0) return kAmount.refuse("不能为 0"_gbk);
    e.amount = *amount;

    if (auto r = kWay.check(in.way)) return *r;
    e.way = in.way;

    if (auto r = remarkCheck(kRemark, in.remark)) return *r;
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

void paymentWayChanged(Runtime& rt) { kWay.changed(rt); }
void paymentWayChosen(Runtime& rt, int row) { kWay.chosen(rt, row); }
void paymentWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t) { kWay.keyDown(rt, key); }

void recordPayment(Runtime& rt) {
    PaymentTexts in;
    if (auto r = takeTexts(rt, {{kCustomer, in.customer}, {kDate, in.date}, {kAmount, in.amount},
                                {kWay.box, in.way}, {kRemark, in.remark}})) {
        return refuse(rt, *r);
    }
    Checked<PaymentEntry> checked = paymentEntry(rt, in);
    if (const auto* r = std::get_if<InputRejection>(&checked)) return refuse(rt, *r);
    const PaymentEntry& e = std::get<PaymentEntry>(checked);

    const std::optional<Text> owed = commitBooking(
        rt, kWindow,
        {.check = [&](StagedFiles& files) { return accountsCheck(files, keptAccounts(rt), rt.runDirectory(), e); },
         .stage = [&](StagedFiles& files) { return stagePaymentEntry(files, rt.runDirectory(), e); },
         .after = [&](StagedFiles& files) { return owedAfterEntry(rt, files, e); }});
    if (!owed) return;
    showBooked(rt, kWindow, e.customer + " "_gbk + e.way + " "_gbk + yuanGroupedText(e.amount), *owed,
               {p::编辑框3, p::编辑框5});
}

}  // namespace songhuo
