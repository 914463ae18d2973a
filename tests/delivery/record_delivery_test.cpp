/*
 * Records deliveries through the main window and checks both the data folder and the displays
 * afterwards. Every test compares the whole folder byte for byte, so a stray or missing file fails
 * like a wrong figure. A table of cases runs accepted and rejected input through the same steps.
 * The other tests begin with nothing stored and press the button twice, so that what one delivery
 * leaves in files and boxes meets the next.
 */
#include "delivery/operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "delivery_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// Part of a ledger or a day file, by its figures.
std::string ledger(const std::string& total, const std::string& monthTotal, const std::string& dayEntry) {
    return "[总明细]\r\n总=" + total + "\r\n[月明细]\r\n2024年5月=" + monthTotal +
           "\r\n[////////2024年5月////////]\r\n2024年5月7日=" + dayEntry + "\r\n";
}
std::string dayFile(const std::string& total, const std::string& entries) {
    // Entries bring their own line ends. The total is given apart because it need not be their
    // sum: after 10 and then 05 it is 15, while the entry reads 05.
    return "[当日]\r\n总=" + total + "\r\n[明细]\r\n" + entries;
}

TEST_F(DeliveryTest, WorkedExampleGivesTheRecordedFilesByteForByte) {
    const fs::path expected = fixture("ini/delivery-example/after");
    // The table below starts from kExample, so it must equal the recorded folder once converted;
    // ASSERT ends the test if the two have drifted apart.
    ASSERT_EQ(toGbk(kExample), snapshot(expected));
    const std::string log = readBytes(fixture("delivery-log/worked-example.csv"));

    deliver("东街饭店", "10");
    Files afterFirst = toGbk({{"东街饭店.ini", ledger("10", "10", "10")},
                              {"2024年5月7日.ini", dayFile("10", "东街饭店=10\r\n")}});
    // The second delivery's row begins at the last occurrence of the date, so cutting there leaves
    // the log as it stood after the first.
    afterFirst[logPath("2024年5月")] = log.substr(0, log.rfind("2024年5月7日"));
    EXPECT_EQ(folder(), afterFirst);
    EXPECT_EQ(shown(m::编辑框17), "10");
    deliver("东街饭店", "05");

    // Totals add up to 10 + 5 = 15, but the day's entry is replaced by the latest quantity: 5 in
    // the ledger, 05 as typed in the day file.
    Files afterBoth = snapshot(expected);
    afterBoth[logPath("2024年5月")] = log;
    EXPECT_EQ(folder(), afterBoth);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(shown(m::编辑框1), "");
    EXPECT_EQ(host.focus(), m::编辑框1);
    EXPECT_EQ(shown(m::编辑框2), "东街饭店");
    EXPECT_EQ(shown(m::编辑框3), "15");
    EXPECT_EQ(shown(m::编辑框4), "15");
    EXPECT_EQ(shown(m::编辑框5), kExampleLedger);
    EXPECT_EQ(shown(m::编辑框17), "15") << "the day total with this delivery in it";
    EXPECT_EQ(shown(m::编辑框13), "05");
}

struct RecordCase {
    std::string name;
    Files before;
    std::string yearMonth, day, customer, quantity;
    // The delivery log is not listed here; the test adds its new row when the case is recorded.
    Files after;  // the whole folder afterwards
    std::vector<std::string> messages;
    // Displays afterwards. Recorded: 编辑框2 the customer, 编辑框5 the
    // ledger's text. Rejected: both as they were; 编辑框3 and 编辑框4 too.
    std::string month, total, dayTotal;
};

// GoogleTest finds this through the type's namespace and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordDeliveryCases : public DeliveryTest, public ::testing::WithParamInterface<RecordCase> {};

const std::string kEmptyQuantity = "貌似你什么也没填写哦~";
const std::string kEmptyCustomer = "客户都没填，怎么加数量！";

// A day file in a folder below the data folder, which a date with "/" would reach.
const Files kElsewhere = {{"sub/x.ini", dayFile("42", "东街饭店=42\r\n")}};

// From kExample's totals of 15, a quantity of 3 gives 18 for customer, month and day, with the
// day's entry overwritten by 3. A new month starts its own figure: 4 in June gives a month of 4
// beside a total of 19. Rejected cases keep the files and the old 999 in 编辑框3 and 编辑框4, yet 编辑框17
// still shows the date's stored total, or nothing if there is none.
const RecordCase kRecordCases[] = {
    {"first delivery for a new customer", {}, "2024年5月", "7日", "东街饭店", "10",
     {{"东街饭店.ini", ledger("10", "10", "10")}, {"2024年5月7日.ini", dayFile("10", "东街饭店=10\r\n")}},
     {}, "10", "10", "10"},
    {"second delivery to the same customer under the same date", kExample, "2024年5月", "7日", "东街饭店", "3",
     {{"东街饭店.ini", ledger("18", "18", "3")}, {"2024年5月7日.ini", dayFile("18", "东街饭店=3\r\n")}},
     {}, "18", "18", "18"},
    {"another customer under the same date", kExample, "2024年5月", "7日", "西湖酒家", "05",
     {{"东街饭店.ini", kExampleLedger},
      {"西湖酒家.ini", "[总明细]\r\n总=5\r\n[月明细]\r\n2024年5月=5\r\n[////////2024年5月////////]\r\n2024年5月7日=5\r\n"},
      {"2024年5月7日.ini", dayFile("20", "东街饭店=05\r\n西湖酒家=05\r\n")}},
     {}, "5", "5", "20"},
    {"a new day", kExample, "2024年5月", "8日", "东街饭店", "3",
     {{"东街饭店.ini", "[总明细]\r\n总=18\r\n[月明细]\r\n2024年5月=18\r\n[////////2024年5月////////]\r\n"
                      "2024年5月7日=5\r\n2024年5月8日=3\r\n"},
      {"2024年5月7日.ini", kExampleDay},
      {"2024年5月8日.ini", dayFile("3", "东街饭店=3\r\n")}},
     {}, "18", "18", "3"},
    {"a new month: a new section at the end, the earlier one in place", kExample, "2024年6月", "1日", "东街饭店", "4",
     {{"东街饭店.ini", "[总明细]\r\n总=19\r\n[月明细]\r\n2024年5月=15\r\n2024年6月=4\r\n"
                      "[////////2024年5月////////]\r\n2024年5月7日=5\r\n"
                      "[////////2024年6月////////]\r\n2024年6月1日=4\r\n"},
      {"2024年5月7日.ini", kExampleDay},
      {"2024年6月1日.ini", dayFile("4", "东街饭店=4\r\n")}},
     {}, "4", "19", "4"},
    {"leading zeros: integer text in the ledger, as typed in the day file", {}, "2024年5月", "7日", "东街饭店", "007",
     {{"东街饭店.ini", ledger("7", "7", "7")}, {"2024年5月7日.ini", dayFile("7", "东街饭店=007\r\n")}},
     {}, "7", "7", "7"},
    {"zero for a new customer writes 0 where nothing was", kExample, "2024年5月", "7日", "西湖酒家", "0",
     {{"东街饭店.ini", kExampleLedger},
      {"西湖酒家.ini", "[总明细]\r\n总=0\r\n[月明细]\r\n2024年5月=0\r\n[////////2024年5月////////]\r\n2024年5月7日=0\r\n"},
      {"2024年5月7日.ini", dayFile("15", "东街饭店=05\r\n西湖酒家=0\r\n")}},
     {}, "0", "0", "15"},
    {"zero for a known customer keeps the totals and replaces the entries", kExample, "2024年5月", "7日", "东街饭店",
     "0",
     {{"东街饭店.ini", ledger("15", "15", "0")}, {"2024年5月7日.ini", dayFile("15", "东街饭店=0\r\n")}},
     {}, "15", "15", "15"},
    {"a negative quantity lowers every total", kExample, "2024年5月", "7日", "东街饭店", "-20",
     {{"东街饭店.ini", ledger("-5", "-5", "-20")}, {"2024年5月7日.ini", dayFile("-5", "东街饭店=-20\r\n")}},
     {}, "-5", "-5", "-5"},
    {"totals beyond the 32-bit range are stored whole", kExample, "2024年5月", "7日", "东街饭店", "2147483647",
     {{"东街饭店.ini", ledger("2147483662", "2147483662", "2147483647")},
      {"2024年5月7日.ini", dayFile("2147483662", "东街饭店=2147483647\r\n")}},
     {}, "2147483662", "2147483662", "2147483662"},
    {"a quantity of blanks is not empty and counts as 0", kExample, "2024年5月", "7日", "东街饭店", " ",
     {{"东街饭店.ini", ledger("15", "15", "0")}, {"2024年5月7日.ini", dayFile("15", "东街饭店=\r\n")}},
     {}, "15", "15", "15"},
    {"both boxes empty: only the quantity message", kExample, "2024年5月", "7日", "", "",
     kExample, {kEmptyQuantity}, "999", "999", "15"},
    {"customer empty", kExample, "2024年5月", "7日", "", "5",
     kExample, {kEmptyCustomer}, "999", "999", "15"},
    {"quantity empty: the customer's entry keeps its value", kExample, "2024年5月", "7日", "东街饭店", "",
     kExample, {kEmptyQuantity}, "999", "999", "15"},
    {"an empty box under a date with no day file", kExample, "2024年5月", "9日", "东街饭店", "",
     kExample, {kEmptyQuantity}, "999", "999", ""},
    {"an empty box comes before a customer no file can carry", kExample, "2024年5月", "7日", "东街/饭店", "",
     kExample, {kEmptyQuantity}, "999", "999", "15"},
    // No day file can be named after such a date: it has no stored total,
    // and no path is built from it, not even one that leads to a file.
    {"an empty box under a date no file can be named after", kElsewhere, "sub/", "x", "", "5",
     kElsewhere, {kEmptyCustomer}, "999", "999", ""},
};

TEST_P(RecordDeliveryCases, FilesAndDisplays) {
    const RecordCase& c = GetParam();
    put(c.before);
    setDate(c.yearMonth, c.day);
    // Old texts go into the displays first; otherwise a box left alone and a box emptied by a
    // rejected delivery would look the same.
    fillDisplays();

    deliver(c.customer, c.quantity);

    const bool recorded = c.messages.empty();
    Files after = toGbk(c.after);
    // The log carries the quantity as typed, so 007 stays 007 although the ledger stores 7. A
    // rejected case adds nothing here, so a log written anyway fails the comparison.
    if (recorded) after[logPath(c.yearMonth)] = newLog({{c.yearMonth + c.day, c.customer, c.quantity}});
    EXPECT_EQ(folder(), after);
    std::vector<MemoryHost::Message> messages;
    for (const std::string& text : c.messages) messages.push_back(error(text));
    EXPECT_EQ(host.messages, messages);

    EXPECT_EQ(shown(m::编辑框1), "");
    EXPECT_EQ(host.focus(), m::编辑框1);
    EXPECT_EQ(shown(m::编辑框2), recorded ? c.customer : "旧名称");
    EXPECT_EQ(shown(m::编辑框3), c.month);
    EXPECT_EQ(shown(m::编辑框4), c.total);
    // The lookup is reached only for a recorded case; for an empty customer the map holds no
    // ledger and at() would throw.
    EXPECT_EQ(shown(m::编辑框5), recorded ? c.after.at(c.customer + ".ini") : "旧详细");
    EXPECT_EQ(shown(m::编辑框17), c.dayTotal);
    EXPECT_EQ(shown(m::编辑框13), c.quantity);
}

INSTANTIATE_TEST_SUITE_P(Delivery, RecordDeliveryCases, ::testing::ValuesIn(kRecordCases));

TEST_F(DeliveryTest, ASecondClickRightAfterADeliveryFindsTheCustomerBoxEmpty) {
    deliver("东街饭店", "10");
    const Files after = folder();

    // Nothing is typed between the clicks. The first emptied the customer box but left 10 as the
    // quantity, so the second is refused and the delivery is not counted twice.
    host.click(m::按钮4);

    EXPECT_EQ(folder(), after);
    EXPECT_EQ(host.messages, std::vector{error(kEmptyCustomer)});
    EXPECT_EQ(shown(m::编辑框13), "10");
    EXPECT_EQ(shown(m::编辑框17), "10");
    EXPECT_EQ(shown(m::编辑框3), "10");
}

TEST_F(DeliveryTest, EveryFigureIsReadAfreshFromTheFiles) {
    deliver("东街饭店", "10");
    // Someone corrects the files by hand between two deliveries.
    put({{"东街饭店.ini", ledger("100", "50", "10")}, {"2024年5月7日.ini", dayFile("70", "东街饭店=10\r\n")}});

    // The corrected figures 100, 50 and 70 differ, so each result shows which stored value it was
    // built on: 101, 51 and 71. Figures remembered from the first delivery would give 11.
    deliver("东街饭店", "1");

    Files after = toGbk({{"东街饭店.ini", ledger("101", "51", "1")},
                         {"2024年5月7日.ini", dayFile("71", "东街饭店=1\r\n")}});
    after[logPath("2024年5月")] = newLog({{"2024年5月7日", "东街饭店", "10"}, {"2024年5月7日", "东街饭店", "1"}});
    EXPECT_EQ(folder(), after);
    EXPECT_EQ(shown(m::编辑框17), "71");
}

}  // namespace
}  // namespace songhuo
