// The 水票… and 回桶/押金… windows through their real controls, in both
// programs: the worked example of tickets from their sale to the unit a
// delivery beyond them leaves priced, and containers out, back and their
// deposit, with what the main window shows after each delivery.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::TempDir;

class ContainersWindowsTest : public ::testing::Test {
protected:
    ContainersWindowsTest() {
        windows->setClock({2024, 5, 7, 17, 2, 11});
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
    void priceFromTheFirst(std::string_view customer, std::string_view price) {
        windows->inModalWindow("按钮10", WindowId::Price, [&] {
            windows->type(customer);
            windows->press(Key::Enter);
            windows->press(Key::Enter);
            windows->type(price);
            windows->press(Key::Enter);
        });
    }

    TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

TEST_F(ContainersWindowsTest, TheWorkedExampleOfTicketsFromTheirSaleToTheOneUnitPriced) {
    constexpr WindowId kTickets = WindowId::Tickets;
    priceFromTheFirst("东街饭店", "3.50");
    windows->inModalWindow("按钮16", kTickets, [&] {
        EXPECT_EQ(windows->focusedName(kTickets), "编辑框1");
        EXPECT_EQ(shown(kTickets, "编辑框2"), "2024年5月7日");
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("20");
        windows->press(Key::Enter);
        windows->type("2");
        windows->press(Key::Enter);
        windows->type("70.00");
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kTickets, "编辑框6"), "现金");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kTickets, "编辑框8"), "已记录：东街饭店 购买 20 张，赠送 2 张，70.00 现金。水票余 22 张，应收：0.00");
        EXPECT_EQ(windows->focusedName(kTickets), "编辑框1");
    });
    deliver("东街饭店", "5");
    EXPECT_EQ(shown(WindowId::Main, "标签21"), "应收：0.00");
    EXPECT_EQ(shown(WindowId::Main, "标签23"), "水票余 17 张");
    deliver("东街饭店", "18");
    EXPECT_EQ(shown(WindowId::Main, "标签21"), "应收：3.50");
    EXPECT_EQ(shown(WindowId::Main, "标签23"), "水票余 0 张");

    // Giving back more tickets than are left: the box named, nothing written.
    windows->inModalWindow("按钮16", kTickets, [&] {
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("1");
        windows->click(kTickets, "按钮2");
        EXPECT_EQ(windows->focusedName(kTickets), "编辑框3");
    });
    EXPECT_EQ(windows->seen(), std::vector{error("东街饭店只有 0 张水票，不能退 1 张。")});
    EXPECT_EQ(testing::readBytes(dir / u8"账款" / u8"水票流水" / u8"2024年5月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,项目,张数,赠送,金额,方式,备注\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,购买,20,2,70.00,现金,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,使用,5,0,0.00,,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,使用,17,0,0.00,,\r\n");
}

TEST_F(ContainersWindowsTest, ContainersOutBackAndTheirDeposit) {
    constexpr WindowId kContainers = WindowId::Containers;
    windows->inModalWindow("按钮15", kContainers, [&] {
        EXPECT_EQ(shown(kContainers, "编辑框7"), "桶");
        windows->click(kContainers, "编辑框8");
        windows->type("30.00");
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kContainers, "编辑框6"), "已保存：每桶押金 30.00。");
        windows->click(kContainers, "编辑框1");
        windows->type("东街饭店");
        windows->click(kContainers, "按钮4");
        EXPECT_EQ(shown(kContainers, "编辑框6"), "已保存：东街饭店送货用桶。");
    });
    // The first delivery: none come back. The next is a swap: the box
    // 收回 stays empty.
    windows->click(WindowId::Main, "编辑框18");
    windows->type("0");
    deliver("东街饭店", "3");
    EXPECT_EQ(shown(WindowId::Main, "标签23"), "在外 3 桶，押金 0.00，欠桶 3");
    EXPECT_EQ(shown(WindowId::Main, "编辑框18"), "");
    deliver("东街饭店", "3");
    EXPECT_EQ(shown(WindowId::Main, "标签23"), "在外 3 桶，押金 0.00，欠桶 3");

    windows->inModalWindow("按钮15", kContainers, [&] {
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("1");
        windows->press(Key::Enter);
        windows->type("60.00");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        EXPECT_EQ(shown(kContainers, "编辑框6"), "已记录：东街饭店 收回 1 桶 收押金 60.00。在外 2 桶，押金 60.00");
        // More back than held: the count named, with the count held.
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("5");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        EXPECT_EQ(windows->focusedName(kContainers), "编辑框3");
    });
    EXPECT_EQ(windows->seen(), std::vector{error("东街饭店现有 2 桶，收回不能多于 2 桶。")});
    deliver("东街饭店", "2");
    EXPECT_EQ(shown(WindowId::Main, "标签23"), "在外 2 桶，押金 60.00");
    // The receivables with the containers' columns, then 桶账 and 水票 in the
    // same window, each saved as CSV.
    windows->click(WindowId::Main, "按钮11");
    constexpr Report kList = Report::Receivables;
    ASSERT_TRUE(windows->reportWindow(kList));
    windows->typeInReport(kList, "date", "2024年5月7日", true);
    const std::vector<std::string> columns = windows->reportColumns(kList);
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(std::vector(columns.end() - 2, columns.end()), (std::vector<std::string>{"在外桶数", "押金"}));
    windows->clickInReport(kList, "listContainers");
    EXPECT_EQ(windows->reportTitle(kList), "桶账 - 2024年5月7日");
    EXPECT_EQ(windows->reportRows(kList), (std::vector<std::string>{"东街饭店|2|60.00|0", "合计|2|60.00|0"}));
    EXPECT_EQ(windows->saveThroughDialog(kList, "saveCsv", dir / "桶账"), "桶账-2024年5月7日.csv");
    windows->clickInReport(kList, "listTickets");
    EXPECT_EQ(windows->reportTitle(kList), "水票 - 2024年5月7日");
    EXPECT_EQ(windows->reportRows(kList), (std::vector<std::string>{"合计|0|0|0|0"}));
    windows->clickInReport(kList, "listReceivables");
    EXPECT_EQ(windows->reportTitle(kList), "应收款 - 2024年5月7日");
    EXPECT_EQ(testing::readBytes(dir / "桶账.csv"),
              "\xEF\xBB\xBF桶账\r\n日期：2024年5月7日\r\n客户,在外桶数,押金,欠桶\r\n东街饭店,2,60.00,0\r\n合计,2,60.00,0\r\n");

    EXPECT_EQ(testing::readBytes(dir / u8"账款" / u8"桶流水" / u8"2024年5月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,项目,送出,收回,押金,备注\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,送货,3,0,0.00,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,送货,3,3,0.00,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,回桶,0,1,60.00,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,送货,2,2,0.00,\r\n");
}

// The pictures of the README: 水票… after the worked example's sale,
// 回桶/押金… after a return with its deposit, and the main window after a
// delivery to a customer with both.
TEST_F(ContainersWindowsTest, DISABLED_TheTicketsAndContainersWindowsShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    const std::filesystem::path folder(pictures);
    priceFromTheFirst("东街饭店", "3.50");
    windows->inModalWindow("按钮15", WindowId::Containers, [&] {
        windows->click(WindowId::Containers, "编辑框8");
        windows->type("30.00");
        windows->press(Key::Enter);
        windows->click(WindowId::Containers, "编辑框1");
        windows->type("东街饭店");
        windows->click(WindowId::Containers, "按钮4");
    });
    windows->inModalWindow("按钮16", WindowId::Tickets, [&] {
        windows->type("东街饭店");
        for (const char* typed : {"", "20", "2", "70.00", "", ""}) {
            windows->press(Key::Enter);
            windows->type(typed);
        }
        windows->press(Key::Enter);
        windows->type("东街饭店");
        windows->savePicture(WindowId::Tickets, folder / "tickets");
    });
    windows->click(WindowId::Main, "编辑框18");
    windows->type("0");
    deliver("东街饭店", "5");
    windows->inModalWindow("按钮15", WindowId::Containers, [&] {
        windows->type("东街饭店");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("2");
        windows->press(Key::Enter);
        windows->type("60.00");
        windows->press(Key::Enter);
        windows->press(Key::Enter);
        windows->type("东街饭店");
        windows->savePicture(WindowId::Containers, folder / "containers");
    });
    deliver("东街饭店", "3");
    ASSERT_EQ(shown(WindowId::Main, "标签24"), "水票余 14 张");
    windows->savePicture(WindowId::Main, folder / "containers-main");
}

}  // namespace
}  // namespace songhuo::window_cases
