/*
 * Turns a month's files into one number per day, the day totals from the day files and a
 * customer's sums from the delivery log. Both results take their length from daysInMonth, so they
 * line up day for day.
 */
#include "statement/month_chart.h"

#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "platform/numbers.h"
#include "statement/statement.h"

namespace songhuo {

int daysInMonth(const Text& yearMonth) {
    static const Text kYear = "年"_gbk, kMonth = "月"_gbk;
    const std::size_t y = yearMonth.find(kYear);
    if (y == Text::npos || y == 0 || !yearMonth.ends_with(kMonth)) return 31;
    const Text month = yearMonth.substr(y + kYear.size(), yearMonth.size() - y - kYear.size() - kMonth.size());
    const std::int64_t year = wholeNumber(yearMonth.substr(0, y));
    const std::int64_t m = wholeNumber(month);
    // Both numbers must write back to exactly the text they came from. A month typed as 02月 reads
    // as 2, writes back as 2, and so counts as no month.
    if (numberToText(m) != month || numberToText(year) != yearMonth.substr(0, y)) return 31;
    switch (m) {
        case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        default: return 31;
    }
}

std::vector<std::int64_t> monthDayTotals(StagedFiles& files, const Path& folder, const Text& yearMonth) {
    std::vector<std::int64_t> totals(static_cast<std::size_t>(daysInMonth(yearMonth)));
    for (std::size_t d = 1; d <= totals.size(); ++d) {
        const Text day = numberToText(static_cast<std::int64_t>(d)) + "日"_gbk;
        totals[d - 1] = wholeNumber(files.readIniItem(dayFilePath(folder, yearMonth, day), dayTotalSection(), totalKey()));
    }
    return totals;
}

std::vector<std::int64_t> customerDailySums(StagedFiles& files, const Path& folder, const Text& customer,
                                            const Text& yearMonth) {
    std::vector<std::int64_t> sums(static_cast<std::size_t>(daysInMonth(yearMonth)));
    for (const LoggedDelivery& d : readDeliveryLog(files, folder, yearMonth, customer)) {
        const int day = dayOfMonth(d.date, yearMonth);
        // dayOfMonth gives 0 for a date outside the month's days and accepts up to 31 whatever the
        // month, so 2月30日 would index past a 29-day vector without the size test.
        if (day == 0 || static_cast<std::size_t>(day) > sums.size()) continue;
        sums[static_cast<std::size_t>(day) - 1] += toInteger(d.quantity);
    }
    return sums;
}

}  // namespace songhuo
