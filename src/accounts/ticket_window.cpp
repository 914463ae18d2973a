// The 水票… window: prepaid tickets sold to a customer (the tickets, those
// given free, the price and how it was paid: booked as a sale the customer
// owes, and where paid at once as its payment), given back for money, or
// held before the program kept them. Every box is checked before any file is
// touched; a refusal names the box and puts the focus there; each booking
// reaches the disk through the journaled commit, or not at all.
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
#include "containers/bookings.h"
#include "delivery/customer_box.h"
#include "delivery/delivery_log.h"
#include "forms/choice_list.h"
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
constexpr EntryBox kWay{t::编辑框6, "方式"};
constexpr EntryBox kRemark{t::编辑框7, "备注"};

void leaveCustomerBox(Runtime& rt) { rt.setFocus(t::编辑框2); }
constexpr CustomerBox kCustomerBox{t::编辑框1, leaveCustomerBox};

// The payment ways, and 记账 last: not paid at once.
std::vector<Text> ways() {
    std::vector<Text> all;
    for (std::string_view way : paymentWays()) all.push_back(operator""_gbk(way.data(), way.size()));
    all.push_back(onAccountWay());
    return all;
}

std::vector<Choice> wayChoices(const Runtime& rt) {
    const std::optional<Text> typed = rt.getText(t::编辑框6);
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
    rt.setText(t::编辑框6, way);
    rt.host().showChoices(t::编辑框6, {}, -1);
    rt.setFocus(t::编辑框7);
}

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
    if (in.customer.empty()) return kCustomer.refuse("不能为空"_gbk);
    if (auto r = customerTextCheck(kCustomer, in.customer)) return *r;
    const std::optional<Date> date = parseDate(in.date);
    if (!date) return kDate.refuse("不是日历上的日期，请写成 2024年5月7日 这样"_gbk);
    m.date = dateText(*date);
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
        const std::vector<Text> all = ways();
        if (std::find(all.begin(), all.end(), in.way) == all.end()) {
            return kWay.refuse("只能是 现金、微信、支付宝、转账、其他 或 记账"_gbk);
        }
        m.way = in.way;
    }
    if (auto r = lineCheck(kRemark, in.remark)) return *r;
    if (auto problem = spreadsheetFormulaProblem(in.remark)) return kRemark.refuse(*problem);
    m.remark = in.remark;
    m.time = logTimeText(rt.now());
    return m;
}

void book(Runtime& rt, TicketItem item) {
    Taken in;
    for (const auto& [box, text] : {std::pair{kCustomer, &in.customer}, std::pair{kDate, &in.date},
                                    std::pair{kCount, &in.count}, std::pair{kFree, &in.free},
                                    std::pair{kAmount, &in.amount}, std::pair{kWay, &in.way},
                                    std::pair{kRemark, &in.remark}}) {
        if (auto r = box.take(rt, *text)) return refuse(rt, *r);
    }
    Checked<TicketMove> checked = ticketMove(rt, in, item);
    if (const auto* r = std::get_if<InputRejection>(&checked)) return refuse(rt, *r);
    const TicketMove& m = std::get<TicketMove>(checked);

    std::optional<FileError> failure;
    Text after;
    {
        StagedFiles files = rt.stageFiles();
        KeptAccounts& kept = keptAccounts(rt);
        kept.update(files, rt.runDirectory());
        if (auto why = ticketMoveRefusal(kept.movements(), m)) return refuse(rt, {kCount.control, *why});
        failure = stageTicketBooking(files, rt.runDirectory(), m);
        if (!failure) failure = files.commitKeepingLock();
        if (!failure) {
            AccountBook book(files, rt.runDirectory(), kept);
            const Date on = std::max(dateOf(rt.now()), *parseDate(m.date));
            after = ticketsLeftText(book.movements().ticketsAt(m.customer, on).left);
            if (book.hasAccounts(m.customer) && (m.amount != 0 || !book.prices().defaults.empty() ||
                                                 book.prices().customers.contains(m.customer))) {
                const Fen owed = book.owedAt(m.customer, on).owed;
                after += "，"_gbk + owedLine(owed, owed).text;
            }
        }
    }
    if (failure) {
        rt.setText(t::编辑框8, {});
        rt.showMessage(saveFailureMessage(*failure), 0, "错误"_gbk);
        rt.setFocus(t::编辑框1);
        return;
    }
    Text what = m.customer + " "_gbk + ticketItemText(m.item) + " "_gbk + Text(std::to_string(m.count)) + " 张"_gbk;
    if (m.free != 0) what += "，赠送 "_gbk + Text(std::to_string(m.free)) + " 张"_gbk;
    if (m.item != TicketItem::Opening) what += "，"_gbk + yuanText(m.amount) + " "_gbk + m.way;
    rt.setText(t::编辑框8, "已记录："_gbk + what + "。"_gbk + after);
    for (ControlId box : {t::编辑框3, t::编辑框4, t::编辑框5, t::编辑框7}) rt.setText(box, {});
    rt.setFocus(t::编辑框1);
}

}  // namespace

void openTicketWindow(Runtime& rt) { rt.host().loadWindow(TicketWindow, true); }

void onTicketWindowCreated(Runtime& rt) {
    rt.setText(t::编辑框2, dateText(dateOf(rt.now())));
    rt.setText(t::编辑框6, "现金"_gbk);
    rt.setFocus(t::编辑框1);
}

void ticketCustomerChanged(Runtime& rt) { offerCustomers(rt, t::编辑框1); }
void ticketCustomerChosen(Runtime& rt, int row) { takeCustomer(rt, kCustomerBox, row); }

void ticketCustomerKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (customerListKey(rt, kCustomerBox, key) || key != kEnterKey) return;
    leaveCustomerBox(rt);
}

void ticketDateKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(t::编辑框3);
}
void ticketCountKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(t::编辑框4);
}
void ticketFreeKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(t::编辑框5);
}
void ticketAmountKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(t::编辑框6);
}

void ticketWayChanged(Runtime& rt) { showChoiceList(rt, t::编辑框6, wayChoices(rt), -1); }

void ticketWayChosen(Runtime& rt, int row) {
    const std::vector<Choice> choices = wayChoices(rt);
    if (row >= 0 && static_cast<std::size_t>(row) < choices.size()) takeWay(rt, choices[row].text);
}

void ticketWayKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kDownKey && !rt.host().shownChoice(t::编辑框6)) {
        std::vector<Choice> all;
        for (const Text& way : ways()) all.push_back({way, way});
        showChoiceList(rt, t::编辑框6, all, 0);
        return;
    }
    std::vector<Choice> shown = wayChoices(rt);
    if (shown.empty()) {
        for (const Text& way : ways()) shown.push_back({way, way});
    }
    const ListKey done = choiceListKey(rt, t::编辑框6, shown, key);
    if (done.take >= 0 && static_cast<std::size_t>(done.take) < shown.size()) return takeWay(rt, shown[done.take].text);
    if (!done.handled && key == kEnterKey) rt.setFocus(t::编辑框7);
}

void ticketRemarkKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) sellTickets(rt);
}

void sellTickets(Runtime& rt) { book(rt, TicketItem::Sale); }
void refundTickets(Runtime& rt) { book(rt, TicketItem::Refund); }
void recordOpeningTickets(Runtime& rt) { book(rt, TicketItem::Opening); }

}  // namespace songhuo
