// Statements of a customer's month, from the delivery log and the ledger.
#include "statement/statement.h"

#include <gtest/gtest.h>

#include <numeric>

#include "delivery/delivery_test.h"
#include "platform/numbers.h"
#include "statement/operations.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// Adds to the delivery fixture a short way to build a statement and a way to write a log directly,
// so that log and ledger can be made to disagree.
class StatementTest : public DeliveryTest {
protected:
    Statement statementOf(const std::string& customer, const std::string& yearMonth = "2024年5月") {
        // Files are staged anew for each statement, so a call reads what earlier steps of the test
        // left in the folder.
        StagedFiles files = rt.stageFiles();
        return buildStatement(files, dir.path(), encodeGbk(customer).value(), encodeGbk(yearMonth).value());
    }
    // A log of the month as written by hand: {date, customer, quantity} lines.
    void putLog(const std::vector<std::array<std::string, 3>>& lines) {
        // A test that made no delivery may not have the log's folder yet.
        fs::create_directories(dir / u8"送货流水");
        writeBytes(dir / logPath("2024年5月"), newLog(lines));
    }
};

// The rows as text, one string per row, cells joined by "|".
std::vector<std::string> rowsOf(const Statement& s) {
    std::vector<std::string> rows;
    for (const StatementRow& row : statementRows(s)) {
        std::string line;
        // Empty cells still get their separator, so a total row reads 本月合计|||19 and a value in the
        // wrong column shows up.
        for (std::size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "|" : "") + decodeGbk(row[i]);
        rows.push_back(line);
    }
    return rows;
}

// Whatever the files say, the figures listed add up to the printed total.
void expectFiguresAddUp(const Statement& s) {
    // Starts from the part that no day shows, since the month total includes it.
    std::int64_t listed = s.unlisted;
    for (const StatementDay& day : s.days) {
        std::int64_t sum = 0;
        for (const StatementDelivery& d : day.deliveries) sum += d.amount;
        EXPECT_EQ(sum, day.sum) << decodeGbk(day.date);
        listed += day.sum;
    }
    EXPECT_EQ(listed, s.monthTotal);
}

TEST_F(StatementTest, TheWorkedExampleListsBothDeliveriesOfTheDay) {
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");

    const Statement s = statementOf("东街饭店");
    // The size is checked with ASSERT before the entries are indexed.
    ASSERT_EQ(s.days.size(), 1u);
    EXPECT_EQ(s.days[0].date, "2024年5月7日"_gbk);
    EXPECT_FALSE(s.days[0].fromLedger);
    ASSERT_EQ(s.days[0].deliveries.size(), 2u);
    EXPECT_EQ(s.days[0].deliveries[0].quantity, "10");
    EXPECT_EQ(s.days[0].deliveries[1].quantity, "05");
    // The time comes from the host's clock and the date from the form, which is why March stands
    // beside a day in May.
    EXPECT_EQ(s.days[0].deliveries[1].time, "2024-03-05 09:30:00");
    EXPECT_EQ(s.days[0].sum, 15);
    EXPECT_EQ(s.monthTotal, 15);
    EXPECT_EQ(s.unlisted, 0);
    EXPECT_EQ(s.runningTotal, "15");
    EXPECT_TRUE(s.discrepancyNote.empty());
    // Compared byte for byte, so encoding and line ends count too.
    EXPECT_EQ(statementCsv(s), readBytes(fixture("statement/worked-example.csv")));
}

// A past month's 累计总数 is the running total as it stood at the month's
// end: the deliveries of later months are not in it, those before are.
TEST_F(StatementTest, APastMonthsRunningTotalIsTheTotalAtItsEnd) {
    setDate("2024年11月", "30日");
    deliver("东街饭店", "4");
    setDate("2024年12月", "31日");
    deliver("东街饭店", "10");
    setDate("2025年1月", "3日");
    deliver("东街饭店", "25");
    setDate("2025年2月", "1日");
    deliver("东街饭店", "7");
    for (const auto& [month, total] : {std::pair{"2024年11月", "4"}, {"2024年12月", "14"}, {"2025年1月", "39"},
                                       {"2025年2月", "46"}, {"2025年3月", "46"}, {"2024年10月", "0"}}) {
        EXPECT_EQ(decodeGbk(statementOf("东街饭店", month).runningTotal), total) << month;
    }
    // A month typed by hand has no place among the months: the ledger's total.
    EXPECT_EQ(decodeGbk(statementOf("东街饭店", "去年").runningTotal), "46");
}

TEST_F(StatementTest, AMonthBeforeTheLogExistedFallsBackToTheLedgersDayEntries) {
    put(kExample);  // the worked example's ledger, recorded without a log

    const Statement s = statementOf("东街饭店");
    ASSERT_EQ(s.days.size(), 1u);
    EXPECT_TRUE(s.days[0].fromLedger);
    EXPECT_EQ(s.days[0].sum, 5) << "the last quantity of the day, all the ledger keeps of it";
    // The ledger's month total is 15, but its day entry holds only the last quantity, 05. The
    // remaining 15 - 5 = 10 can be given to no delivery.
    EXPECT_EQ(s.unlisted, 10);
    EXPECT_EQ(s.monthTotal, 15);
    EXPECT_FALSE(s.discrepancyNote.empty());
    expectFiguresAddUp(s);
    EXPECT_EQ(statementCsv(s), readBytes(fixture("statement/before-the-log.csv")));
}

// One way in which the ledger and the log can differ, with the rows the statement must then show.
struct Disagreement {
    const char* name;
    std::string ledgerMonth;  // the month section's lines and the month total
    std::string monthTotal;
    // Lines for 东街饭店 only: the test adds another customer's line itself.
    std::vector<std::array<std::string, 3>> log;
    // In the form rowsOf gives, with the totals at the end.
    std::vector<std::string> rows;
};

// GoogleTest finds this by its name and prints the case's description in place of the raw bytes of
// the struct.
void PrintTo(const Disagreement& c, std::ostream* os) { *os << c.name; }

class StatementDisagreement : public StatementTest, public ::testing::WithParamInterface<Disagreement> {};

// The ledger decides which days count and what they total, and the log only supplies detail. In
// the first case the 7th's last log line, 05, agrees with the ledger's 5, so its lines are listed:
// 4 + 10 + 5 = 19. In the third the log says 10 and the ledger 8, so the ledger's figure is shown:
// 8 + 3 = 11. In the fifth the days give 1 + 2 + 7 = 10 of 20, leaving 10 unlisted.
const Disagreement kDisagreements[] = {
    {"the log began in the middle of the month: earlier days from the ledger, later ones from the log",
     "2024年5月6日=4\r\n2024年5月7日=5\r\n", "19",
     {{"2024年5月7日", "东街饭店", "10"}, {"2024年5月7日", "东街饭店", "05"}},
     {"2024年5月6日|账本记录|4|4", "2024年5月7日|2024-03-05 09:30:00|10|", "2024年5月7日|2024-03-05 09:30:00|05|15",
      "本月合计|||19", "累计总数|||99"}},
    {"a month total edited by hand: every day from the log, the difference on its own line",
     "2024年5月7日=10\r\n", "12", {{"2024年5月7日", "东街饭店", "10"}},
     {"2024年5月7日|2024-03-05 09:30:00|10|10", "账本月合计中未逐日列出的部分|||2", "本月合计|||12",
      "累计总数|||99"}},
    {"a day entry edited by hand: that day from the ledger",
     "2024年5月7日=8\r\n2024年5月8日=3\r\n", "11", {{"2024年5月7日", "东街饭店", "10"}, {"2024年5月8日", "东街饭店", "3"}},
     {"2024年5月7日|账本记录|8|8", "2024年5月8日|2024-03-05 09:30:00|3|3", "本月合计|||11", "累计总数|||99"}},
    {"a day only the log knows is not in the books",
     "2024年5月7日=10\r\n", "10", {{"2024年5月7日", "东街饭店", "10"}, {"2024年5月9日", "东街饭店", "6"}},
     {"2024年5月7日|2024-03-05 09:30:00|10|10", "本月合计|||10", "累计总数|||99"}},
    {"days ordered by their day of the month, a hand-typed one last",
     "2024年5月12日=2\r\n2024年5月3日=1\r\n2024年5月第五日=7\r\n", "20", {},
     {"2024年5月3日|账本记录|1|1", "2024年5月12日|账本记录|2|2", "2024年5月第五日|账本记录|7|7",
      "账本月合计中未逐日列出的部分|||10", "本月合计|||20", "累计总数|||99"}},
    {"a month the ledger holds no figure of: nothing is in the books, whatever the log says",
     "", "", {{"2024年5月7日", "东街饭店", "10"}},
     {"本月合计|||0", "累计总数|||99"}},
};

TEST_P(StatementDisagreement, SaysSoAndListsFiguresThatAddUpToTheLedgersTotal) {
    const Disagreement& c = GetParam();
    // The running total is 99 in each case and matches no month, which shows that it is copied
    // from the ledger and not worked out.
    put({{"东街饭店.ini", "[总明细]\r\n总=99\r\n[月明细]\r\n2024年5月=" + c.monthTotal +
                              "\r\n[////////2024年5月////////]\r\n" + c.ledgerMonth}});
    std::vector<std::array<std::string, 3>> log = c.log;
    log.push_back({"2024年5月7日", "西湖酒家", "50"});  // another customer's line counts for nothing here
    putLog(log);

    const Statement s = statementOf("东街饭店");
    EXPECT_EQ(rowsOf(s), c.rows);
    // Every case needs the note, even where the listed figures add up without an unlisted part.
    EXPECT_FALSE(s.discrepancyNote.empty());
    expectFiguresAddUp(s);
}

INSTANTIATE_TEST_SUITE_P(Statement, StatementDisagreement, ::testing::ValuesIn(kDisagreements));

TEST_F(StatementTest, OnlyTheCustomersLinesOfThatMonthCount) {
    deliver("东街饭店", "10");
    deliver("西湖酒家", "7");
    setDate("2024年6月", "1日");
    deliver("东街饭店", "4");

    EXPECT_EQ(rowsOf(statementOf("东街饭店")),
              (std::vector<std::string>{"2024年5月7日|2024-03-05 09:30:00|10|10", "本月合计|||10", "累计总数|||10"}));
    EXPECT_EQ(rowsOf(statementOf("东街饭店", "2024年7月")),
              (std::vector<std::string>{"本月合计|||0", "累计总数|||14"}));
    EXPECT_EQ(rowsOf(statementOf("无此客户")), (std::vector<std::string>{"本月合计|||0", "累计总数|||0"}));
}

// A ledger named before such names were refused, and a log edited by hand:
// queried and stated as before; only a new delivery is refused, so that the
// log gets no formula. The statement's CSV writes any cell a spreadsheet
// would run as text, and its figures as numbers.
TEST_F(StatementTest, ALedgerNamedLikeAFormulaIsStillQueriedAndStatedAndItsCsvRunsNothing) {
    const std::string ledger = "[总明细]\r\n总=6\r\n[月明细]\r\n2024年5月=6\r\n[////////2024年5月////////]\r\n"
                               "2024年5月7日=10\r\n2024年5月8日=-4\r\n";
    put({{"+1+1.ini", ledger}});
    fs::create_directories(dir / "送货流水");
    writeBytes(dir / logPath("2024年5月"), newLog({{"2024年5月7日", "+1+1", "10"}}) + "2024年5月8日,=NOW(),+1+1,-4\r\n");
    const Files before = folder();

    host.type(m::编辑框1, "+1+1");
    host.click(m::按钮5);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(shown(m::编辑框5), ledger);
    host.click(m::按钮6);
    EXPECT_EQ(host.statements, (std::vector<MemoryHost::Opened>{{"+1+1", "2024年5月"}}));

    const Statement s = statementOf("+1+1");
    EXPECT_EQ(rowsOf(s), (std::vector<std::string>{"2024年5月7日|2024-03-05 09:30:00|10|10", "2024年5月8日|=NOW()|-4|-4",
                                                    "本月合计|||6", "累计总数|||6"}));
    EXPECT_EQ(statementCsv(s), "\xEF\xBB\xBF对账单\r\n客户：+1+1\r\n月份：2024年5月\r\n日期,录入时间,数量,日合计\r\n"
                               "2024年5月7日,2024-03-05 09:30:00,10,10\r\n2024年5月8日,'=NOW(),-4,-4\r\n"
                               "本月合计,,,6\r\n累计总数,,,6\r\n");

    deliver("+1+1", "5");
    EXPECT_EQ(host.messages, std::vector{error("客户名称以“+”开头时只能是数字（否则电子表格会把它当作公式）。")});
    EXPECT_EQ(folder(), before);
}

TEST(StatementNumbersTest, StoredFiguresAndDayTexts) {
    // Reading skips leading spaces, accepts a sign and leading zeros, and stops at the first
    // character that is no digit: " -030x" gives -30. No digits give 0, and a figure too large for
    // 64 bits is held at the maximum.
    EXPECT_EQ(wholeNumber("2147483662"), 2147483662);
    EXPECT_EQ(wholeNumber(" -030x"), -30);
    EXPECT_EQ(wholeNumber(""), 0);
    EXPECT_EQ(wholeNumber("99999999999999999999"), std::numeric_limits<std::int64_t>::max());

    const Text may = "2024年5月"_gbk;
    EXPECT_EQ(dayOfMonth("2024年5月7日"_gbk, may), 7);
    EXPECT_EQ(dayOfMonth("2024年5月31日"_gbk, may), 31);
    // Zero means that the text is no day of this month. The day must be written without a leading
    // zero, lie within range and end in 日, and the month must match.
    for (const char* other : {"2024年5月07日", "2024年5月32日", "2024年5月日", "2024年6月7日", "2024年5月7", "7日"}) {
        EXPECT_EQ(dayOfMonth(encodeGbk(other).value(), may), 0) << other;
    }
}

// The two buttons take the customer box, or the customer last shown, and
// the month of the year-month box.
TEST_F(StatementTest, TheButtonsOpenTheWindowsForTheCustomerAndMonthShown) {
    host.type(m::编辑框1, "东街饭店");
    host.click(m::按钮6);
    host.click(m::按钮7);
    // With the customer box empty, the buttons fall back to the customer in 编辑框2.
    host.type(m::编辑框1, "");
    host.setText(m::编辑框2, "西湖酒家");
    host.click(m::按钮6);
    host.click(m::按钮7);
    EXPECT_TRUE(host.messages.empty());
    // Each window opened twice: first for the typed customer, then for the one last shown.
    EXPECT_EQ(host.statements, (std::vector<MemoryHost::Opened>{{"东街饭店", "2024年5月"}, {"西湖酒家", "2024年5月"}}));
    EXPECT_EQ(host.charts, (std::vector<MemoryHost::Opened>{{"东街饭店", "2024年5月"}, {"西湖酒家", "2024年5月"}}));
}

TEST_F(StatementTest, TheButtonsRefuseWhatCannotBeLookedUp) {
    const struct {
        const char *customer, *yearMonth;
        ControlId button;
        const char* message;  // empty: opens
    } cases[] = {
        {"", "2024年5月", m::按钮6, "请先填写客户名称。"},
        {"东街/饭店", "2024年5月", m::按钮6, "客户名称不能含有“/”或“\\”。"},
        // The main window's rule for a customer: no ledger can be named so.
        {"vip", "2024年5月", m::按钮6, "客户名称不能是“vip”（会员资料文件的名字）。"},
        {"2024年5月7日", "2024年5月", m::按钮6, "客户名称不能是“年月日”形式的日期（当日记录文件的名字）。"},
        {"东街饭店", "", m::按钮6, "请先填写年月。"},
        {"东街饭店", "sub/", m::按钮6, "年月不能含有“/”或“\\”。"},
        {"东街饭店", "sub/", m::按钮7, "年月不能含有“/”或“\\”。"},
        {"东街饭店", "2024年5月😀", m::按钮7, "年月含有不能保存的字符（如生僻字或表情符号）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so the comparison below also proves that one click gives exactly
        // one message.
        host.messages.clear();
        host.type(m::编辑框1, c.customer);
        host.type(m::编辑框15, c.yearMonth);
        host.click(c.button);
        EXPECT_EQ(host.messages, std::vector{error(c.message)});
    }
    // Checked once after the loop: no refused click opened a window.
    EXPECT_TRUE(host.statements.empty());
    EXPECT_TRUE(host.charts.empty());
    EXPECT_TRUE(folderUntouched());

    // The chart shows every customer anyway: without a customer it opens.
    host.type(m::编辑框1, "");
    // The last case left a month that cannot be saved in this box, so a valid one is typed before
    // the click.
    host.type(m::编辑框15, "2024年5月");
    host.click(m::按钮7);
    EXPECT_EQ(host.charts, (std::vector<MemoryHost::Opened>{{"", "2024年5月"}}));
}

}  // namespace
}  // namespace songhuo
