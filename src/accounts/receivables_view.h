// The receivables (应收款) as their window shows, prints and saves them, for
// every host alike: what every customer owes at a date, largest first, with
// the total. The table's texts are made here once, in GBK for the CSV and
// in UTF-8 for the hosts (statement/statement_view.h's ReportView), so that
// a host only draws them.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "accounts/account_book.h"
#include "statement/statement_view.h"

namespace songhuo {

class Runtime;

// The window's fixed texts; its buttons are the statement window's.
namespace receivables_captions {
inline constexpr std::string_view kWindowTitle = "应收款";
inline constexpr std::string_view kDate = "日期：";
inline constexpr std::string_view kPrintDialogTitle = "打印应收款";
inline constexpr std::string_view kSaveDialogTitle = "保存应收款";
// The buttons that choose what the window lists, right of 查看.
inline constexpr std::string_view kListReceivables = "应收款";
inline constexpr std::string_view kListContainers = "桶账";
inline constexpr std::string_view kListTickets = "水票";
}  // namespace receivables_captions

// The table, GBK: 客户, 应收金额, what is owed by age (30天内, 31–60天,
// 61–90天, 90天以上: they add up to 应收金额), 预存余额 (a balance in the
// customer's favour: its 应收金额 is 0.00), 最后收款日, 距今天数, 未计价送货;
// a row per customer (an age or a balance of nothing empty; no payment yet:
// the date and the days empty; nothing unpriced: the last empty), then 合计,
// which keeps what is owed and what is held in credit apart. Where any
// customer has containers, two more columns, 在外桶数 and 押金 (the deposit
// held); where any has tickets, 水票余; each row's empty where it has none.
std::vector<Text> receivablesColumns(const Receivables& r);
std::vector<std::vector<Text>> receivablesRows(const Receivables& r);
// 应收款, 日期：2024年5月7日, and where deliveries have no price, how many.
std::vector<Text> receivablesHeading(const Receivables& r);

ReportView receivablesView(const Receivables& r);

// The heading lines, one field each, then the table: UTF-8 with a
// byte-order mark, every cell written so that no spreadsheet runs it as a
// formula (csvTextField), as the statement's.
std::string receivablesCsv(const Receivables& r);

// The name the save dialog offers: 应收款-2024年5月7日.csv.
std::string receivablesFileName(const Receivables& r, std::string_view suffix);

// The date box's text as a date, or the "错误" message for it.
std::variant<Date, Text> receivablesDate(std::string_view dateUtf8);

// Reads the files under the operation's lock.
Receivables loadReceivables(Runtime& rt, Date date);

}  // namespace songhuo
