/*
 * Reads dates such as 2024年5月7日 from GBK text, writes them back, and does the calendar arithmetic
 * on them. Both parsers work along one position in the text, which each small reader moves past
 * what it took, and they accept a text only when that position stops exactly at its end. The
 * arithmetic checks nothing itself: it relies on a month of 1 to 12, which the parsers ensure.
 */
#include "money/calendar.h"

#include <string>

namespace songhuo {
namespace {

// Reads 1..digits decimal digits at text[at], no sign; moves at past them.
std::optional<int> readNumber(const Text& text, std::size_t& at, std::size_t mostDigits) {
    // The callers ask for four digits at most, so the value cannot overflow an int. Further digits
    // stay unread and make the caller fail on the word it expects next: 20245年 stops before the 5.
    int value = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < mostDigits) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

bool takeWord(const Text& text, std::size_t& at, const Text& word) {
    if (text.compare(at, word.size(), word) != 0) return false;
    at += word.size();
    return true;
}

std::optional<YearMonth> readYearMonth(const Text& text, std::size_t& at) {
    static const Text kYear = "年"_gbk, kMonth = "月"_gbk;
    const std::size_t start = at;
    const std::optional<int> year = readNumber(text, at, 4);
    if (!year || at - start != 4 || !takeWord(text, at, kYear)) return std::nullopt;
    const std::optional<int> month = readNumber(text, at, 2);
    if (!month || *month < 1 || *month > 12 || !takeWord(text, at, kMonth)) return std::nullopt;
    if (*year < 1900) return std::nullopt;
    return YearMonth{*year, *month};
}

}  // namespace

std::optional<YearMonth> parseYearMonth(const Text& yearMonth) {
    std::size_t at = 0;
    std::optional<YearMonth> ym = readYearMonth(yearMonth, at);
    if (!ym || at != yearMonth.size()) return std::nullopt;
    return ym;
}

std::optional<Date> parseDate(const Text& date) {
    static const Text kDay = "日"_gbk;
    std::size_t at = 0;
    const std::optional<YearMonth> ym = readYearMonth(date, at);
    if (!ym) return std::nullopt;
    const std::optional<int> day = readNumber(date, at, 2);
    if (!day || !takeWord(date, at, kDay) || at != date.size()) return std::nullopt;
    // The day's range comes last because daysInMonth indexes its table by the month, which
    // readYearMonth has checked by now.
    if (*day < 1 || *day > daysInMonth(*ym)) return std::nullopt;
    return Date{ym->year, ym->month, *day};
}

Text yearMonthText(YearMonth ym) {
    return std::to_string(ym.year) + "年"_gbk + std::to_string(ym.month) + "月"_gbk;
}

Text dateText(Date d) { return yearMonthText(monthOf(d)) + std::to_string(d.day) + "日"_gbk; }

int daysInMonth(YearMonth ym) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (ym.year % 4 == 0 && ym.year % 100 != 0) || ym.year % 400 == 0;
    // 2024 and 2000 give 29 for February; 1900, divisible by 100 but not by 400, gives 28.
    return ym.month == 2 && leap ? 29 : kDays[ym.month - 1];
}

Date firstDay(YearMonth ym) { return {ym.year, ym.month, 1}; }
Date lastDay(YearMonth ym) { return {ym.year, ym.month, daysInMonth(ym)}; }
YearMonth monthOf(Date d) { return {d.year, d.month}; }
YearMonth previousMonth(YearMonth ym) { return ym.month == 1 ? YearMonth{ym.year - 1, 12} : YearMonth{ym.year, ym.month - 1}; }

long dayNumber(Date d) {
    // Days from civil (the proleptic Gregorian calendar).
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    // The year is counted from March, so a leap day falls at its end and shifts no later month.
    // For 2024年5月7日: era 5, yoe 24, doy (153 * 2 + 2) / 5 + 7 - 1 = 67, doe 8760 + 6 - 0 + 67 =
    // 8833, and 5 * 146097 + 8833 - 719468 = 19850.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date dateOf(const DateTime& t) { return {t.year, t.month, t.day}; }

}  // namespace songhuo
