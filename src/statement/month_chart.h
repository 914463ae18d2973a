// The figures of the month chart: the day totals of all customers, from the
// day files, and one customer's daily sums, from the delivery log.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

// The days of the month a year-month text names (2024年2月: 29); 31 where
// the text names no month, so that every day file of it can still be found.
int daysInMonth(const Text& yearMonth);

// Element d - 1 for day d: the 总 of section 当日 of the day file
// <year-month><d>日.ini, 0 where there is none. Only day files named as the
// program names them (7日, not 07日) are found.
std::vector<std::int64_t> monthDayTotals(StagedFiles& files, const Path& folder, const Text& yearMonth);

// Element d - 1 for day d: the customer's logged quantities of day d added
// up, as the ledger adds them.
std::vector<std::int64_t> customerDailySums(StagedFiles& files, const Path& folder, const Text& customer,
                                            const Text& yearMonth);

}  // namespace songhuo
