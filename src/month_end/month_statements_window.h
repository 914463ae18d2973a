// 全部对账单…: the window that makes every customer's statement of a month
// at once, as one print job, one PDF, or one PDF or one picture per
// customer into a folder, with a progress bar while it works and, at the
// end, how many customers and pages it made.
#pragma once

#include "forms/form.h"

namespace songhuo {

class Runtime;

extern const WindowForm MonthStatementsWindow;

// From the main window's 全部对账单…: the window, modal, at the month of the
// main window's year-month box.
void openMonthStatements(Runtime& rt);

void onMonthStatementsCreated(Runtime& rt);
void printMonthStatements(Runtime& rt);
void saveMonthStatementsPdf(Runtime& rt);
void saveEachCustomersPdf(Runtime& rt);
void saveEachCustomersPicture(Runtime& rt);
void closeMonthStatements(Runtime& rt);

}  // namespace songhuo
