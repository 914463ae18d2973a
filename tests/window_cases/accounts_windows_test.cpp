// The 收款… and 单价… windows through their real controls, in both programs:
// opened by the main window's buttons, worked by typing and Enter, the
// worked example from its price to what the customer owes after a payment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"
#include "window_cases/worked_example_day.h"

namespace songhuo::window_cases {
namespace {

using AccountsWindowsTest = WorkedExampleDayCase;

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
                  "已记录：东街饭店 微信 50.00。预存余额：50.00（另有没有单价的送货 1 笔未计入）");
    });
    EXPECT_EQ(windows->seen(), std::vector{error("金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。")});
}

// A customer that pays ahead: its balance reads as such after the payment
// and after each delivery against it, until a delivery uses it up.
TEST_F(AccountsWindowsTest, ACustomerPayingAheadSeesItsBalanceUntilADeliveryUsesItUp) {
    constexpr WindowId kPayment = WindowId::Payment;
    priceFromTheFirst("东街饭店", "3.50");
    windows->inModalWindow("按钮9", kPayment, [&] {
        windows->type("东街饭店");
        for (int box = 0; box < 2; ++box) windows->press(Key::Enter);
        windows->type("100.00");
        for (int box = 0; box < 3; ++box) windows->press(Key::Enter);
        EXPECT_EQ(shown(kPayment, "编辑框6"), "已记录：东街饭店 现金 100.00。预存余额：100.00");
    });
    // A balance is no warning; a debt is red, as the label always showed it.
    const struct {
        const char* quantity;
        const char* label;
        Rgb color;
    } deliveries[] = {
        {"10", "预存余额：65.00", kBlack},
        {"18", "预存余额：2.00", kBlack},
        {"2", "预存已用完，欠：5.00", kRed},
        {"1", "应收：8.50", kRed},
        {"-10", "预存余额：26.50", kBlack},
    };
    for (const auto& d : deliveries) {
        deliver("东街饭店", d.quantity);
        EXPECT_EQ(shown(WindowId::Main, "标签21"), d.label) << d.quantity;
        EXPECT_EQ(windows->shownColor(WindowId::Main, "标签21"), d.color) << d.quantity;
    }
}

// The label of a customer in credit, for the README's pictures: 100.00
// paid ahead, then 10 at 3.50. Saved beside $SONGHUO_PICTURES/credit by
// docs/window-pictures.sh.
TEST_F(AccountsWindowsTest, DISABLED_TheLabelOfACustomerInCreditShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    priceFromTheFirst("东街饭店", "3.50");
    windows->inModalWindow("按钮9", WindowId::Payment, [&] {
        windows->type("东街饭店");
        for (int box = 0; box < 2; ++box) windows->press(Key::Enter);
        windows->type("100.00");
        for (int box = 0; box < 3; ++box) windows->press(Key::Enter);
    });
    deliver("东街饭店", "10");
    ASSERT_EQ(shown(WindowId::Main, "标签21"), "预存余额：65.00");
    windows->savePicture(WindowId::Main, std::filesystem::path(pictures) / "credit");
}

// The receivables through their window: what is owed by age, and a balance
// paid ahead in a column of its own, after those who owe.
TEST_F(AccountsWindowsTest, TheReceivablesShowWhatIsOwedByAgeAndTheBalancesPaidAhead) {
    priceFromTheFirst("", "2.00", "2024年1月1日");
    for (const auto& [month, day, quantity] : {std::tuple{"2024年1月", "10日", "10"}, std::tuple{"2024年3月", "20日", "5"},
                                                std::tuple{"2024年5月", "7日", "3"}}) {
        windows->click(WindowId::Main, "编辑框15");
        windows->retype(month);
        windows->click(WindowId::Main, "编辑框16");
        windows->retype(day);
        deliver("南门超市", quantity);
    }
    deliver("东街饭店", "10");
    windows->inModalWindow("按钮9", WindowId::Payment, [&] {
        for (const auto& [customer, amount] : {std::pair{"南门超市", "25"}, std::pair{"东街饭店", "100"}}) {
            windows->retype(customer);
            for (int box = 0; box < 2; ++box) windows->press(Key::Enter);
            windows->type(amount);
            for (int box = 0; box < 3; ++box) windows->press(Key::Enter);
        }
    });
    windows->click(WindowId::Main, "按钮11");
    ASSERT_TRUE(windows->reportWindow(Report::Receivables));
    EXPECT_EQ(windows->reportColumns(Report::Receivables),
              (std::vector<std::string>{"客户", "应收金额", "30天内", "31–60天", "61–90天", "90天以上", "预存余额",
                                        "最后收款日", "距今天数", "未计价送货"}));
    // 南门超市: 20.00 of 2024年1月10日 paid, 5.00 of the 10.00 of 2024年3月20日
    // (48 days old) left, and the 6.00 of today.
    EXPECT_EQ(windows->reportRows(Report::Receivables),
              (std::vector<std::string>{"南门超市|11.00|6.00|5.00||||2024年5月7日|0|",
                                        "东街饭店|0.00|||||80.00|2024年5月7日|0|",
                                        "合计|11.00|6.00|5.00|0.00|0.00|80.00|||"}));
    EXPECT_TRUE(windows->seen().empty());
}

}  // namespace
}  // namespace songhuo::window_cases
