// 全部对账单… on the real windows of both programs: a month of two
// customers, one who owes and one who paid ahead, saved as one PDF and as
// a PDF each, each customer's page read back with its own rows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "month_end/month_statements_window.h"
#include "platform/text.h"
#include "program/forms.h"
#include "support/files.h"
#include "support/worked_example.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::pathFromUtf8;
using testing::TempDir;

class MonthStatementsCase : public ::testing::Test {
protected:
    MonthStatementsCase() {
        // The worked example's two deliveries to 东街饭店 at 3.50, and
        // 南山食堂 paying 100.00 ahead in April.
        testing::writeWorkedExampleAccounts(dir.path());
        windows->setClock({2024, 6, 1, 9, 0, 0});
        windows->show(MainWindow);
        windows->click(WindowId::Main, "编辑框15");
        windows->retype("2024年5月");
    }

    // The window from the main window's 全部对账单…, a button clicked there.
    void inWindow(std::string_view button) {
        windows->inModalWindow("按钮14", WindowId::MonthStatements, [&] {
            month = windows->shown(WindowId::MonthStatements, "编辑框1");
            windows->click(WindowId::MonthStatements, button);
            bar = windows->shown(WindowId::MonthStatements, "进度条1");
            result = windows->shown(WindowId::MonthStatements, "标签2");
            reason = windows->shown(WindowId::MonthStatements, "标签3");
        });
    }
    // What every page of these customers must say, and must not.
    static void expectPageOf(const std::string& page, const std::string& customer) {
        EXPECT_NE(page.find("城东送水站"), std::string::npos) << page;
        EXPECT_NE(page.find("客户：" + customer), std::string::npos) << page;
        EXPECT_NE(page.find("第1页/共1页"), std::string::npos) << page;
        if (customer == "东街饭店") {
            for (const char* cell : {"2024年5月7日", "10", "05", "3.50", "35.00", "17.50", "52.50", "月末结欠"}) {
                EXPECT_NE(page.find(cell), std::string::npos) << cell << "\n" << page;
            }
            EXPECT_EQ(page.find("南山食堂"), std::string::npos) << page;
        } else {
            for (const char* cell : {"上月预存余额", "月末预存余额", "100.00"}) {
                EXPECT_NE(page.find(cell), std::string::npos) << cell << "\n" << page;
            }
            EXPECT_EQ(page.find("东街饭店"), std::string::npos) << page;
        }
    }

    TempDir dir, out;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
    std::string month, bar, result, reason;
};

TEST_F(MonthStatementsCase, OnePdfOfTheMonthAndAPdfPerCustomerEachPageWithItsOwnRows) {
    const std::filesystem::path one = out / pathFromUtf8("五月.pdf");
    windows->answerFileDialog(one);
    inWindow("按钮2");
    EXPECT_EQ(month, "2024年5月");
    EXPECT_FALSE(windows->windowShown(WindowId::MonthStatements));
    if (!windows->savesPdf()) {
        // Windows without its PDF printer: the button greyed out from the
        // start, the reason beside it; a click asks for no file and writes
        // nothing.
        EXPECT_EQ(windows->seen(), std::vector<SeenMessage>{});
        EXPECT_EQ(result, "");
        EXPECT_EQ(bar, "0/0");
        EXPECT_EQ(reason, "本机没有PDF打印机，不能保存为PDF。");
        EXPECT_FALSE(std::filesystem::exists(one));
        return;
    }
    EXPECT_EQ(reason, "");
    EXPECT_EQ(windows->seen(), std::vector<SeenMessage>{});
    EXPECT_EQ(result, "已保存 2 户，2 页：五月.pdf。");
    EXPECT_EQ(bar, "2/2");
    if (const auto pages = windows->pdfPages(one)) {
        ASSERT_EQ(pages->size(), 2u);
        expectPageOf((*pages)[0], "东街饭店");  // the customer list's order: dong, nan
        expectPageOf((*pages)[1], "南山食堂");
    }

    windows->answerFolderDialog(out.path());
    inWindow("按钮3");
    const std::u8string folder = out.path().u8string();
    EXPECT_EQ(result, "已保存 2 个PDF文件，2 页：" + std::string(folder.begin(), folder.end()) + "。");
    for (const char* customer : {"东街饭店", "南山食堂"}) {
        const std::filesystem::path pdf = out / pathFromUtf8(std::string(customer) + "-2024年5月.pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf)) << customer;
        if (const auto pages = windows->pdfPages(pdf)) {
            ASSERT_EQ(pages->size(), 1u);
            expectPageOf((*pages)[0], customer);
        }
    }
}

// A month box whose text is no month of the calendar is refused, titled
// 错误 as the other month boxes' refusals are, and nothing is made. The bar
// stays empty, 0 of 0 in both programs, as it opened.
TEST_F(MonthStatementsCase, ATextThatIsNoMonthIsRefused) {
    windows->inModalWindow("按钮14", WindowId::MonthStatements, [&] {
        bar = windows->shown(WindowId::MonthStatements, "进度条1");
        windows->click(WindowId::MonthStatements, "编辑框1");
        windows->retype("名]字");
        windows->click(WindowId::MonthStatements, "按钮1");
        windows->click(WindowId::MonthStatements, "编辑框1");
        windows->retype("2024年13月1日");
        windows->click(WindowId::MonthStatements, "按钮1");
        result = windows->shown(WindowId::MonthStatements, "标签2");
        EXPECT_EQ(windows->shown(WindowId::MonthStatements, "进度条1"), "0/0");
        // A month without business: given up, the bar empty again.
        windows->click(WindowId::MonthStatements, "编辑框1");
        windows->retype("2023年1月");
        windows->click(WindowId::MonthStatements, "按钮1");
        EXPECT_EQ(windows->shown(WindowId::MonthStatements, "进度条1"), "0/0");
    });
    const SeenMessage refused{"年月不是日历上的月份，请写成 2024年5月 这样。", "错误"};
    const SeenMessage none{"2023年1月没有要对账的客户：没有送货、收款，也没有欠款或预存余额。", "提示"};
    EXPECT_EQ(windows->seen(), (std::vector<SeenMessage>{refused, refused, none}));
    EXPECT_EQ(result, "");
    EXPECT_EQ(bar, "0/0");
}

// The window while it works and once it is done, for the README's
// pictures: the bar and the line as the work sets them on a month of
// 2,000 customers. Saved beside $SONGHUO_PICTURES/month-statements and
// month-statements-done by docs/window-pictures.sh.
TEST_F(MonthStatementsCase, DISABLED_TheProgressAndTheResultShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    Host& host = windows->host();
    windows->pretendPdfPrinter(true);  // as on a system that saves PDF
    windows->show(MonthStatementsWindow);
    onMonthStatementsCreated(windows->runtime());
    host.setText(month_statements_window::标签2, "正在保存：1240/2013 页");
    host.setProgress(month_statements_window::进度条1, 1240, 2013);
    windows->savePicture(WindowId::MonthStatements, std::filesystem::path(pictures) / "month-statements");
    host.setText(month_statements_window::标签2, "已保存 2000 个PDF文件，2013 页：/home/shop/对账单/2024年5月。");
    host.setProgress(month_statements_window::进度条1, 2013, 2013);
    windows->savePicture(WindowId::MonthStatements, std::filesystem::path(pictures) / "month-statements-done");
}

}  // namespace
}  // namespace songhuo::window_cases
