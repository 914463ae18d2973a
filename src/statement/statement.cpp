/*
 * Turns a customer's log lines and ledger text into a month's statement, and that statement into
 * table rows, heading lines and CSV. buildStatement reads the ledger once, lets reconcileStatement
 * choose between log and ledger, then adds the running total, which reconcileStatement leaves
 * empty. Money, payments, containers and tickets are not computed here: the row and heading
 * functions print them as they find them, and hasMoney decides between the four-cell and the
 * eight-cell table. The CSV is built from the same heading and rows, so a change to either reaches
 * it too.
 */
#include "statement/statement.h"

#include <algorithm>
#include <limits>
#include <map>

#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "platform/csv.h"
#include "platform/ini.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

Text number(std::int64_t n) { return numberToText(n); }

// Wraps the entry as a day with a single delivery, so the row code treats it like a logged day.
// The time stays empty; the rows print 账本记录 in its place, going by fromLedger.
StatementDay ledgerDay(const Text& date, const Text& entry) {
    const std::int64_t amount = wholeNumber(entry);
    return {.date = date, .fromLedger = true, .deliveries = {{.time = {}, .quantity = entry, .amount = amount, .unitPrice = {}, .money = {}}},
            .sum = amount};
}

// By day of the month; dates that name no day (typed by hand) after them.
void sortByDay(std::vector<StatementDay>& days, const Text& yearMonth) {
    // Sorting by text alone would put 5月10日 before 5月7日, so the day number comes first. A date
    // that names no day gives 0, which is raised to the maximum to land last; such dates are then
    // ordered by their text.
    auto key = [&](const StatementDay& d) {
        const int day = dayOfMonth(d.date, yearMonth);
        return std::make_pair(day == 0 ? std::numeric_limits<int>::max() : day, d.date);
    };
    std::stable_sort(days.begin(), days.end(),
                     [&](const StatementDay& a, const StatementDay& b) { return key(a) < key(b); });
}

Text discrepancyNote(std::int64_t logSum, std::int64_t ledgerTotal) {
    return "注意：本月送货流水合计"_gbk + number(logSum) + "，账本月合计"_gbk + number(ledgerTotal) +
           "，两者不一致（送货流水启用之前的月份，或手工改过的文件）；"_gbk +
           "标“账本记录”的日子按账本的每日记录列出，本月合计以账本为准。"_gbk;
}

}  // namespace

// Strips the year-month in front and 日 behind, and accepts only what is left as a plain number:
// 2024年5月7日 in 2024年5月 leaves "7".
int dayOfMonth(const Text& date, const Text& yearMonth) {
    static const Text kDay = "日"_gbk;
    if (!date.starts_with(yearMonth) || !date.ends_with(kDay)) return 0;
    const std::string_view digits =
        std::string_view(date).substr(yearMonth.size(), date.size() - yearMonth.size() - kDay.size());
    // A leading zero is refused, so 07 names no day and its date sorts with the hand-typed ones.
    if (digits.empty() || digits.size() > 2 || digits.front() == '0') return 0;
    int day = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        day = day * 10 + (c - '0');
    }
    // The bound is 31 for every month; the month's real length is not looked at.
    return day <= 31 ? day : 0;
}

Statement reconcileStatement(const Text& customer, const Text& yearMonth, const LedgerMonth& ledger,
                             const std::vector<LoggedDelivery>& logged) {
    Statement s;
    s.customer = customer;
    s.yearMonth = yearMonth;
    const std::int64_t ledgerTotal = ledger.total;

    // The customer's logged deliveries by date, in the order recorded.
    std::map<Text, StatementDay> byDate;
    std::int64_t logSum = 0;
    // Grouping by the date's text means that two spellings of one day stay two days. Every day
    // made here gets at least one delivery, which the call of back() below relies on.
    for (const LoggedDelivery& d : logged) {
        StatementDay& day = byDate[d.date];
        day.date = d.date;
        const std::int64_t amount = toInteger(d.quantity);  // as the ledger adds it
        day.deliveries.push_back({.time = d.time, .quantity = d.quantity, .amount = amount, .unitPrice = {}, .money = {}});
        day.sum += amount;
        logSum += amount;
    }

    // Only the month totals are compared. Where they are equal the log is taken whole and the
    // ledger's day entries are not consulted. The map holds the days in text order, which
    // sortByDay puts right below.
    if (logSum == ledgerTotal) {
        for (auto& [date, day] : byDate) s.days.push_back(std::move(day));
        s.monthTotal = logSum;
    } else {
        s.discrepancyNote = discrepancyNote(logSum, ledgerTotal);
        std::int64_t shown = 0;
        // For example, with a ledger total of 30, day entries 5 for the 7th and 8 for the 8th, and
        // 10 and 5 logged on the 7th: the 7th matches on its last quantity and shows 15, the 8th
        // shows its entry 8, shown becomes 23 and unlisted 7. Days found only in the log are never
        // visited, so they drop out.
        for (const auto& [date, entry] : ledger.days) {
            auto log = byDate.find(date);
            const bool logMatches = log != byDate.end() &&
                                    toInteger(log->second.deliveries.back().quantity) == wholeNumber(entry);
            s.days.push_back(logMatches ? std::move(log->second) : ledgerDay(date, entry));
            shown += s.days.back().sum;
        }
        s.monthTotal = ledgerTotal;
        // Goes below zero where the days shown come to more than the ledger's total; the rows
        // print it whenever it is not zero.
        s.unlisted = ledgerTotal - shown;
    }
    sortByDay(s.days, yearMonth);
    return s;
}

LedgerMonth ledgerMonth(const Text& ledgerText, const Text& yearMonth) {
    LedgerMonth month;
    month.total = wholeNumber(readIniValue(ledgerText, monthTotalSection(), yearMonth));
    const Text section = monthSection(yearMonth);
    month.days = readIniSection(ledgerText, section);
    return month;
}

std::vector<LedgerMonthTotal> ledgerMonthTotals(std::string_view ledgerText) {
    std::vector<LedgerMonthTotal> totals;
    for (auto& [yearMonth, total] : readIniSection(ledgerText, monthTotalSection())) {
        // The key must be parsed before the next line moves its text into the result.
        std::optional<YearMonth> month = parseYearMonth(yearMonth);
        totals.push_back({std::move(yearMonth), month, wholeNumber(total)});
    }
    return totals;
}

Statement buildStatement(StagedFiles& files, const Path& folder, const Text& customer, const Text& yearMonth) {
    return buildStatement(files, folder, customer, yearMonth, readDeliveryLog(files, folder, yearMonth, customer));
}

Statement buildStatement(StagedFiles& files, const Path& folder, const Text& customer, const Text& yearMonth,
                         const std::vector<LoggedDelivery>& logged) {
    // One reading of the ledger serves both the month's figures and the running total, so the two
    // come from the same text.
    const Text ledger = ledgerText(files, folder, customer);
    Statement s = reconcileStatement(customer, yearMonth, ledgerMonth(ledger, yearMonth), logged);
    s.runningTotal = runningTotalAtMonthEnd(ledger, yearMonth);
    return s;
}

Text runningTotalAtMonthEnd(const Text& ledgerText, const Text& yearMonth) {
    const Text now = readIniValue(ledgerText, runningTotalSection(), totalKey());
    const std::optional<YearMonth> month = parseYearMonth(yearMonth);
    if (!month) return now;
    std::int64_t later = 0;
    bool any = false;
    // Works backwards from the present total: with 500 now and month totals of 120 for May, 80 for
    // June and 50 for July, May's end is 500 - 130 = 370. Keys that parse as no month are not
    // subtracted.
    for (const LedgerMonthTotal& t : ledgerMonthTotals(ledgerText)) {
        if (t.month && *t.month > *month) {
            later += t.total;
            any = true;
        }
    }
    // Without a later month the total stands as the ledger stores it.
    return any ? number(wholeNumber(now) - later) : now;
}

// The number and order of these heads must match the rows that quantityRows and statementRows
// build for the same hasMoney.
StatementRow statementColumns(const Statement& s) {
    if (!s.hasMoney) return {"日期"_gbk, "录入时间"_gbk, "数量"_gbk, "日合计"_gbk};
    return {"日期"_gbk, "录入时间"_gbk, "数量"_gbk, "单价"_gbk, "金额"_gbk, "日合计"_gbk, "日金额"_gbk, "收款"_gbk};
}

namespace {

const Text& unpricedText() {
    static const Text text = "未定价"_gbk;
    return text;
}

Text money(const std::optional<Fen>& fen) { return fen ? yuanGroupedText(*fen) : unpricedText(); }

// The quantities-only rows, as the statement has always shown them.
std::vector<StatementRow> quantityRows(const Statement& s) {
    std::vector<StatementRow> rows;
    for (const StatementDay& day : s.days) {
        for (std::size_t i = 0; i < day.deliveries.size(); ++i) {
            const StatementDelivery& d = day.deliveries[i];
            const bool last = i + 1 == day.deliveries.size();
            rows.push_back({day.date, day.fromLedger ? "账本记录"_gbk : d.time, d.quantity,
                            last ? number(day.sum) : Text{}});
        }
    }
    // Tested against zero, not for being positive, because a negative remainder is also needed for
    // the column to add up to the month total.
    if (s.unlisted != 0) rows.push_back({"账本月合计中未逐日列出的部分"_gbk, {}, {}, number(s.unlisted)});
    rows.push_back({"本月合计"_gbk, {}, {}, number(s.monthTotal)});
    rows.push_back({"累计总数"_gbk, {}, {}, s.runningTotal.empty() ? "0" : s.runningTotal});
    return rows;
}

// A line of the balance: its label and the amount under 日金额.
StatementRow balanceRow(const Text& label, Fen fen) { return {label, {}, {}, {}, {}, {}, yuanGroupedText(fen), {}}; }

}  // namespace

// deliveryOfRow finds a delivery again by looking through these rows for cells equal to its time
// and quantity, in the order of s.days. Both texts must therefore stay unaltered in the row, and
// the deliveries in that order.
std::vector<StatementRow> statementRows(const Statement& s) {
    if (!s.hasMoney) return quantityRows(s);
    std::vector<StatementRow> rows;
    for (const StatementDay& day : s.days) {
        for (std::size_t i = 0; i < day.deliveries.size(); ++i) {
            const StatementDelivery& d = day.deliveries[i];
            // The day's figures go on its last row only. If one of its deliveries has no price,
            // the day's amount reads 未定价, since day.money would cover just the priced ones.
            const bool last = i + 1 == day.deliveries.size();
            // A delivery without a price says so; its amount is left empty
            // rather than shown as 0.00.
            rows.push_back({day.date, day.fromLedger ? "账本记录"_gbk : d.time, d.quantity,
                            d.unitPrice ? yuanGroupedText(*d.unitPrice) : unpricedText(),
                            d.money ? yuanGroupedText(*d.money) : Text{}, last ? number(day.sum) : Text{},
                            !last ? Text{} : day.allPriced ? yuanGroupedText(day.money) : unpricedText(), {}});
        }
    }
    if (s.unlisted != 0) {
        rows.push_back(
            {"账本月合计中未逐日列出的部分"_gbk, {}, {}, {}, {}, number(s.unlisted), money(s.unlistedMoney), {}});
    }
    // Unlike a day's amount, the month's is printed even when some deliveries have no price;
    // unpricedNote tells the reader how many are left out.
    rows.push_back({"本月合计"_gbk, {}, {}, {}, {}, number(s.monthTotal), yuanGroupedText(s.deliveredMoney), {}});
    rows.push_back({"累计总数"_gbk, {}, {}, {}, {}, s.runningTotal.empty() ? "0" : s.runningTotal, {}, {}});
    // The month's payments and opening entries, by date, the way (期初欠款
    // for an opening entry) and the remark beside the date: a payment's
    // amount under 收款, an opening entry's, which is owed as a delivery's
    // amount is, under 日金额.
    for (const PaymentEntry& e : s.payments) {
        const Text what = e.remark.empty() ? e.way : e.way + "："_gbk + e.remark;
        const Text amount = yuanGroupedText(e.amount);
        rows.push_back(e.isOpening() ? StatementRow{e.date, what, {}, {}, {}, {}, amount, {}}
                                     : StatementRow{e.date, what, {}, {}, {}, {}, {}, amount});
    }
    // A balance in the customer's favour reads as such, never as a debt
    // with a minus sign.
    rows.push_back(s.broughtForward < 0 ? balanceRow("上月预存余额"_gbk, -s.broughtForward)
                                        : balanceRow("上月结欠"_gbk, s.broughtForward));
    rows.push_back(balanceRow("本月送货金额"_gbk, s.deliveredMoney));
    // Either figure brings in both lines, so tickets bought earlier and used this month still
    // show. The used money is negated because it reduces what is owed.
    if (s.ticketMoneyInMonth != 0 || s.ticketsUsedMoney != 0) {
        rows.push_back(balanceRow("本月水票金额"_gbk, s.ticketMoneyInMonth));
        rows.push_back(balanceRow("水票抵扣"_gbk, -s.ticketsUsedMoney));
    }
    // With 50.00 delivered, 20.00 of opening debt and no tickets, 本月应收 reads 70.00. Without an
    // opening entry both lines are left out.
    if (s.openingInMonth != 0) {
        rows.push_back(balanceRow("本月期初欠款"_gbk, s.openingInMonth));
        rows.push_back(balanceRow("本月应收"_gbk, s.monthMoney));
    }
    rows.push_back(balanceRow("本月已收"_gbk, s.paidInMonth));
    // Taken as stored, not added up from the lines above. An owedAtEnd of minus 30.00 prints as
    // 月末预存余额 30.00.
    rows.push_back(s.owedAtEnd < 0 ? balanceRow("月末预存余额"_gbk, -s.owedAtEnd)
                                   : balanceRow("月末结欠"_gbk, s.owedAtEnd));
    return rows;
}

Text unpricedNote(const Statement& s) {
    if (!s.hasMoney || s.unpriced == 0) return {};
    return "本月有"_gbk + number(s.unpriced) + "笔送货未定价，未计入金额。"_gbk;
}

std::vector<Text> statementHeading(const Statement& s) {
    std::vector<Text> lines{"对账单"_gbk, "客户："_gbk + s.customer, "月份："_gbk + s.yearMonth};
    if (!s.discrepancyNote.empty()) lines.push_back(s.discrepancyNote);
    if (Text note = unpricedNote(s); !note.empty()) lines.push_back(std::move(note));
    if (const std::optional<ContainerMonth>& c = s.containers) {
        const Text& name = s.containerName.empty() ? defaultContainerName() : s.containerName;
        lines.push_back(name + "：月初在外 "_gbk + number(c->atStart) + "，本月送出 "_gbk + number(c->out) + "，收回 "_gbk +
                        number(c->back) + "，月末在外 "_gbk + number(c->atEnd) + "，押金 "_gbk +
                        yuanGroupedText(c->depositAtEnd));
    }
    if (const std::optional<TicketMonth>& t = s.tickets) {
        lines.push_back("水票：月初 "_gbk + number(t->atStart) + " 张，本月购买 "_gbk + number(t->bought) + " 张，使用 "_gbk +
                        number(t->used) + " 张，退票 "_gbk + number(t->refunded) + " 张，月末余 "_gbk + number(t->left) +
                        " 张"_gbk);
    }
    return lines;
}

std::string statementCsv(const Statement& s) {
    // Cells are GBK up to this point and are decoded before csvTextField sees them. Every line of
    // the file, headings included, goes through here.
    auto utf8 = [](const std::vector<Text>& cells) {
        CsvRecord record;
        // Names, dates and quantities come from files that may hold anything
        // (names typed before formulas were refused, hand edits): none of
        // them may run in the spreadsheet that opens the statement.
        for (const Text& cell : cells) record.push_back(csvTextField(decodeGbk(cell)));
        return csvLine(record) + "\r\n";
    };
    std::string csv(kUtf8Bom);
    for (const Text& line : statementHeading(s)) csv += utf8({line});
    csv += utf8(statementColumns(s));
    for (const StatementRow& row : statementRows(s)) csv += utf8(row);
    return csv;
}

}  // namespace songhuo
