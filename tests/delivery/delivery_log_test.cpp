// The delivery log: one line per recorded delivery, in the same commit as
// the ledger and the day file, and none for a delivery that was refused or
// could not be saved.
#include "delivery/delivery_log.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "delivery/operations.h"
#include "delivery_test.h"
#include "platform/csv.h"
#include "statement/statement.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class DeliveryLogTest : public DeliveryTest {
protected:
    Files logFolder() const { return fs::exists(dir / u8"送货流水") ? snapshot(dir / u8"送货流水") : Files{}; }
    std::string log(const std::string& yearMonth) const { return readBytes(dir / logPath(yearMonth)); }
};

TEST_F(DeliveryLogTest, EachDeliveryGivesItsLineByteForByte) {
    host.clock = {2024, 5, 7, 9, 30, 0};
    deliver("东街饭店", "10");
    host.clock = {2024, 5, 7, 18, 5, 9};
    deliver("酒家,北店", "3");
    // Booked under the 8th on the morning of the 9th: the line keeps both.
    host.clock = {2024, 5, 9, 8, 0, 0};
    setDate("2024年5月", "8日");
    deliver("东街饭店", "05");
    host.clock = {2024, 6, 1, 10, 0, 0};
    setDate("2024年6月", "1日");
    deliver("东街饭店", "-2");

    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(logFolder(), snapshot(fixture("delivery-log/sequence")));

    StagedFiles files = rt.stageFiles();
    EXPECT_EQ(readDeliveryLog(files, dir.path(), "2024年5月"_gbk),
              (std::vector<LoggedDelivery>{
                  {"2024年5月7日"_gbk, "2024-05-07 09:30:00", "东街饭店"_gbk, "10"},
                  {"2024年5月7日"_gbk, "2024-05-07 18:05:09", "酒家,北店"_gbk, "3"},
                  {"2024年5月8日"_gbk, "2024-05-09 08:00:00", "东街饭店"_gbk, "05"},
              }));
    EXPECT_EQ(readDeliveryLog(files, dir.path(), "2024年5月"_gbk, "酒家,北店"_gbk),
              (std::vector<LoggedDelivery>{{"2024年5月7日"_gbk, "2024-05-07 18:05:09", "酒家,北店"_gbk, "3"}}));
}

TEST_F(DeliveryLogTest, RefusedDeliveriesWriteNoLine) {
    put(kExample);
    deliver("东街饭店", "");            // empty quantity
    deliver("", "5");                   // empty customer
    deliver("东街/饭店", "5");          // a name no file can carry
    deliver("东街饭店", "5\r\n");       // a quantity the day file cannot hold
    EXPECT_EQ(host.messages.size(), 4u);
    EXPECT_FALSE(fs::exists(dir / u8"送货流水"));
    EXPECT_EQ(folder(), toGbk(kExample));
}

// Appending to an existing log: a failure at any write or flush leaves every
// file as it was, the log included; then the delivery is recorded once.
TEST_F(DeliveryLogTest, AFailedSaveAppendsNoLine) {
    put(kExample);
    fs::create_directory(dir / u8"送货流水");
    writeBytes(dir / logPath("2024年5月"), readBytes(fixture("delivery-log/worked-example.csv")));
    const Files before = folder();
    int failures = 0;
    for (disk.failAt = 1;; ++disk.failAt) {
        SCOPED_TRACE(disk.failAt);
        disk.calls = 0;
        host.messages.clear();
        deliver("东街饭店", "3");
        if (host.messages.empty()) break;
        ++failures;
        EXPECT_EQ(folder(), before);
    }
    // Every step up to the first rename can be taken back: the journal made,
    // the two temporaries made, written and flushed, the folder flushed, the
    // journal written and flushed, the line appended (opened, cut to the old
    // size, written, flushed), the first rename.
    EXPECT_EQ(failures, 15);
    EXPECT_EQ(log("2024年5月"), readBytes(fixture("delivery-log/worked-example.csv")) +
                                    "2024年5月7日,2024-03-05 09:30:00,东街饭店,3\r\n");
}

TEST_F(DeliveryLogTest, ALogThatCannotBeReadStopsTheWholeDelivery) {
    put(kExample);
    fs::create_directories(dir / logPath("2024年5月"));  // a folder where the file belongs
    const Files before = folder();

    deliver("东街饭店", "3");

    EXPECT_EQ(host.messages,
              std::vector{error("保存文件“2024年5月.csv”失败：同名的文件夹已存在。没有任何文件被修改。")});
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(shown(m::编辑框1), "东街饭店") << "not recorded: ready to be recorded again";
}

TEST_F(DeliveryLogTest, AHandEditedLogKeepsItsLinesAndGetsTheNewOneOnALineOfItsOwn) {
    fs::create_directory(dir / u8"送货流水");
    const std::string header = "\xEF\xBB\xBF日期,录入时间,客户,数量";
    const std::string edited = header + "\n2024年5月1日,手工补记,东街饭店,7";
    const std::string line = "2024年5月7日,2024-03-05 09:30:00,东街饭店,10\r\n";
    const struct {
        std::string before, after;
    } cases[] = {
        {edited, edited + "\r\n" + line},  // its last line without end
        {edited + "\n", edited + "\n" + line},
        {"", header + "\r\n" + line},  // emptied: made anew
    };
    for (const auto& c : cases) {
        writeBytes(dir / logPath("2024年5月"), c.before);
        deliver("东街饭店", "10");
        EXPECT_EQ(log("2024年5月"), c.after);
    }
}

// A spreadsheet opening the log runs a cell that begins with =, +, - or @,
// or with a tab or a carriage return, as a formula. Texts that would be one
// are refused where they are typed, so the log keeps every text as typed;
// the others are written and read back exactly, and a quantity, negative
// or not, stays a number.
TEST_F(DeliveryLogTest, NoCellOfTheLogIsAFormulaAndEveryNameReadsBackExactly) {
    const struct {
        const char* customer;
        const char* quantity;
        const char* yearMonth;
        const char* refusal;  // empty: recorded
    } cases[] = {
        {"@SUM(A1)", "5", "2024年5月", "客户名称不能以“@”开头（电子表格会把它当作公式）。"},
        {"+1+1", "5", "2024年5月", "客户名称以“+”开头时只能是数字（否则电子表格会把它当作公式）。"},
        {"-2+3", "5", "2024年5月", "客户名称以“-”开头时只能是数字（否则电子表格会把它当作公式）。"},
        {"=1", "5", "2024年5月", "客户名称不能含有“=”。"},
        {"\t东街", "5", "2024年5月", "客户名称不能含有控制字符。"},
        {"\r东街", "5", "2024年5月", "客户名称不能含有控制字符。"},
        {"@", "5", "2024年5月", "客户名称不能以“@”开头（电子表格会把它当作公式）。"},
        {"东街饭店", "5", "+2024年5月", "年月以“+”开头时只能是数字（否则电子表格会把它当作公式）。"},
        {"东街饭店", "5", "@2024年5月", "年月不能以“@”开头（电子表格会把它当作公式）。"},
        {"东街饭店", "-2+3", "2024年5月", "送货数量以“-”开头时只能是数字（否则电子表格会把它当作公式）。"},
        {"A-1", "5", "2024年5月", ""},
        {"东街+饭店", "7", "2024年5月", ""},
        {"东街饭店@北店", "1", "2024年5月", ""},
        {"-5", "2", "2024年5月", ""},  // a number to a spreadsheet, not a formula
        {"+86", "3", "2024年5月", ""},
        {"-", "4", "2024年5月", ""},
        {"东街饭店", "-3", "2024年5月", ""},
        {"西湖酒家", "-", "2024年5月", ""},  // the integer box's lone minus, counted as 0
    };
    std::vector<LoggedDelivery> recorded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer + std::string(" ") + c.quantity + " " + c.yearMonth);
        const Files before = folder();
        host.messages.clear();
        setDate(c.yearMonth, "7日");
        deliver(c.customer, c.quantity);
        if (*c.refusal) {
            EXPECT_EQ(host.messages, std::vector{error(c.refusal)});
            EXPECT_EQ(folder(), before);
            continue;
        }
        EXPECT_TRUE(host.messages.empty());
        recorded.push_back({"2024年5月7日"_gbk, "2024-03-05 09:30:00", encodeGbk(c.customer).value(), c.quantity});
    }

    // Every cell of the file is text or a number to a spreadsheet.
    for (const CsvRecord& record : parseCsv(log("2024年5月"))) {
        for (const std::string& cell : record) EXPECT_FALSE(csvTakenForFormula(cell)) << cell;
    }
    // The file holds each name as typed, and each reads back exactly.
    EXPECT_NE(log("2024年5月").find("\r\n2024年5月7日,2024-03-05 09:30:00,东街+饭店,7\r\n"), std::string::npos);
    EXPECT_NE(log("2024年5月").find("\r\n2024年5月7日,2024-03-05 09:30:00,-5,2\r\n"), std::string::npos);
    StagedFiles files = rt.stageFiles();
    EXPECT_EQ(readDeliveryLog(files, dir.path(), "2024年5月"_gbk), recorded);
    for (const LoggedDelivery& d : recorded) {
        SCOPED_TRACE(decodeGbk(d.customer));
        const Statement s = buildStatement(files, dir.path(), d.customer, "2024年5月"_gbk);
        ASSERT_EQ(s.days.size(), 1u);
        EXPECT_EQ(s.days[0].deliveries.back().quantity, d.quantity);
        EXPECT_TRUE(s.discrepancyNote.empty()) << "the log adds up to the ledger";
    }
}

TEST_F(DeliveryLogTest, ReadingPassesOverLinesThatAreNoDelivery) {
    fs::create_directory(dir / u8"送货流水");
    writeBytes(dir / logPath("2024年5月"),
               "\xEF\xBB\xBF日期,录入时间,客户,数量\r\n"
               "\r\n"
               "2024年5月1日,09:00,东街饭店\r\n"              // a field short
               "2024年5月2日,09:00,𠮷野家,1\r\n"              // no customer can be named so
               "2024年5月3日,09:00,\"东街\r\n饭店\",2\r\n"    // a quoted line break
               "2024年5月4日,09:00,东街饭店,4\n");             // LF alone
    StagedFiles files = rt.stageFiles();
    EXPECT_EQ(readDeliveryLog(files, dir.path(), "2024年5月"_gbk),
              (std::vector<LoggedDelivery>{{"2024年5月3日"_gbk, "09:00", "东街\r\n饭店"_gbk, "2"},
                                           {"2024年5月4日"_gbk, "09:00", "东街饭店"_gbk, "4"}}));
    EXPECT_TRUE(readDeliveryLog(files, dir.path(), "2024年6月"_gbk).empty()) << "no log for the month";
}

}  // namespace
}  // namespace songhuo
