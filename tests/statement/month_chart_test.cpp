// The figures of the month chart.
#include "statement/month_chart.h"

#include <gtest/gtest.h>

#include "delivery/delivery_test.h"
#include "statement/operations.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

using MonthChartTest = DeliveryTest;

TEST_F(MonthChartTest, DayTotalsOfAllCustomersComeFromTheDayFiles) {
    // Day 1 has a total without details, and day 31 has a total unequal to its details: the chart
    // takes 总 as it stands.
    put({{"2024年5月1日.ini", "[当日]\r\n总=3\r\n"},
         {"2024年5月7日.ini", kExampleDay},
         {"2024年5月31日.ini", "[当日]\r\n总=2147483662\r\n[明细]\r\n东街饭店=1\r\n"},
         {"2024年5月07日.ini", "[当日]\r\n总=100\r\n"},   // not a name the program gives a day file
         {"2024年6月2日.ini", "[当日]\r\n总=100\r\n"}});  // another month

    const MonthChart chart = loadMonthChart(rt, "2024年5月"_gbk, {});
    // Index 0 is day 1. Days without a file stay zero.
    std::vector<std::int64_t> expected(31);
    expected[0] = 3;
    expected[6] = 15;
    // Above 2147483647, so a 32-bit total would overflow.
    expected[30] = 2147483662;
    EXPECT_EQ(chart.dayTotals, expected);
    // No customer was given, so this is empty rather than 31 zeros.
    EXPECT_TRUE(chart.customerSums.empty());
}

TEST_F(MonthChartTest, ACustomersDailySumsComeFromTheLog) {
    deliver("东街饭店", "10");
    // Read as the number 5, which makes the day's sum 10 + 05 = 15.
    deliver("东街饭店", "05");
    deliver("西湖酒家", "7");
    setDate("2024年5月", "9日");
    deliver("东街饭店", "-2");

    const MonthChart chart = loadMonthChart(rt, "2024年5月"_gbk, "东街饭店"_gbk);
    std::vector<std::int64_t> sums(31);
    sums[6] = 15;
    // A return is kept as a negative sum, not cut off at zero.
    sums[8] = -2;
    EXPECT_EQ(chart.customerSums, sums);
    // 10 + 5 + 7 = 22.
    EXPECT_EQ(chart.dayTotals[6], 22) << "every customer's";
}

// Century years are leap years only when divisible by 400, hence 28 days for 1900 and 29 for 2000.
// Text that names no month gives 31, and so does 05月 with its leading zero.
TEST(MonthLengthTest, TheDaysOfTheMonthTheTextNames) {
    const struct {
        const char* yearMonth;
        int days;
    } cases[] = {
        {"2024年2月", 29}, {"2023年2月", 28}, {"1900年2月", 28}, {"2000年2月", 29}, {"2024年4月", 30},
        {"2024年12月", 31}, {"2024年13月", 31}, {"2024年05月", 31}, {"五月", 31}, {"", 31},
    };
    for (const auto& c : cases) EXPECT_EQ(daysInMonth(encodeGbk(c.yearMonth).value()), c.days) << c.yearMonth;
}

}  // namespace
}  // namespace songhuo
