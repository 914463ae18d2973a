// The statement and month-chart windows of the Windows program: opened, or
// brought to the front with these texts, by the host's showStatement and
// showMonthChart. Not modal: the operator works on. One of each.
#pragma once

#include <string_view>

#include <windows.h>

#include "forms/host.h"

namespace songhuo {

class Runtime;

void showStatementWindow(Runtime& runtime, std::string_view customerUtf8, std::string_view yearMonthUtf8);
void showMonthChartWindow(Runtime& runtime, std::string_view yearMonthUtf8, std::string_view customerUtf8);
// The receivables window (应收款), by the host's showReceivables.
void showReceivablesWindow(Runtime& runtime, std::string_view dateUtf8, ReportList list = ReportList::Receivables);

// Tab, Shift+Tab and Enter among the controls of an open statement, chart
// or receivables window: true where msg was one of theirs and has been handled, so that
// the message loop neither translates nor dispatches it.
bool handleReportWindowKeys(MSG& msg);

}  // namespace songhuo
