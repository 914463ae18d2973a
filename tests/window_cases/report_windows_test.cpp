// The statement (对账单) and the receivables (应收款) windows through their
// real controls, in both programs: opened by the main window's buttons,
// looked up from their own boxes, refusing what they cannot look up, and
// saved through the system's save dialog. Drawing, printing and the PDF are
// each host's own and are tested there.
#include <gtest/gtest.h>

#include <set>

#include "accounts/operations.h"
#include "accounts/receivables_view.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/text.h"
#include "program/forms.h"
#include "statement/statement.h"
#include "support/files.h"
#include "support/unicode.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::fixture;
using testing::readBytes;
using testing::TempDir;
using Rows = std::vector<std::string>;
constexpr Report kStatement = Report::Statement, kReceivables = Report::Receivables;

class ReportWindowsTest : public ::testing::Test {
protected:
    ReportWindowsTest() {
        // The worked example: 10, then 05, to 东街饭店 under 2024年5月7日,
        // with its delivery log; today is 2024年6月1日.
        testing::copyFolder(fixture("ini/delivery-example/after"), dir.path());
        std::filesystem::create_directory(dir / "送货流水");
        std::filesystem::copy_file(fixture("delivery-log/worked-example.csv"), dir / "送货流水/2024年5月.csv");
        windows->setClock({2024, 6, 1, 9, 30, 0});
        windows->runtime().globals.vipIniPath = dir / "vip.ini";
        windows->show(MainWindow);
        fill("编辑框15", "2024年5月");
        fill("编辑框16", "7日");
    }

    void fill(std::string_view box, std::string_view text) {
        windows->click(WindowId::Main, box);
        windows->retype(text);
    }
    // 对账单 on the main window, with the customer in its box.
    void openStatement(std::string_view customer) {
        fill("编辑框1", customer);
        windows->click(WindowId::Main, "按钮6");
        ASSERT_TRUE(windows->reportWindow(kStatement)) << "the statement window did not open";
    }
    // The accounts' files beside the worked example: 东街饭店's price 3.60
    // from 2024年5月1日, and 50.00 in cash from it in May.
    void putAccounts() {
        std::filesystem::create_directories(dir / "账款/收款流水");
        std::filesystem::copy_file(fixture("accounts/单价.ini"), dir / "账款/单价.ini");
        std::filesystem::copy_file(fixture("accounts/收款流水-2024年5月.csv"), dir / "账款/收款流水/2024年5月.csv");
    }

    TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

TEST_F(ReportWindowsTest, TheStatementOpensFromItsButtonAndLooksUpWhatIsTypedInIt) {
    openStatement("东街饭店");
    EXPECT_EQ(windows->reportTitle(kStatement), "对账单 - 东街饭店 - 2024年5月");
    EXPECT_EQ(windows->reportShown(kStatement, "heading"), "对账单    客户：东街饭店    月份：2024年5月");
    EXPECT_EQ(windows->reportColumns(kStatement), (Rows{"日期", "录入时间", "数量", "日合计"}));
    EXPECT_EQ(windows->reportRows(kStatement), (Rows{"2024年5月7日|2024-03-05 09:30:00|10|",
                                                      "2024年5月7日|2024-03-05 09:30:00|05|15", "本月合计|||15",
                                                      "累计总数|||15"}));
    EXPECT_FALSE(windows->reportVisible(kStatement, "note"));
    for (const char* button : {"print", "saveCsv"}) EXPECT_TRUE(windows->reportEnabled(kStatement, button)) << button;
    // 送货单… waits for a row of a delivery.
    EXPECT_FALSE(windows->reportEnabled(kStatement, "deliveryNote"));
    windows->chooseReportRow(kStatement, 1);
    EXPECT_TRUE(windows->reportEnabled(kStatement, "deliveryNote"));
    windows->chooseReportRow(kStatement, 2);
    EXPECT_FALSE(windows->reportEnabled(kStatement, "deliveryNote")) << "本月合计 is no delivery";

    // The customer typed into the window itself and 查看: a month without a log.
    std::filesystem::remove(dir / "送货流水/2024年5月.csv");
    windows->typeInReport(kStatement, "customer", "东街饭店", false);
    windows->clickInReport(kStatement, "lookUp");
    EXPECT_EQ(windows->reportRows(kStatement), (Rows{"2024年5月7日|账本记录|5|5", "账本月合计中未逐日列出的部分|||10",
                                                      "本月合计|||15", "累计总数|||15"}));
    EXPECT_TRUE(windows->reportVisible(kStatement, "note"));
    EXPECT_TRUE(windows->reportShown(kStatement, "note").starts_with("注意：本月送货流水合计0，账本月合计15"))
        << windows->reportShown(kStatement, "note");

    // Opened again from the main window: the same window, with the texts it
    // was opened with.
    const void* first = windows->reportWindow(kStatement);
    openStatement("西湖酒家");
    EXPECT_EQ(windows->reportWindow(kStatement), first);
    EXPECT_EQ(windows->reportShown(kStatement, "customer"), "西湖酒家");
    EXPECT_EQ(windows->reportRows(kStatement), (Rows{"本月合计|||0", "累计总数|||0"}));
    EXPECT_TRUE(windows->seen().empty());
}

// The boxes are checked as the main window's are, by Enter in a box or by
// 查看; the statement shown before stays.
// 送货单… takes the delivery of the row chosen, and no other row; each
// delivery keeps the number it was given first.
TEST_F(ReportWindowsTest, TheStatementsDeliveryNoteButtonOpensTheNoteOfTheChosenDeliveryOnly) {
    openStatement("东街饭店");
    EXPECT_EQ(windows->reportShown(kStatement, "deliveryNote"), "送货单…");
    windows->chooseReportRow(kStatement, 2);  // 本月合计
    EXPECT_FALSE(windows->reportEnabled(kStatement, "deliveryNote"));
    windows->chooseReportRow(kStatement, 1);  // the delivery of 05
    ASSERT_TRUE(windows->reportEnabled(kStatement, "deliveryNote"));
    windows->clickInReport(kStatement, "deliveryNote");
    EXPECT_EQ(windows->deliveryNoteTitle(), "送货单 000001");
    EXPECT_EQ(readBytes(dir / "账款/送货单号.csv"),
              "\xEF\xBB\xBF单号,日期,录入时间,客户,数量,单价,金额,欠款,未定价笔数\r\n"
              "000001,2024年5月7日,2024-03-05 09:30:00,东街饭店,05,,,,0\r\n");

    windows->chooseReportRow(kStatement, 0);  // the delivery of 10
    windows->clickInReport(kStatement, "deliveryNote");
    EXPECT_EQ(windows->deliveryNoteTitle(), "送货单 000002");
    windows->chooseReportRow(kStatement, 1);
    windows->clickInReport(kStatement, "deliveryNote");
    EXPECT_EQ(windows->deliveryNoteTitle(), "送货单 000001");
    EXPECT_TRUE(windows->seen().empty());
}

TEST_F(ReportWindowsTest, BadBoxesAreRefusedWithTheMainWindowsMessagesAndTheStatementStays) {
    openStatement("东街饭店");
    const Rows shown = windows->reportRows(kStatement);
    const struct {
        const char* customer;
        const char* yearMonth;
        const char* message;
    } cases[] = {
        {"东/街", "2024年5月", "客户名称不能含有“/”或“\\”。"},
        {"", "2024年5月", "请先填写客户名称。"},
        {"东街饭店", "", "请先填写年月。"},
        {"vip", "2024年5月", "客户名称不能是“vip”（会员资料文件的名字）。"},
        {"2024年5月7日", "2024年5月", "客户名称不能是“年月日”形式的日期（当日记录文件的名字）。"},
        // The month goes into the name the save dialogs offer.
        {"东街饭店", "2024年/5月", "年月不能含有“/”或“\\”。"},
        {"东街饭店", ".2024年5月", "年月不能以“.”开头。"},
    };
    std::size_t seen = 0;
    for (const auto& c : cases) {
        windows->typeInReport(kStatement, "yearMonth", c.yearMonth, false);
        windows->typeInReport(kStatement, "customer", c.customer, true);
        ASSERT_EQ(windows->seen().size(), ++seen) << c.customer;
        EXPECT_EQ(windows->seen().back(), error(c.message)) << c.customer;
        EXPECT_EQ(windows->reportRows(kStatement), shown) << c.customer;
        EXPECT_EQ(windows->reportTitle(kStatement), "对账单 - 东街饭店 - 2024年5月");
    }
}

TEST_F(ReportWindowsTest, SavedAsCsvThroughItsButtonAndTheSaveDialogUnderTheNameOffered) {
    openStatement("东街饭店");
    // The suffix is added to a name typed without it.
    EXPECT_EQ(windows->saveThroughDialog(kStatement, "saveCsv", dir / "对账单"), "对账单-东街饭店-2024年5月.csv");
    EXPECT_EQ(readBytes(dir / "对账单.csv"), readBytes(fixture("statement/worked-example.csv")));
    EXPECT_TRUE(windows->seen().empty());
}

TEST_F(ReportWindowsTest, ACsvReplacesAFileWholeAndAFailedSaveSaysWhyAndLeavesNothing) {
    openStatement("东街饭店");
    TempDir out;
    const std::filesystem::path target = out / "对账单.csv";
    testing::writeBytes(target, std::string(100000, 'x'));  // longer than the statement
    EXPECT_TRUE(windows->saveReportCsv(kStatement, target));
    EXPECT_EQ(readBytes(target), readBytes(fixture("statement/worked-example.csv")));
    std::set<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, std::set{target.filename()}) << "nothing left beside it";

    EXPECT_FALSE(windows->saveReportCsv(kStatement, out / "无此文件夹/对账单.csv"));
    EXPECT_EQ(windows->seen(), std::vector{error("保存文件“对账单.csv”失败：无法在该文件夹中创建文件。")});
    EXPECT_FALSE(std::filesystem::exists(out / "无此文件夹"));
}

// However long the customer (the longest a delivery takes, 228 bytes) and
// the month typed, the name offered fits a file name: 255 bytes of UTF-8,
// 255 UTF-16 units on Windows; saved under it, the file is there. A name
// no file system takes fails, saying so under 错误, and leaves nothing.
TEST_F(ReportWindowsTest, TheNameOfferedFitsAFileNameAndASaveThatFailsSaysSo) {
    openStatement("东街饭店");
    std::string customer, month = "2024年5月";
    for (int i = 0; i < 76; ++i) customer += "饭";
    for (int i = 0; i < 40; ++i) month += "月";
    windows->typeInReport(kStatement, "yearMonth", month, false);
    windows->typeInReport(kStatement, "customer", customer, true);
    ASSERT_EQ(windows->reportTitle(kStatement), "对账单 - " + customer + " - " + month);
    TempDir out;
    const std::string offered = windows->saveThroughDialog(kStatement, "saveCsv", out / "短");
    EXPECT_TRUE(offered.starts_with("对账单-" + customer + "-2024年5月")) << offered;
    EXPECT_TRUE(offered.ends_with(".csv")) << offered;
    EXPECT_LE(offered.size(), 255u) << offered;
    EXPECT_LE(testing::utf16(offered, false).size() / 2, 255u) << offered;
    EXPECT_EQ(windows->saveThroughDialog(kStatement, "saveCsv", out / offered), offered);
    const std::string csv = readBytes(out / "短.csv");
    EXPECT_EQ(readBytes(out / offered), csv);
    EXPECT_TRUE(windows->seen().empty());

    const std::string tooLong = std::string(260, 'x') + ".csv";
    EXPECT_FALSE(windows->saveReportCsv(kStatement, out / tooLong));
    ASSERT_EQ(windows->seen().size(), 1u);
    EXPECT_EQ(windows->seen()[0].title, "错误");
    EXPECT_TRUE(windows->seen()[0].text.starts_with("保存文件“" + tooLong + "”失败：")) << windows->seen()[0].text;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "nothing left of the failed save";
}

TEST_F(ReportWindowsTest, TheStatementWithMoneyItsRowsItsCsvAndBackToQuantitiesWithoutAccounts) {
    putAccounts();
    openStatement("东街饭店");
    const Rows columns = windows->reportColumns(kStatement);
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(columns[1], "录入时间");
    EXPECT_EQ(columns[6], "日金额");
    EXPECT_EQ(columns[7], "收款");
    const Rows rows = windows->reportRows(kStatement);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "2024年5月7日|2024-03-05 09:30:00|10|3.60|36.00|||");
    EXPECT_EQ(rows[1], "2024年5月7日|2024-03-05 09:30:00|05|3.60|18.00|15|54.00|");
    EXPECT_EQ(rows.back(), "月末结欠||||||4.00|");
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "2024年5月20日|现金||||||50.00") != rows.end());

    const std::filesystem::path csv = dir / "对账单.csv";
    ASSERT_TRUE(windows->saveReportCsv(kStatement, csv));
    EXPECT_EQ(readBytes(csv), statementCsv(loadStatement(windows->runtime(), "东街饭店"_gbk, "2024年5月"_gbk)));
    EXPECT_NE(readBytes(csv).find("月末结欠,,,,,,4.00,\r\n"), std::string::npos);

    // Back to the four columns of quantities once the accounts are gone.
    std::filesystem::remove_all(dir / "账款");
    windows->typeInReport(kStatement, "customer", "东街饭店", true);
    EXPECT_EQ(windows->reportColumns(kStatement).size(), 4u);
    EXPECT_EQ(windows->reportRows(kStatement).back(), "累计总数|||15");
}

TEST_F(ReportWindowsTest, TheReceivablesOpenAtTodayLookUpTheDateTypedAndRefuseADateThatIsNone) {
    putAccounts();
    windows->click(WindowId::Main, "按钮11");
    ASSERT_TRUE(windows->reportWindow(kReceivables));
    EXPECT_EQ(windows->reportShown(kReceivables, "date"), "2024年6月1日");
    EXPECT_EQ(windows->reportTitle(kReceivables), "应收款 - 2024年6月1日");

    windows->typeInReport(kReceivables, "date", "2024年5月31日", true);
    EXPECT_EQ(windows->reportTitle(kReceivables), "应收款 - 2024年5月31日");
    EXPECT_EQ(windows->reportShown(kReceivables, "heading"), "应收款    日期：2024年5月31日");
    // The correction of a payment never made is owed from its own date.
    const Rows shown{"酒家,北店|10.00|10.00|||||2024年5月21日|10|", "东街饭店|4.00|4.00|||||2024年5月20日|11|",
                     "合计|14.00|14.00|0.00|0.00|0.00|0.00|||"};
    EXPECT_EQ(windows->reportRows(kReceivables), shown);

    // By 查看 and by Enter: "错误", and the receivables shown stay.
    windows->typeInReport(kReceivables, "date", "2024年2月30日", false);
    windows->clickInReport(kReceivables, "lookUp");
    windows->typeInReport(kReceivables, "date", "2024年13月1日", true);
    const SeenMessage notADate = error("日期应写成“2024年5月7日”的样子，并且是日历上有的一天。");
    EXPECT_EQ(windows->seen(), (std::vector{notADate, notADate}));
    EXPECT_EQ(windows->reportRows(kReceivables), shown);
    EXPECT_EQ(windows->reportTitle(kReceivables), "应收款 - 2024年5月31日");

    EXPECT_EQ(windows->saveThroughDialog(kReceivables, "saveCsv", dir / "应收款"), "应收款-2024年5月31日.csv");
    EXPECT_EQ(readBytes(dir / "应收款.csv"), receivablesCsv(loadReceivables(windows->runtime(), {2024, 5, 31})));
}

}  // namespace
}  // namespace songhuo::window_cases
