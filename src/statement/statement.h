// The statement (对账单) of one customer for one month: every delivery of
// the month from the delivery log, with its date, time and quantity, the
// daily sums, the month total and the running total at the month's end.
//
// The log and the ledger usually agree: the log's quantities for the month
// add up to the ledger's month total. Where they do not (months recorded
// before the log existed, files edited by hand), the ledger is the book the
// business has always kept, so its month total is what the statement
// prints, and it says so in one line. The figures shown must still add up
// to that total, so each day is then taken from where it can be trusted:
//   - a day whose last logged quantity is the ledger's day entry (the ledger
//     keeps the last quantity of each day) shows its logged deliveries;
//   - any other day that the ledger has shows the ledger's day entry;
//   - a day only the log knows is not in the books and is left out;
//   - whatever of the month total these days do not account for (earlier
//     deliveries of a day that the ledger keeps only in the month total,
//     hand edits) shows as one line of its own.
// Taking the log for whole days where it matches keeps every delivery it
// knows of in view, even in the month the log began; putting the rest in
// one visible line, instead of silently scaling or dropping figures, is what
// makes the listed figures add up to the printed total in every case.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "containers/kept_movements.h"
#include "delivery/delivery_log.h"
#include "money/calendar.h"
#include "money/money.h"
#include "money/payment_log.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

struct StatementDelivery {
    Text time;      // the clock when it was recorded; empty for a ledger day entry
    Text quantity;  // as typed (log) or as stored (ledger)
    std::int64_t amount = 0;  // the quantity as a number
    // The price that holds on the day and the quantity times it, where the
    // accounts price the statement and a price holds; nothing otherwise.
    std::optional<Fen> unitPrice;
    std::optional<Fen> money;
};

struct StatementDay {
    Text date;  // 2024年5月7日
    bool fromLedger = false;  // the ledger's day entry stands for the day
    std::vector<StatementDelivery> deliveries;
    std::int64_t sum = 0;
    Fen money = 0;          // of the priced deliveries
    bool allPriced = true;  // every delivery of the day has its money
};

struct Statement {
    Text customer;
    Text yearMonth;
    std::vector<StatementDay> days;  // by day of the month
    // The part of the month total that no day above shows: nonzero only
    // where the log and the ledger disagree.
    std::int64_t unlisted = 0;
    std::int64_t monthTotal = 0;
    Text runningTotal;       // the ledger's at the month's end (runningTotalAtMonthEnd)
    Text discrepancyNote;    // one line; empty where the log and ledger agree

    // Money, added by the accounts (accounts/account_book.h). Where the
    // month has no calendar date (a year-month typed by hand), hasMoney
    // stays false and the statement counts quantities only.
    bool hasMoney = false;
    // The unlisted part is priced only where one price holds all month.
    std::optional<Fen> unlistedMoney;
    Fen deliveredMoney = 0;  // the month's priced deliveries, the unlisted part included
    int unpriced = 0;        // deliveries (and an unlisted part) without a price
    std::vector<PaymentEntry> payments;  // the month's payments and opening entries, by date
    Fen broughtForward = 0;  // owed at the end of the month before; below zero: in credit
    Fen openingInMonth = 0;  // opening balances dated in the month
    Fen paidInMonth = 0;
    // Prepaid tickets (containers/kept_movements.h): the month's sales of
    // tickets less its refunds, and the money of the tickets its deliveries
    // used, which those deliveries' amounts do not come to after all.
    Fen ticketMoneyInMonth = 0;
    Fen ticketsUsedMoney = 0;
    // deliveredMoney + openingInMonth + ticketMoneyInMonth - ticketsUsedMoney
    Fen monthMoney = 0;
    Fen owedAtEnd = 0;       // broughtForward + monthMoney - paidInMonth; below zero: in credit

    // The month's containers and tickets, where the customer has any line
    // of their logs.
    std::optional<ContainerMonth> containers;
    std::optional<TicketMonth> tickets;
    Text containerName;  // 桶, or as the business calls them
};

// A month of a customer's ledger: the month total and the day entries in
// file order.
struct LedgerMonth {
    std::int64_t total = 0;
    std::vector<std::pair<Text, Text>> days;  // 2024年5月7日, the entry as stored
};
LedgerMonth ledgerMonth(const Text& ledgerText, const Text& yearMonth);

// A month total of a ledger's [月明细], with the month its key names
// (nothing for a month typed by hand, which no date prices).
struct LedgerMonthTotal {
    Text yearMonth;
    std::optional<YearMonth> month;
    std::int64_t total = 0;
    friend bool operator==(const LedgerMonthTotal&, const LedgerMonthTotal&) = default;
};
// Every month total in file order, read as the section alone: at the
// ledger's top, above ten years of days.
std::vector<LedgerMonthTotal> ledgerMonthTotals(std::string_view ledgerText);

// The statement of the month from its ledger month and the customer's
// lines of the month's log, reconciled as above. No running total.
Statement reconcileStatement(const Text& customer, const Text& yearMonth, const LedgerMonth& ledger,
                             const std::vector<LoggedDelivery>& logged);

// The running total as it stood at the end of the month: the ledger's,
// which counts every delivery up to now, less the month totals of the
// months after it. The ledger's as stored for the latest month and for a
// month typed by hand, which has no place among the others.
Text runningTotalAtMonthEnd(const Text& ledgerText, const Text& yearMonth);

// Reads the month's delivery log and the customer's ledger.
Statement buildStatement(StagedFiles& files, const Path& folder, const Text& customer, const Text& yearMonth);
// The same from the customer's lines of the month's log, read already.
Statement buildStatement(StagedFiles& files, const Path& folder, const Text& customer, const Text& yearMonth,
                         const std::vector<LoggedDelivery>& logged);

// The statement as a table of rows, GBK. Without money (a customer the
// accounts know nothing of: no price, no payment), four cells (日期, 录入时间,
// 数量, 日合计; 录入时间 the clock when the delivery was typed): the column
// heads, a row per delivery with the day's sum on the day's last row, the
// unlisted part, the month total and the running total. With money, eight
// (日期, 录入时间, 数量, 单价, 金额, 日合计, 日金额, 收款): the same rows with
// each delivery's price and amount ("未定价" where no price holds, never
// 0.00) and the day's amount beside its sum, the month total with the
// month's amount; then the month's payments and opening entries (the way
// and the remark beside the date, a payment's amount under 收款, an opening
// entry's under 日金额), and the balance under 日金额: 上月结欠, 本月送货金额,
// where opening entries fall in the month 本月期初欠款 and 本月应收, 本月已收,
// 月末结欠. Where the customer is in credit (has paid ahead), 上月预存余额 and
// 月末预存余额 stand for 上月结欠 and 月末结欠, with the balance in its
// favour. The window, the print-out and the CSV all show these same rows.
using StatementRow = std::vector<Text>;
StatementRow statementColumns(const Statement& s);
std::vector<StatementRow> statementRows(const Statement& s);
// The lines above the table: title, customer, month, then the notes if any:
// the log and ledger's disagreement, and how many deliveries have no price;
// then, where the customer has them, its containers ("桶：月初在外 0，本月送出
// 10，收回 7，月末在外 3，押金 60.00") and its tickets ("水票：月初 0 张，本月购买
// 22 张，使用 22 张，退票 0 张，月末余 0 张"). Where tickets were sold, given
// back or used in the month, the balance shows 本月水票金额 and 水票抵扣 (the
// tickets' part of the deliveries' amount) after 本月送货金额.
std::vector<Text> statementHeading(const Statement& s);
// "本月有2笔送货未定价，未计入金额。", empty where every delivery is priced
// or the statement has no money.
Text unpricedNote(const Statement& s);

// The statement as a CSV file (platform/csv.h): the heading lines, one
// field each, then the table. UTF-8 with a byte-order mark. A cell that a
// spreadsheet would run as a formula is written as text (csvTextField).
std::string statementCsv(const Statement& s);

// The day of the month that a date text names, from the text after the
// year-month: 7 for 2024年5月7日 in 2024年5月; 0 where it is no such day.
int dayOfMonth(const Text& date, const Text& yearMonth);

}  // namespace songhuo
