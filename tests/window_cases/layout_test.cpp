// Every window of the program as the screen shows it, in both programs
// (and on Windows at 96, 120 and 144 DPI): no control lies over another,
// so that a click always lands on what it seems to, and every caption and
// every figure shown fits its control whole. The windows are found by
// clicking every button of the main window, so that a window added later is
// looked at too; on Windows with and without a PDF printer, whose buttons
// then say why they are greyed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "accounts/entry_forms.h"
#include "program/forms.h"
#include "support/files.h"
#include "support/worked_example.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::pathFromUtf8;
using testing::TempDir;
using Shown = WindowsUnderTest::ShownControl;

// The main window's places are the original form's, kept as they were:
// these of its controls have always overlapped by a few pixels (the large
// red labels, the day-total box, the hint after 客户名称：), none of them a
// control that takes a click from another.
bool overlapKeptFromTheForm(const Shown& a, const Shown& b) {
    if (a.window != MainWindow.caption) return false;
    static const std::set<std::pair<std::string, std::string>> kept = {
        {"标签1", "标签15"}, {"编辑框17", "标签19"}, {"标签19", "标签2"}, {"标签2", "标签17"}, {"标签6", "编辑框5"}};
    return kept.count({a.name, b.name}) != 0 || kept.count({b.name, a.name}) != 0;
}

bool within(const Shown& inner, const Shown& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string placeOf(const Shown& c) {
    return c.window + " " + c.name + " (" + std::to_string(c.left) + "," + std::to_string(c.top) + ")-(" +
           std::to_string(c.right) + "," + std::to_string(c.bottom) + ")";
}

void expectLaidOut(const std::vector<Shown>& shown) {
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        if (!a.text.empty()) {
            EXPECT_TRUE(a.textWidth <= a.roomWidth && a.textHeight <= a.roomHeight)
                << placeOf(a) << ": “" << a.text << "” takes " << a.textWidth << "×" << a.textHeight << ", has "
                << a.roomWidth << "×" << a.roomHeight;
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (a.window != b.window) continue;
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            if (apart || (a.holdsOthers && within(b, a)) || (b.holdsOthers && within(a, b))) continue;
            if (overlapKeptFromTheForm(a, b)) continue;
            ADD_FAILURE() << placeOf(a) << " and " << placeOf(b) << " lie over each other";
        }
    }
}

const Shown* find(const std::vector<Shown>& shown, std::string_view window, std::string_view name) {
    for (const Shown& c : shown) {
        if (c.window == window && c.name == name) return &c;
    }
    return nullptr;
}

class LayoutCase : public ::testing::Test {
protected:
    LayoutCase() {
        // The worked example's two deliveries to 东街饭店 at 3.50, a payment
        // ahead from 南山食堂, and a sheet to import.
        testing::writeWorkedExampleAccounts(dir.path());
        testing::writeBytes(sheet, "客户,期初欠款,单价\r\n北街面馆,120.00,3.50\r\n老王酒馆,50元,\r\n"_gbk);
        windows->setClock({2024, 5, 7, 17, 2, 11});
        windows->runtime().globals.vipIniPath = dir / "vip.ini";
        windows->show(MainWindow);
        windows->click(WindowId::Main, "编辑框15");
        windows->retype("2024年5月");
        windows->click(WindowId::Main, "编辑框16");
        windows->retype("7日");
    }

    TempDir dir, out;
    std::filesystem::path sheet = out / "sheet.csv";
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

TEST_F(LayoutCase, NoControlLiesOverAnotherAndEveryCaptionFitsInEveryWindow) {
    for (const bool pdf : {true, false}) {
        if (!windows->pretendPdfPrinter(pdf)) continue;
        SCOPED_TRACE(pdf ? "with a PDF printer" : "without a PDF printer");
        // A customer with a price and a quantity, so that 数量增加 records a
        // delivery whose note 送货单… then shows with its box
        // 显示单价和金额, and 对账单 shows the customer's money.
        windows->click(WindowId::Main, "编辑框1");
        windows->retype("东街饭店");
        windows->click(WindowId::Main, "编辑框13");
        windows->retype("5");
        expectLaidOut(windows->controlsShown());
        std::set<std::string> windowsSeen;
        for (const ControlForm& c : MainWindow.controls) {
            if (c.kind != ControlKind::Button) continue;
            SCOPED_TRACE(std::string(c.caption));
            windows->answerFileDialog(sheet);  // 导入… asks for its sheet first
            windows->clickAndLook(WindowId::Main, c.name, [&] {
                const std::vector<Shown> shown = windows->controlsShown();
                expectLaidOut(shown);
                for (const Shown& s : shown) windowsSeen.insert(s.window);
            });
        }
        // The windows the buttons open were there to be looked at.
        for (const char* title : {"收款", "单价", "导入客户、期初欠款和单价", "全部对账单"}) {
            EXPECT_EQ(windowsSeen.count(title), 1u) << title;
        }
        EXPECT_GE(windowsSeen.size(), 9u) << "the main window, four of the forms and the report windows, the note";
    }
}

// The widest figure an amount box takes (99,999,999.99) and a long name
// are shown whole: the owed label after a delivery in each of its words,
// and the payment window's line of what was recorded.
TEST_F(LayoutCase, TheLargestAmountAndALongNameAreShownWhole) {
    for (const char* owed : {"应收：99,999,999.99", "预存余额：99,999,999.99", "预存已用完，欠：99,999,999.99"}) {
        windows->host().setText(main_window::标签21, owed);
        const std::vector<Shown> shown = windows->controlsShown();
        const Shown* label = find(shown, MainWindow.caption, "标签21");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text, owed);
        EXPECT_LE(label->textWidth, label->roomWidth) << owed;
        EXPECT_LE(label->textHeight, label->roomHeight) << owed;
        expectLaidOut(shown);
    }
    windows->inModalWindow("按钮9", WindowId::Payment, [&] {
        const std::string line =
            "已记录：杭州市西湖区文三路东街饭店有限公司第一分店 期初欠款 99,999,999.99。预存已用完，欠：99,999,999.99";
        windows->host().setText(payment_window::编辑框6, line);
        const std::vector<Shown> shown = windows->controlsShown();
        const Shown* result = find(shown, PaymentWindow.caption, "编辑框6");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->text, line);
        EXPECT_LE(result->textWidth, result->roomWidth);
        EXPECT_LE(result->textHeight, result->roomHeight);
        expectLaidOut(shown);
    });
}

// The owed label with the largest figure, after a real delivery: 0.01 paid
// ahead, 125 delivered at 800,000.00. Saved beside $SONGHUO_PICTURES/owed
// by docs/window-pictures.sh.
TEST_F(LayoutCase, DISABLED_TheLargestOwedFigureShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    testing::writeBytes(dir / pathFromUtf8("账款/单价.ini"), "[2024年4月1日]\r\n西湖酒家=800000.00\r\n"_gbk);
    testing::writeBytes(dir / pathFromUtf8("账款/收款流水/2024年4月.csv"),
                        "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n"
                        "2024年4月10日,2024-04-10 10:00:00,西湖酒家,0.01,现金,\r\n");
    windows->click(WindowId::Main, "编辑框1");
    windows->retype("西湖酒家");
    windows->press(Key::Enter);
    windows->retype("125");
    windows->press(Key::Enter);
    const std::string owed = windows->shown(WindowId::Main, "标签21");
    ASSERT_TRUE(owed.starts_with("预存已用完，欠：99")) << owed;
    windows->savePicture(WindowId::Main, std::filesystem::path(pictures) / "owed");
}

}  // namespace
}  // namespace songhuo::window_cases
