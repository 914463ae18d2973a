#include "delivery/operations.h"

#include <gtest/gtest.h>

#include "delivery_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// A ledger as a hand may have left it: a comment, a blank line, spacing, an
// LF-only line end and no line end at the end. The query shows it as it is.
const std::string kHandEditedLedger =
    "; 东街饭店的账\r\n[总明细]\r\n总 = 15\r\n\r\n[月明细]\n2024年5月=15\r\n[////////2024年5月////////]\r\n2024年5月7日=5";

class QueryTest : public DeliveryTest {
protected:
    QueryTest() { host.setText(m::编辑框5, "旧详细"); }
};

TEST_F(QueryTest, LedgerQueryShowsTheLedgersWholeText) {
    put({{"东街饭店.ini", kHandEditedLedger}, {"2024年5月7日.ini", kExampleDay}});
    const Files before = folder();
    host.type(m::编辑框1, "东街饭店");

    host.click(m::按钮5);

    EXPECT_EQ(shown(m::编辑框5), kHandEditedLedger);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(shown(m::编辑框1), "东街饭店");
}

TEST_F(QueryTest, DayQueryShowsTheDayFileOfTheDateBoxes) {
    put(kExample);
    put({{"2024年5月8日.ini", "[当日]\r\n总=3\r\n[明细]\r\n西湖酒家=3\r\n"}});
    const Files before = folder();
    host.type(m::编辑框1, "西湖酒家");  // not what the day query looks at

    host.click(m::按钮1);

    EXPECT_EQ(shown(m::编辑框5), kExampleDay);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(folder(), before);
}

TEST_F(QueryTest, AMissingFileEmptiesTheDetailsBoxWithoutAMessage) {
    put(kExample);
    host.type(m::编辑框1, "西湖酒家");
    host.click(m::按钮5);
    EXPECT_EQ(shown(m::编辑框5), "");

    host.setText(m::编辑框5, "旧详细");
    setDate("2024年5月", "9日");
    host.click(m::按钮1);
    EXPECT_EQ(shown(m::编辑框5), "");

    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(folder(), toGbk(kExample));
}

TEST_F(QueryTest, LedgerQueryWithAnEmptyCustomerBoxShowsTheMessageAndKeepsTheDetails) {
    put(kExample);
    host.type(m::编辑框1, "");

    host.click(m::按钮5);

    EXPECT_EQ(host.messages, std::vector{error("貌似你什么也没填写哦~")});
    EXPECT_EQ(shown(m::编辑框5), "旧详细");
    EXPECT_TRUE(folderUntouched());
}

// An emptied date box would leave the other's text alone to name the day
// file: a day box holding a customer's name would show that ledger.
TEST_F(QueryTest, DayQueryWithBothDateBoxesEmptiedIsRefusedAndReadsNothing) {
    put({{".ini", "[当日]\r\n总=1\r\n"}});
    setDate("", "");
    host.click(m::按钮1);
    EXPECT_EQ(shown(m::编辑框5), "旧详细");
    EXPECT_EQ(host.messages, std::vector{error("年月不能为空。")});
    EXPECT_TRUE(folderUntouched());
}

TEST_F(QueryTest, RightAfterADeliveryTheLedgerQueryFindsNoCustomerButTheLedgerIsShown) {
    deliver("东街饭店", "10");
    const std::string details = shown(m::编辑框5);
    ASSERT_EQ(details, decodeGbk(readBytes(dir / u8"东街饭店.ini")));

    host.click(m::按钮5);

    EXPECT_EQ(host.messages, std::vector{error("貌似你什么也没填写哦~")});
    EXPECT_EQ(shown(m::编辑框5), details);
}

}  // namespace
}  // namespace songhuo
