// The 水票… window: prepaid tickets sold to a customer (the tickets, those
// given free, the price and how it was paid: booked as a sale the customer
// owes, and where paid at once as its payment), given back for money, or
// held before the program kept them. Every box is checked before any file is
// touched; a refusal names the box and puts the focus there; each booking
// reaches the disk through the journaled commit, or not at all.
#include <algorithm>
#include <optional>

#include "accounts/account_book.h"
#include "accounts/entry_forms.h"
#include "accounts/entry_window.h"
#include "accounts/entry_windows.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "containers/bookings.h"
#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "money/payment_log.h"
#include "platform/names.h"

namespace songhuo {
namespace {

namespace t = ticket_window;

constexpr EntryBox kCustomer{t::编辑框1, "客户"};
constexpr EntryBox kDate{t::编辑框2, "日期"};
constexpr EntryBox kCount{t::编辑框3, "张数"};
constexpr EntryBox kFree{t::编辑框4, "赠送"};
constexpr EntryBox kAmount{t::编辑框5, "金额"};
constexpr EntryBox kRemark{t::编辑框7, "备注"};
// The ways of paying, and 记账 last: not paid at once.
constexpr WayBox kWay{{t::编辑框6, "方式"}, t::编辑框7, onAccountWay};
constexpr BookingWindow kWindow{t::编辑框1, t::编辑框8};

struct Taken {
    Text customer, date, count, free, amount, way, remark;
};

std::optional<std::int64_t> countIn(const Text& text) { return text.empty() ? std::int64_t{0} : parseCount(text); }

// The checks in the order of the boxes, so that the first box at fault is
// the one named. A sale needs tickets and a price; a refund, tickets and
// the money given back (0 where none); an opening count, tickets alone.
Checked<TicketMove> ticketMove(Runtime& rt, const Taken& in, TicketItem item) {
    TicketMove m;
    m.item = item;
    m.customer = in.customer;
    if (auto r = bookedCustomerCheck(kCustomer, in.customer)) return *r;
    if (auto r = bookedDate(kDate, in.date, m.date)) return *r;
    const std::optional<std::int64_t> count = countIn(in.count), free = countIn(in.free);
    if (!count) return kCount.refuse("须是整数，例如 20；更正请输入负数"_gbk);
    if (*count == 0 && (item != TicketItem::Sale || free == std::optional<std::int64_t>{0})) {
        return kCount.refuse("不能为空或 0"_gbk);
    }
    m.count = *count;
    if (item == TicketItem::Sale) {
        if (!free) return kFree.refuse("须是整数，例如 2"_gbk);
        m.free = *free;
    }
    if (item != TicketItem::Opening) {
        const std::optional<Fen> amount = in.amount.empty() ? std::optional<Fen>{0} : parseYuan(in.amount);
        if (!amount) return kAmount.refuse(yuanPhrase(kMostFen));
        m.amount = *amount;
        if (auto r = kWay.check(in.way)) return *r;
        m.way = in.way;
    }
    if (auto r = remarkCheck(kRemark, in.remark)) return *r;
    m.remark = in.remark;
    m.time = logTimeText(rt.now());
    return m;
}

// What the customer holds after the booking: the tickets left, and what it
// owes where it has accounts and the tickets' money or a price counts.
Text heldAfter(Runtime& rt, StagedFiles& files, const TicketMove& m) {
    AccountBook book(files, rt.runDirectory(), keptAccounts(rt));
    const Date on = std::max(dateOf(rt.now()), *parseDate(m.date));
    Text after = ticketsLeftText(book.movements().ticketsAt(m.customer, on).left);
    if (book.hasAccounts(m.customer) &&
        (m.amount != 0 || !book.prices().defaults.empty() || book.prices().customers.contains(m.customer))) {
        const Fen owed = book.owedAt(m.customer, on).owed;
        after += "，"_gbk + owedLine(owed, owed).text;
    }
    return after;
}

void book(Runtime& rt, TicketItem item) {
    Taken in;
    if (auto r = takeTexts(rt, {{kCustomer, in.customer}, {kDate, in.date}, {kCount, in.count}, {kFree, in.free},
                                {kAmount, in.amount}, {kWay.box, in.way}, {kRemark, in.remark}})) {
        return refuse(rt, *r);
    }
    Checked<TicketMove> checked = ticketMove(rt, in, item);
    if (const auto* r = std::get_if<InputRejection>(&checked)) return refuse(rt, *r);
    const TicketMove& m = std::get<TicketMove>(checked);

    const std::optional<Text> after = commitBooking(
        rt, kWindow,
        {.check = [&](StagedFiles& files) -> std::optional<InputRejection> {
             KeptAccounts& kept = keptAccounts(rt);
             kept.update(files, rt.runDirectory());
             if (auto why = ticketMoveRefusal(kept.movements(), m)) return InputRejection{kCount.control, *why};
             return std::nullopt;
         },
         .stage = [&](StagedFiles& files) { return stageTicketBooking(files, rt.runDirectory(), m); },
         .after = [&](StagedFiles& files) { return heldAfter(rt, files, m); }});
    if (!after) return;
    Text what = m.customer + " "_gbk + ticketItemText(m.item) + " "_gbk + Text(std::to_string(m.count)) + " 张"_gbk;
    if (m.free != 0) what += "，赠送 "_gbk + Text(std::to_string(m.free)) + " 张"_gbk;
    if (m.item != TicketItem::Opening) what += "，"_gbk + yuanText(m.amount) + " "_gbk + m.way;
    showBooked(rt, kWindow, what, *after, {t::编辑框3, t::编辑框4, t::编辑框5, t::编辑框7});
}

}  // namespace

void openTicketWindow(Runtime& rt) { rt.host().loadWindow(TicketWindow, true); }

void onTicketWindowCreated(Runtime& rt) {
    rt.setText(t::编辑框2, dateText(dateOf(rt.now())));
    rt.setText(t::编辑框6, "现金"_gbk);
    rt.setFocus(t::编辑框1);
}

void ticketWayChanged(Runtime& rt) { kWay.changed(rt); }
void ticketWayChosen(Runtime& rt, int row) { kWay.chosen(rt, row); }
void ticketWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t) { kWay.keyDown(rt, key); }

void sellTickets(Runtime& rt) { book(rt, TicketItem::Sale); }
void refundTickets(Runtime& rt) { book(rt, TicketItem::Refund); }
void recordOpeningTickets(Runtime& rt) { book(rt, TicketItem::Opening); }

}  // namespace songhuo
