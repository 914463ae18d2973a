// The 水票… and 回桶/押金… windows through their real controls, in both
// programs: the worked example of tickets from their sale to the unit a
// delivery beyond them leaves priced, and containers out, back and their
// deposit, with what the main window shows after each delivery.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/text.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"
#include "window_cases/worked_example_day.h"

namespace songhuo::window_cases {
namespace {

class ContainersWindowsTest : public WorkedExampleDayCase {
protected:
    // 水票…: a sale of tickets, paid in the way given (the way box holds
    // 现金 at first).
    void sellTickets(std::string_view customer, std::string_view count, std::string_view free,
                     std::string_view price, std::string_view way) {
        windows->inModalWindow("按钮16", WindowId::Tickets, [&] {
            windows->type(customer);
            for (std::string_view typed : {std::string_view(), count, free, price}) {
                windows->press(Key::Enter);
                windows->type(typed);
            }
            windows->press(Key::Enter);
            windows->retype(way);
            windows->press(Key::Enter);
            windows->press(Key::Enter);
        });
    }
    // 回桶/押金…: whose deliveries go out in containers, at the deposit each.
    void useContainers(std::string_view depositEach, std::initializer_list<std::string_view> customers) {
        windows->inModalWindow("按钮15", WindowId::Containers, [&] {
            windows->click(WindowId::Containers, "编辑框8");
            windows->retype(depositEach);
            windows->press(Key::Enter);
            for (std::string_view customer : customers) {
                windows->click(WindowId::Containers, "编辑框1");
                windows->retype(customer);
                windows->click(WindowId::Containers, "按钮4");
            }
        });
    }
    // 回桶/押金…: a deposit received without containers back.
    void receiveDeposit(std::string_view customer, std::string_view yuan) {
        windows->inModalWindow("按钮15", WindowId::Containers, [&] {
            windows->click(WindowId::Containers, "编辑框1");
            windows->retype(customer);
            windows->press(Key::Enter);
            windows->press(Key::Enter);
            windows->press(Key::Enter);
            windows->type(yuan);
            windows->press(Key::Enter);
            windows->press(Key::Enter);
        });
    }
    // A delivery with the empties typed into 收回 before the quantity.
    void deliverTakingBack(std::string_view customer, std::string_view quantity, std::string_view returned) {
        windows->click(WindowId::Main, "编辑框18");
        windows->retype(returned);
        deliver(customer, quantity);
    }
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
    // 收回 shows the quantity.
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

// The box 收回 shows the quantity as it is typed, for a customer whose
// deliveries go out in containers, until the operator types a count of its
// own there, which it keeps until the delivery is booked or the box is
// emptied; a customer without containers keeps the empty box, and the keys
// from box to box are those of a business without them.
TEST_F(ContainersWindowsTest, TheReturnedBoxFollowsTheQuantityUntilTheOperatorTypesThere) {
    constexpr WindowId kMain = WindowId::Main;
    useContainers("30.00", {"东街饭店"});
    windows->click(kMain, "编辑框1");
    windows->type("西街面馆");
    windows->press(Key::Enter);
    EXPECT_EQ(windows->focusedName(kMain), "编辑框13");
    windows->retype("6");
    EXPECT_EQ(shown(kMain, "编辑框18"), "");
    windows->press(Key::Enter);
    EXPECT_EQ(windows->focusedName(kMain), "编辑框1");
    EXPECT_EQ(shown(kMain, "标签23"), "");

    windows->type("东街饭店");
    windows->press(Key::Enter);
    windows->retype("1");
    EXPECT_EQ(shown(kMain, "编辑框18"), "1");
    windows->type("2");
    EXPECT_EQ(shown(kMain, "编辑框18"), "12");
    // Two come back: typed there, and kept whatever the quantity becomes.
    windows->click(kMain, "编辑框18");
    windows->retype("2");
    windows->click(kMain, "编辑框13");
    windows->retype("5");
    EXPECT_EQ(shown(kMain, "编辑框18"), "2");
    windows->press(Key::Enter);
    EXPECT_EQ(shown(kMain, "标签23"), "在外 3 桶，押金 0.00，欠桶 3");
    EXPECT_EQ(shown(kMain, "编辑框18"), "");
    EXPECT_EQ(windows->focusedName(kMain), "编辑框1");

    // The next delivery follows again: a swap costs no key.
    windows->type("东街饭店");
    windows->press(Key::Enter);
    windows->retype("4");
    EXPECT_EQ(shown(kMain, "编辑框18"), "4");
    windows->press(Key::Enter);
    EXPECT_EQ(shown(kMain, "标签23"), "在外 3 桶，押金 0.00，欠桶 3");

    // A count typed, then the box emptied: it follows again.
    windows->type("东街饭店");
    windows->press(Key::Enter);
    windows->retype("2");
    windows->click(kMain, "编辑框18");
    windows->retype("1");
    windows->click(kMain, "编辑框13");
    windows->retype("3");
    EXPECT_EQ(shown(kMain, "编辑框18"), "1");
    windows->click(kMain, "编辑框18");
    windows->retype("");
    windows->click(kMain, "编辑框13");
    windows->retype("3");
    EXPECT_EQ(shown(kMain, "编辑框18"), "3");
    windows->click(kMain, "按钮4");
    EXPECT_EQ(shown(kMain, "标签23"), "在外 3 桶，押金 0.00，欠桶 3");
    EXPECT_EQ(windows->seen(), std::vector<SeenMessage>{});

    EXPECT_EQ(testing::readBytes(dir / u8"东街饭店.ini"),
              encodeGbk("[总明细]\r\n总=12\r\n[月明细]\r\n2024年5月=12\r\n"
                        "[////////2024年5月////////]\r\n2024年5月7日=3\r\n")
                  .value());
    EXPECT_EQ(testing::readBytes(dir / u8"西街面馆.ini"),
              encodeGbk("[总明细]\r\n总=6\r\n[月明细]\r\n2024年5月=6\r\n"
                        "[////////2024年5月////////]\r\n2024年5月7日=6\r\n")
                  .value());
    EXPECT_EQ(testing::readBytes(dir / u8"账款" / u8"桶流水" / u8"2024年5月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,项目,送出,收回,押金,备注\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,送货,5,2,0.00,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,送货,4,4,0.00,\r\n"
              "2024年5月7日,2024-05-07 17:02:11,东街饭店,送货,3,3,0.00,\r\n");
}

// The pictures of the README: 水票… after the worked example's sale,
// 回桶/押金… after a return with its deposit, and the main window after a
// delivery to a customer with both.
TEST_F(ContainersWindowsTest, DISABLED_TheTicketsAndContainersWindowsShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    const std::filesystem::path folder(pictures);
    priceFromTheFirst("东街饭店", "3.50");
    useContainers("30.00", {"东街饭店"});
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

// The pictures of the README: the receivables with the columns of what the
// customers hold, and the note of a delivery with containers and tickets.
// 东街饭店 is the worked example (at 3.50, 20 + 2 tickets for 70.00 in cash,
// 5 delivered, then 18: one unit priced); 西湖酒家 holds 3 containers with
// 90.00 of deposit for them; 德记茶餐厅 holds containers beyond its deposit
// and tickets, and its second delivery takes fewer empties back than it
// sends: the note's.
TEST_F(ContainersWindowsTest, DISABLED_TheReceivablesAndTheNoteWithContainersAndTicketsShownForThePicture) {
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    const std::filesystem::path folder(pictures);
    windows->inModalWindow("按钮10", WindowId::Price, [&] {
        windows->click(WindowId::Price, "编辑框5");
        windows->retype("鑫盛配送");
        windows->press(Key::Enter);
        windows->retype("0571-88886666");
        windows->press(Key::Enter);
    });
    priceFromTheFirst("", "3.00");
    priceFromTheFirst("东街饭店", "3.50");
    useContainers("30.00", {"西湖酒家", "德记茶餐厅"});

    sellTickets("东街饭店", "20", "2", "70.00", "现金");
    deliver("东街饭店", "5");
    deliver("东街饭店", "18");
    ASSERT_EQ(shown(WindowId::Main, "标签21"), "应收：3.50");

    deliverTakingBack("西湖酒家", "3", "0");
    receiveDeposit("西湖酒家", "90.00");

    deliverTakingBack("德记茶餐厅", "6", "0");
    receiveDeposit("德记茶餐厅", "120.00");
    sellTickets("德记茶餐厅", "10", "0", "30.00", "微信");
    windows->click(WindowId::Main, "编辑框1");
    windows->retype("德记茶餐厅");
    windows->press(Key::Enter);
    windows->retype("4");
    windows->click(WindowId::Main, "编辑框18");
    windows->retype("3");
    windows->click(WindowId::Main, "按钮4");
    ASSERT_EQ(shown(WindowId::Main, "标签23"), "在外 7 桶，押金 120.00，欠桶 3");
    ASSERT_EQ(shown(WindowId::Main, "标签24"), "水票余 6 张");
    ASSERT_EQ(windows->seen(), std::vector<SeenMessage>{});

    windows->click(WindowId::Main, "按钮12");
    ASSERT_EQ(windows->deliveryNoteTitle(), "送货单 000001");
    windows->saveNotePicture(folder / "delivery-note-containers");
    windows->click(WindowId::Main, "按钮11");
    ASSERT_TRUE(windows->reportWindow(Report::Receivables));
    windows->saveReportPicture(Report::Receivables, folder / "receivables-containers");
}

}  // namespace
}  // namespace songhuo::window_cases
