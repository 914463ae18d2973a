// The statement and the month chart as the operator reaches them: the two
// buttons of MainWindow open their windows, and the windows read their
// figures through these, each in one read of the folder under its lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text.h"
#include "statement/statement.h"

namespace songhuo {

class Runtime;

// Opens the statement of the customer in the customer box (when it is empty,
// the customer last shown in the customer-name display, so that the
// statement follows right on a delivery) for the month of the year-month box.
void openStatement(Runtime& rt);
// Opens the chart of the month of the year-month box, with the bars of the
// customer chosen as for the statement, where there is one.
void openMonthChart(Runtime& rt);

// Why a customer or a month cannot be looked up, as a message titled 错误;
// nothing where it can.
std::optional<Text> customerProblem(const Text& customer);
std::optional<Text> monthProblem(const Text& yearMonth);

// The boxes of the statement or chart window (UTF-8) as the customer and the
// month to look up, or the message that says why they cannot be. The chart
// needs no customer: an empty one there means every customer only.
struct LookUp {
    Text customer;
    Text yearMonth;
};
std::variant<LookUp, Text> lookUpTexts(std::string_view customerUtf8, std::string_view yearMonthUtf8,
                                       bool customerRequired);

struct MonthChart {
    std::vector<std::int64_t> dayTotals;     // all customers, from the day files
    std::vector<std::int64_t> customerSums;  // the customer's, from the log; empty without one
};
MonthChart loadMonthChart(Runtime& rt, const Text& yearMonth, const Text& customer);

}  // namespace songhuo
