// Calendar dates as the program writes them: 2024年5月7日, the date boxes'
// year-month (2024年5月) and day (7日) run together, as they name a day file
// and the delivery log's 日期. The accounts compare such dates: a price
// holds from its date on, a balance is owed at a date.
#pragma once

#include <compare>
#include <optional>

#include "forms/host.h"
#include "platform/text.h"

namespace songhuo {

struct Date {
    int year = 0, month = 0, day = 0;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// 2024年5月 as {2024, 5}: four digits, 年, one or two digits (a leading zero
// allowed), 月; nothing for any other text or a month outside 1..12.
struct YearMonth {
    int year = 0, month = 0;
    friend auto operator<=>(const YearMonth&, const YearMonth&) = default;
};
std::optional<YearMonth> parseYearMonth(const Text& yearMonth);
// 2024年5月7日 (GBK), a day that exists in its month; nothing otherwise.
std::optional<Date> parseDate(const Text& date);

Text yearMonthText(YearMonth ym);  // 2024年5月
Text dateText(Date d);             // 2024年5月7日

int daysInMonth(YearMonth ym);
Date firstDay(YearMonth ym);
Date lastDay(YearMonth ym);
YearMonth monthOf(Date d);
YearMonth previousMonth(YearMonth ym);
// Days from 1970年1月1日; the difference of two is the days between them.
long dayNumber(Date d);

Date dateOf(const DateTime& t);

}  // namespace songhuo
