// The statement and month-chart windows of the Windows program: opened, or
// brought to the front with these texts, by the host's showStatement and
// showMonthChart. Not modal: the operator works on.
#pragma once

#include <string_view>

namespace songhuo {

class Runtime;

void showStatementWindow(Runtime& runtime, std::string_view customerUtf8, std::string_view yearMonthUtf8);
void showMonthChartWindow(Runtime& runtime, std::string_view yearMonthUtf8, std::string_view customerUtf8);

}  // namespace songhuo
