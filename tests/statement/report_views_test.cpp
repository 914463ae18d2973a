// The statement and the chart as every host draws them: the texts in
// Unicode, the chart's bars, colours and value axis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statement/month_chart_view.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

// A month whose log and ledger disagree: one day from the log, one from the
// ledger, and a part of the total that no day shows.
Statement disagreeingMonth() {
    // The figures are tied together: the two listed days and the unlisted part make up the month
    // total, 15 + 7 + 3 = 25. Changing one of them means changing the others and the rows expected
    // further down.
    Statement s;
    s.customer = "东街饭店"_gbk;
    s.yearMonth = "2024年5月"_gbk;
    // The quantity is kept as written, so "05" stands beside its numeric amount 5; the rows show
    // the text, while the day's sum adds the amounts, 10 + 5 = 15.
    s.days.push_back({.date = "2024年5月7日"_gbk,
                      .deliveries = {{.time = "09:30:00", .quantity = "10", .amount = 10, .unitPrice = {}, .money = {}},
                                     {.time = "11:00:00", .quantity = "05", .amount = 5, .unitPrice = {}, .money = {}}},
                      .sum = 15});
    // A day from the ledger has one delivery and no time. The view fills that cell with 账本记录
    // instead of leaving it blank.
    s.days.push_back({.date = "2024年5月9日"_gbk, .fromLedger = true,
                      .deliveries = {{.time = {}, .quantity = "7", .amount = 7, .unitPrice = {}, .money = {}}}, .sum = 7});
    s.unlisted = 3;
    s.monthTotal = 25;
    s.runningTotal = "40";
    s.discrepancyNote = "注意：两者不一致"_gbk;
    return s;
}

// The fixture's Chinese texts are GBK, and the expected ones are plain literals, so each
// comparison also checks that the view converted the text.
TEST(StatementViewTest, TheRowsHeadingAndNoteInUnicode) {
    const StatementView view = statementView(disagreeingMonth());
    EXPECT_EQ(view.windowTitle, "对账单 - 东街饭店 - 2024年5月");
    EXPECT_EQ(view.headingLine, "对账单    客户：东街饭店    月份：2024年5月");
    EXPECT_EQ(view.headingLines,
              (std::vector<std::string>{"对账单", "客户：东街饭店", "月份：2024年5月", "注意：两者不一致"}));
    EXPECT_EQ(view.note, "注意：两者不一致");
    EXPECT_EQ(view.columns, (std::vector<std::string>{"日期", "录入时间", "数量", "日合计"}));
    // Matched to the columns by position: the two text columns stay left, the two figure columns
    // go right.
    EXPECT_EQ(view.rightAligned, (std::vector<bool>{false, false, true, true}));
    // A day's sum appears only on its last delivery: the 10 has an empty last cell and the 05
    // carries 15. The closing rows use just the first and last cells, but keep all four so that
    // the columns line up.
    EXPECT_EQ(view.rows, (std::vector<std::vector<std::string>>{
                             {"2024年5月7日", "09:30:00", "10", ""},
                             {"2024年5月7日", "11:00:00", "05", "15"},
                             {"2024年5月9日", "账本记录", "7", "7"},
                             {"账本月合计中未逐日列出的部分", "", "", "3"},
                             {"本月合计", "", "", "25"},
                             {"累计总数", "", "", "40"},
                         }));

    // Without a note the heading shrinks from four lines to three; no empty line is left in its
    // place.
    Statement agreeing = disagreeingMonth();
    agreeing.discrepancyNote.clear();
    const StatementView plain = statementView(agreeing);
    EXPECT_EQ(plain.note, "");
    EXPECT_EQ(plain.headingLines.size(), 3u);
}

TEST(StatementViewTest, TheOfferedFileNameAndWhyASaveFailed) {
    // The suffix is passed without its dot, which the function adds.
    EXPECT_EQ(statementFileName(disagreeingMonth(), "csv"), "对账单-东街饭店-2024年5月.csv");
    const struct {
        SaveFailure why;
        const char* message;
    } cases[] = {
        {SaveFailure::NoPermission, "保存文件“a.csv”失败：没有读写权限。"},
        {SaveFailure::CannotCreate, "保存文件“a.csv”失败：无法在该文件夹中创建文件。"},
        {SaveFailure::WriteFailed, "保存文件“a.csv”失败：写入失败，磁盘可能已满。"},
        {SaveFailure::Other, "保存文件“a.csv”失败：系统错误。"},
    };
    for (const auto& c : cases) EXPECT_EQ(saveFailedMessage("a.csv", c.why), c.message);
}

// Only an ending of the whole name counts, in either letter case. A folder called a.csv, or the
// longer ending .csvx, does not, and a different ending such as .txt is kept with .csv put after
// it.
TEST(StatementViewTest, TheSuffixIsAddedWhereTheNameLacksIt) {
    const struct {
        const char* path;
        const char* saved;
    } cases[] = {
        {"/home/a/对账单", "/home/a/对账单.csv"},
        {"/home/a/对账单.csv", "/home/a/对账单.csv"},
        {"C:\\a\\对账单.CSV", "C:\\a\\对账单.CSV"},
        {"/home/a/对账单.txt", "/home/a/对账单.txt.csv"},
        {"/home/a.csv/对账单", "/home/a.csv/对账单.csv"},
        {"C:\\a.csv\\b", "C:\\a.csv\\b.csv"},
        {"/home/a/对账单.csvx", "/home/a/对账单.csvx.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(withSuffix(c.path, "csv"), c.saved) << c.path;
}

// The step grows with the range, and both ends move outwards to a multiple of it: 0 to 7 takes
// steps of 2 and ends at 8, while -2 to 15 takes steps of 5 and starts at -5.
TEST(ValueScaleTest, RoundStepsFromZeroPastTheHighestBar) {
    const struct {
        double low, high;
        std::vector<double> ticks;
    } cases[] = {
        {0, 40, {0, 10, 20, 30, 40}},
        {0, 0, {0, 1}},  // an empty month still has an axis
        {0, 3, {0, 1, 2, 3}},  // whole steps: no tick between two quantities
        {0, 7, {0, 2, 4, 6, 8}},
        {0, 15, {0, 5, 10, 15}},
        {-2, 15, {-5, 0, 5, 10, 15}},
        {-30, -4, {-30, -20, -10, 0}},  // zero stays on the axis
        {0, 2147483662, {0, 1e9, 2e9, 3e9}},
    };
    for (const auto& c : cases) {
        const ValueScale scale = valueScale(c.low, c.high);
        EXPECT_EQ(scale.ticks, c.ticks) << c.low << ".." << c.high;
        // The axis must begin and end exactly on a tick, so its ends are compared with the first
        // and last expected ones.
        EXPECT_EQ(scale.low, c.ticks.front());
        EXPECT_EQ(scale.high, c.ticks.back());
    }
    // Large labels are written out in full digits, never in exponent form, though the ticks are
    // doubles.
    EXPECT_EQ(valueScale(0, 2147483662).labels,
              (std::vector<std::string>{"0", "1000000000", "2000000000", "3000000000"}));
    EXPECT_EQ(valueScale(-2, 15).labels, (std::vector<std::string>{"-5", "0", "5", "10", "15"}));
}

TEST(ValueScaleTest, AnyFigureAFileCanHoldGetsAFewWholeTicks) {
    // The largest 64-bit integer has no exact double and rounds up to 2^63; the smallest, -2^63,
    // is exact.
    const double big = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    const double small = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    // The first pair spans about 1.8e19, more than a signed 64-bit integer can hold, so the range
    // has to be worked out in floating point. The other two put zero at one end.
    for (const auto& [low, high] : {std::pair{small, big}, std::pair{0.0, big}, std::pair{small, 0.0}}) {
        const ValueScale scale = valueScale(low, high);
        // The exact ticks are left open here; what must hold is that the axis encloses both
        // figures, so that no bar runs past it.
        EXPECT_LE(scale.low, low);
        EXPECT_GE(scale.high, high);
        // Two ticks are the least that give the axis a length; the upper bound keeps the labels
        // few even at this size.
        EXPECT_GE(scale.ticks.size(), 2u);
        EXPECT_LE(scale.ticks.size(), 11u);
        for (const double t : scale.ticks) EXPECT_EQ(t, std::floor(t));
    }
}

TEST(MonthChartViewTest, TheBarsTheirNamesAndColoursAndTheAxes) {
    // One entry for each day of February 2024, all zero at first. Index 0 is day 1, so index 6
    // below is day 7.
    MonthChart figures{std::vector<std::int64_t>(29), std::vector<std::int64_t>(29)};
    figures.dayTotals[0] = 40;
    figures.dayTotals[6] = 15;
    figures.customerSums[6] = 15;
    const MonthChartView view = monthChartView(figures, "2024年2月"_gbk, "东街饭店"_gbk);
    EXPECT_EQ(view.windowTitle, "统计图 - 2024年2月");
    EXPECT_EQ(view.title, "2024年2月 每日送货数量");
    EXPECT_EQ(view.dayAxisTitle, "日");
    EXPECT_EQ(view.valueAxisTitle, "数量");
    // Stops the test here on a wrong size, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(view.dayLabels.size(), 29u);
    EXPECT_EQ(view.dayLabels.front(), "1");
    EXPECT_EQ(view.dayLabels.back(), "29");
    // The order matters as well as the count: all customers first, then the chosen one, each with
    // its own colour.
    ASSERT_EQ(view.bars.size(), 2u);
    EXPECT_EQ(view.bars[0].name, "全部客户");
    EXPECT_EQ(view.bars[0].colour, 0x209fdfu);
    EXPECT_EQ(view.bars[0].values, figures.dayTotals);
    EXPECT_EQ(view.bars[1].name, "东街饭店");
    EXPECT_EQ(view.bars[1].colour, 0x99ca53u);
    EXPECT_EQ(view.bars[1].values, figures.customerSums);
    EXPECT_EQ(view.scale.ticks, (std::vector<double>{0, 10, 20, 30, 40}));

    // Without a customer: every customer's bars only. The customer's
    // negative day sets the scale below zero.
    figures.customerSums[8] = -2;
    // An empty name alone drops the second set of bars, even though customerSums still holds
    // figures.
    EXPECT_EQ(monthChartView(figures, "2024年2月"_gbk, {}).bars.size(), 1u);
    // The highest bar, 40, keeps the step at 10, so -2 pulls the axis down a whole step to -10.
    EXPECT_EQ(monthChartView(figures, "2024年2月"_gbk, "东街饭店"_gbk).scale.low, -10);
}

}  // namespace
}  // namespace songhuo
