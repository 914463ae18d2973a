// The 收款… and 单价… windows through their real controls, in both programs:
// opened by the main window's buttons, worked by typing and Enter, the
// worked example from its price to what the customer owes after a payment.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::TempDir;

class AccountsWindowsTest : public ::testing::Test {
protected:
    AccountsWindowsTest() {
        windows->setClock({2024, 5, 7, 17, 2, 11});  // the day of the worked example
        windows->runtime().globals.vipIniPath = dir / "vip.ini";
        windows->show(MainWindow);
        windows->click(WindowId::Main, "编辑框15");
        windows->type("2024年5月");
        windows->click(WindowId::Main, "编辑框16");
        windows->type("7日");
    }

    void deliver(std::string_view customer, std::string_view quantity) {
        windows->click(WindowId::Main, "编辑框1");
        windows->retype(customer);
        windows->press(Key::Enter);
        windows->retype(quantity);
        windows->press(Key::Enter);
    }
    std::string shown(WindowId window, std::string_view control) const { return windows->shown(window, control); }
    std::string focused(WindowId window) const { return windows->focusedName(window); }

    TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

TEST_F(AccountsWindowsTest, TheWorkedExampleFromItsPriceToWhatIsOwedAfterAPaymentInCash) {
    constexpr WindowId kPrice = WindowId::Price, kPayment = WindowId::Payment;
    windows->inModalWindow("按钮10", kPrice, [&] {
        EXPECT_EQ(focused(kPrice), "编辑框1");
        EXPECT_EQ(shown(kPrice, "编辑框2"), "2024年5月1日");
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("3.50");
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kPrice, "编辑框7"), "已保存：东街饭店的单价自2024年5月1日起为 3.50。");
    });
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    EXPECT_EQ(shown(WindowId::Main, "标签21"), "应收：52.50");

    windows->inModalWindow("按钮9", kPayment, [&] {
        EXPECT_EQ(focused(kPayment), "编辑框1");
        windows->type("东街饭店");
        windows->press(Key::Enter);
        EXPECT_EQ(focused(kPayment), "编辑框2");
        EXPECT_EQ(shown(kPayment, "编辑框2"), "2024年5月7日");
        windows->press(Key::Enter);
        windows->type("50.00");
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kPayment, "编辑框4"), "现金");
        windows->press(Key::Enter);
        EXPECT_EQ(focused(kPayment), "编辑框5");
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kPayment, "编辑框6"), "已记录：东街饭店 现金 50.00。应收：2.50");
        EXPECT_EQ(shown(kPayment, "编辑框3"), "");
        EXPECT_EQ(focused(kPayment), "编辑框1");
    });
    EXPECT_TRUE(windows->seen().empty());
    EXPECT_EQ(testing::readBytes(dir / u8"账款" / u8"收款流水" / u8"2024年5月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n2024年5月7日,2024-05-07 17:02:11,东街饭店,50.00,现金,\r\n");
    deliver("东街饭店", "1");
    EXPECT_EQ(shown(WindowId::Main, "标签21"), "应收：6.00");
}

// A refusal names its box and keeps the operator there; a way of paying is
// chosen from the list under its box with the arrow key and Enter.
TEST_F(AccountsWindowsTest, ARefusalNamesTheBoxAndAWayIsChosenFromTheListUnderItsBox) {
    constexpr WindowId kPayment = WindowId::Payment;
    deliver("东街饭店", "10");
    windows->inModalWindow("按钮9", kPayment, [&] {
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("50.001");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        EXPECT_EQ(focused(kPayment), "编辑框3");
        windows->retype("50");
        windows->press(Key::Enter);
        windows->retype("微");
        EXPECT_EQ(windows->choicesShown(kPayment, "编辑框4"), std::vector<std::string>{"微信"});
        windows->press(Key::Down);
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kPayment, "编辑框4"), "微信");
        EXPECT_EQ(focused(kPayment), "编辑框5");
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kPayment, "编辑框6"),
                  "已记录：东街饭店 微信 50.00。应收：-50.00（另有没有单价的送货 1 笔未计入）");
    });
    EXPECT_EQ(windows->seen(), std::vector{error("金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。")});
}

}  // namespace
}  // namespace songhuo::window_cases
