// What the report windows do, written once for every host: the look-up of
// their boxes, the report they then show, and the statement's 送货单… for
// the row chosen. A host reads its boxes, calls these and draws what comes
// back; a box at fault gets its "错误" message here, and the report shown
// before stays as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/account_book.h"
#include "statement/month_chart_view.h"
#include "statement/statement.h"
#include "statement/statement_view.h"

namespace songhuo {

class Runtime;

// A report as the report window takes it: the table, the CSV its 保存为CSV…
// writes, and the name its save dialogs offer, without a suffix.
struct ShownReport {
    ReportView view;
    std::string csv;
    std::string fileStem;
};

// The statement window's boxes (UTF-8), checked as the main window's are.
std::optional<Statement> lookUpStatement(Runtime& rt, std::string_view customerUtf8, std::string_view yearMonthUtf8);
ShownReport statementReport(const Statement& s);
// 送货单… with the row chosen in the statement's table: the delivery note of
// that delivery, or what the operator is told where the row is none.
void deliveryNoteOfRow(Runtime& rt, const Statement& s, std::optional<std::size_t> row);

// The receivables window's date box.
std::optional<Receivables> lookUpReceivables(Runtime& rt, std::string_view dateUtf8);
ShownReport receivablesReport(const Receivables& r);

// The chart window's boxes: the customer may be left empty.
std::optional<MonthChartView> lookUpMonthChart(Runtime& rt, std::string_view customerUtf8,
                                               std::string_view yearMonthUtf8);

}  // namespace songhuo
