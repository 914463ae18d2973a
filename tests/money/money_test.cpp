// Yuan texts and calendar dates as the accounts read and write them.
#include "money/calendar.h"
#include "money/money.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

TEST(MoneyTest, ReadsYuanAsWholeFen) {
    // Amounts are whole fen, 100 to the yuan, so "3.5" is 350. Blanks around the number are
    // allowed, blanks inside it are not. Commas must part full groups of three: "1,234.00" passes,
    // "1234,567" does not. The largest amount, 99999999.99, already exceeds 32 bits as fen.
    const std::pair<const char*, std::optional<Fen>> cases[] = {
        {"3.50", 350},      {"3.5", 350},       {"3", 300},          {"0.01", 1},        {"-50", -5000},
        {"-2.50", -250},    {" 12.30 ", 1230},  {"1,234.00", 123400}, {"0", 0},          {"-0", 0},
        {"99999999.99", 9999999999},
        {"", std::nullopt}, {"-", std::nullopt}, {".5", std::nullopt}, {"3.", std::nullopt},
        {"3.505", std::nullopt}, {"1e3", std::nullopt}, {"--1", std::nullopt}, {"+3", std::nullopt},
        {"3,50", std::nullopt}, {",350", std::nullopt}, {"1234,567", std::nullopt}, {"1,2345", std::nullopt},
        {"12,345,678.9", 1234567890}, {"3 50", std::nullopt},
        {"100000000", std::nullopt}, {"-100000000.00", std::nullopt}, {"１２", std::nullopt},
    };
    for (const auto& [text, fen] : cases) EXPECT_EQ(parseYuan(text), fen) << text;
}

TEST(MoneyTest, WritesTwoDecimalsAndGroupsThousandsInReports) {
    EXPECT_EQ(yuanText(5250), "52.50");
    EXPECT_EQ(yuanText(-250), "-2.50");
    // Below one yuan the zeros are filled in: 5 fen is "0.05".
    EXPECT_EQ(yuanText(5), "0.05");
    EXPECT_EQ(yuanText(0), "0.00");
    EXPECT_EQ(yuanGroupedText(123456789), "1,234,567.89");
    EXPECT_EQ(yuanGroupedText(-100000), "-1,000.00");
    EXPECT_EQ(yuanGroupedText(99999), "999.99");
    // The largest quantity times the largest price is exact and prints whole.
    EXPECT_EQ(yuanGroupedText(std::int64_t{2147483647} * (kMostPrice - 1)), "2,147,483,625,525,163.53");
    // Whatever is written must read back as the same amount, with or without commas. -1 tests a
    // sign before zero yuan, and -9999999999 is the lowest amount the reader accepts.
    for (const Fen fen : {Fen{0}, Fen{1}, Fen{-1}, Fen{350}, Fen{123456}, Fen{-9999999999}}) {
        EXPECT_EQ(parseYuan(yuanText(fen)), fen);
        EXPECT_EQ(parseYuan(yuanGroupedText(fen)), fen);
    }
}

TEST(CalendarTest, ReadsTheProgramsDatesAndOnlyDaysThatExist) {
    // Leap years follow the Gregorian rule: 2000 divides by 400 and has a 29 February, 1900
    // divides only by 100 and has none. Zeros before month and day are optional, but the year
    // needs four digits and a trailing blank is refused.
    const std::pair<const char*, std::optional<Date>> cases[] = {
        {"2024年5月7日", Date{2024, 5, 7}},   {"2024年05月07日", Date{2024, 5, 7}},
        {"2024年2月29日", Date{2024, 2, 29}}, {"2000年2月29日", Date{2000, 2, 29}},
        {"2023年2月29日", std::nullopt},      {"1900年2月29日", std::nullopt},
        {"2024年4月31日", std::nullopt},      {"2024年13月1日", std::nullopt},
        {"2024年5月0日", std::nullopt},       {"2024年5月7", std::nullopt},
        {"24年5月7日", std::nullopt},         {"2024年5月7日 ", std::nullopt},
        {"五月七日", std::nullopt},           {"", std::nullopt},
    };
    // The reader takes GBK, so the UTF-8 case texts are converted first.
    for (const auto& [text, date] : cases) EXPECT_EQ(parseDate(encodeGbk(text).value()), date) << text;
    EXPECT_EQ(parseYearMonth("2024年5月"_gbk), (YearMonth{2024, 5}));
    EXPECT_EQ(parseYearMonth("2024年5月7日"_gbk), std::nullopt);
    EXPECT_EQ(dateText({2024, 5, 7}), "2024年5月7日"_gbk);
    // January steps back into December of the year before.
    EXPECT_EQ(yearMonthText(previousMonth({2024, 1})), "2023年12月"_gbk);
    // February 2024 is a leap month, hence 29 days between the two firsts.
    EXPECT_EQ(dayNumber({2024, 3, 1}) - dayNumber({2024, 2, 1}), 29);
    EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
}

}  // namespace
}  // namespace songhuo
