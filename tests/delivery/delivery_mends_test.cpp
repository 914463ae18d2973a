// Input that cannot reach the files as typed, and saves that fail: the
// operator is told, and not one byte of the data folder changes.
#include "delivery/operations.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "delivery_test.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Files that a name with "/" would reach: a ledger and a day file in a
// folder below the data folder.
const Files kBelow = {{"sub/东街饭店.ini", "[总明细]\r\n总=1\r\n"}, {"sub/x.ini", "[当日]\r\n总=42\r\n"}};

struct RejectedInput {
    std::string customer, quantity, yearMonth, day;
    std::string message;
    ControlId box;  // where the focus goes, to correct it
};

void PrintTo(const RejectedInput& c, std::ostream* os) { *os << c.message; }

class RejectedDelivery : public DeliveryTest, public ::testing::WithParamInterface<RejectedInput> {};

const std::string kUnencodable = "含有不能保存的字符（如生僻字或表情符号）。";

const RejectedInput kRejectedDeliveries[] = {
    // Names that would leave the data folder or that no file can carry.
    {"sub/东街饭店", "5", "2024年5月", "7日", "客户名称不能含有“/”或“\\”。", m::编辑框1},
    {"sub\\东街饭店", "5", "2024年5月", "7日", "客户名称不能含有“/”或“\\”。", m::编辑框1},
    {"东街\t饭店", "5", "2024年5月", "7日", "客户名称不能含有控制字符。", m::编辑框1},
    {"东街饭店\n", "5", "2024年5月", "7日", "客户名称不能含有控制字符。", m::编辑框1},
    {".", "5", "2024年5月", "7日", "客户名称不能是“.”或“..”。", m::编辑框1},
    {"..", "5", "2024年5月", "7日", "客户名称不能是“.”或“..”。", m::编辑框1},
    {repeat("东", 84), "5", "2024年5月", "7日", "客户名称太长，不能作为文件名。", m::编辑框1},
    {"东街饭店", "5", "sub/", "x", "年月不能含有“/”或“\\”。", m::编辑框15},
    {"东街饭店", "5", "2024年5月", "7日\\", "日不能含有“/”或“\\”。", m::编辑框16},
    {"东街饭店", "5", "2024年5月", "7日\x7f", "日不能含有控制字符。", m::编辑框16},
    {"东街饭店", "5", "..", "", "年月不能是“.”或“..”。", m::编辑框15},
    {"东街饭店", "5", "", ".", "日不能是“.”或“..”。", m::编辑框16},
    {"东街饭店", "5", repeat("年", 50), repeat("日", 40), "年月和日太长，不能作为文件名。", m::编辑框15},
    // Names the INI format cannot hold.
    {"东街=饭店", "5", "2024年5月", "7日", "客户名称不能含有“=”。", m::编辑框1},
    {"[东街饭店]", "5", "2024年5月", "7日", "客户名称不能以“[”开头。", m::编辑框1},
    {" ;东街饭店", "5", "2024年5月", "7日", "客户名称不能以“;”开头。", m::编辑框1},
    {"东街饭店", "5", "2024年5月]", "7日", "年月不能含有“]”。", m::编辑框15},
    {"东街饭店", "5", "[2024年5月", "7日", "年月不能以“[”开头。", m::编辑框15},
    {"东街饭店", "5", "2024=5月", "7日", "年月不能含有“=”。", m::编辑框15},
    {"东街饭店", "5", "2024年5月", "7=日", "日不能含有“=”。", m::编辑框16},
    {"东街饭店", "5", "", ";7日", "日不能以“;”开头。", m::编辑框16},
    {"东街饭店", "5\r\n", "2024年5月", "7日", "送货数量不能含有换行符。", m::编辑框13},
    // Characters that code page 936 lacks, in every box that reaches a file.
    {"𠮷野家", "5", "2024年5月", "7日", "客户名称" + kUnencodable, m::编辑框1},
    {"东街饭店", "5😀", "2024年5月", "7日", "送货数量" + kUnencodable, m::编辑框13},
    {"东街饭店", "5", "2024年5月😀", "7日", "年月" + kUnencodable, m::编辑框15},
    {"东街饭店", "5", "2024年5月", "7日𠮷", "日" + kUnencodable, m::编辑框16},
    // A date with one box empty: the other box's text alone would name the
    // day file, a customer's ledger where it holds a name.
    {"西湖酒家", "5", "", "东街饭店", "年月不能为空。", m::编辑框15},
    {"西湖酒家", "5", "2024年5月", "", "日不能为空。", m::编辑框16},
    // A name the INI format would trim: " 东街饭店" would share 东街饭店's
    // entry in the day file.
    {" 东街饭店", "5", "2024年5月", "7日", "客户名称不能以空格开头或结尾。", m::编辑框1},
    // A customer of blanks is not empty, but would be the empty key "=2".
    {" ", "2", "2024年5月", "7日", "客户名称不能以空格开头或结尾。", m::编辑框1},
    {"东街饭店 ", "5", "2024年5月", "7日", "客户名称不能以空格开头或结尾。", m::编辑框1},
    // The first box at fault is the one named.
    {"𠮷", "5", "sub/", "x", "客户名称" + kUnencodable, m::编辑框1},
    {"东街/饭店", "5", "2024]5月", "7日", "客户名称不能含有“/”或“\\”。", m::编辑框1},
};

TEST_P(RejectedDelivery, IsRefusedBeforeAnyFileIsReadOrWritten) {
    const RejectedInput& c = GetParam();
    put(kExample);
    put(kBelow);
    const Files before = folder();
    setDate(c.yearMonth, c.day);
    fillDisplays();

    deliver(c.customer, c.quantity);

    EXPECT_EQ(folder(), before);
    EXPECT_TRUE(folderUntouched());
    EXPECT_EQ(host.messages, std::vector{error(c.message)});
    EXPECT_EQ(host.focus(), c.box);
    // Every box keeps its text for the operator to correct.
    EXPECT_EQ(shown(m::编辑框1), c.customer);
    EXPECT_EQ(shown(m::编辑框13), c.quantity);
    EXPECT_EQ(shown(m::编辑框2), "旧名称");
    EXPECT_EQ(shown(m::编辑框3), "999");
    EXPECT_EQ(shown(m::编辑框4), "999");
    EXPECT_EQ(shown(m::编辑框5), "旧详细");
    EXPECT_EQ(shown(m::编辑框17), "999");
}

INSTANTIATE_TEST_SUITE_P(Delivery, RejectedDelivery, ::testing::ValuesIn(kRejectedDeliveries));

struct RejectedQuery {
    ControlId button;
    std::string customer, yearMonth, day;
    std::string message;
};

void PrintTo(const RejectedQuery& c, std::ostream* os) { *os << c.message; }

class RejectedQueryInput : public DeliveryTest, public ::testing::WithParamInterface<RejectedQuery> {};

const RejectedQuery kRejectedQueries[] = {
    {m::按钮5, "sub/东街饭店", "2024年5月", "7日", "客户名称不能含有“/”或“\\”。"},
    {m::按钮5, "..", "2024年5月", "7日", "客户名称不能是“.”或“..”。"},
    {m::按钮5, "东街\n饭店", "2024年5月", "7日", "客户名称不能含有控制字符。"},
    {m::按钮5, "𠮷野家", "2024年5月", "7日", "客户名称" + kUnencodable},
    {m::按钮1, "东街饭店", "sub/", "x", "年月不能含有“/”或“\\”。"},
    {m::按钮1, "东街饭店", "2024年5月", "7日\t", "日不能含有控制字符。"},
    {m::按钮1, "东街饭店", "2024年5月😀", "7日", "年月" + kUnencodable},
    {m::按钮1, "东街饭店", "..", "", "年月不能是“.”或“..”。"},
    {m::按钮1, "东街饭店", "", "东街饭店", "年月不能为空。"},
    {m::按钮1, "东街饭店", "2024年5月", "", "日不能为空。"},
};

TEST_P(RejectedQueryInput, IsRefusedWithoutReadingAnything) {
    const RejectedQuery& c = GetParam();
    put(kExample);
    put(kBelow);
    const Files before = folder();
    setDate(c.yearMonth, c.day);
    host.type(m::编辑框1, c.customer);
    host.setText(m::编辑框5, "旧详细");

    host.click(c.button);

    EXPECT_EQ(host.messages, std::vector{error(c.message)});
    EXPECT_EQ(shown(m::编辑框5), "旧详细");
    EXPECT_EQ(folder(), before);
    EXPECT_TRUE(folderUntouched());
}

INSTANTIATE_TEST_SUITE_P(Delivery, RejectedQueryInput, ::testing::ValuesIn(kRejectedQueries));

// Each data file is of one kind: no delivery writes a day's record into a
// customer's ledger, nor a customer's ledger into a day file, whatever the
// boxes say. A ledger 东街饭店.ini, and the day file of a date typed in
// words, 五月7日.ini.
const Files kTwoKinds = {{"东街饭店.ini", kExampleLedger}, {"五月7日.ini", "[当日]\r\n总=3\r\n[明细]\r\n西湖酒家=3\r\n"}};

struct MixedKinds {
    ControlId button;
    std::string customer, yearMonth, day;
    std::string message;
    ControlId box;
};

void PrintTo(const MixedKinds& c, std::ostream* os) { *os << c.message; }

class FileOfAnotherKind : public DeliveryTest, public ::testing::WithParamInterface<MixedKinds> {};

const MixedKinds kMixedKinds[] = {
    {m::按钮4, "西湖酒家", "东街", "饭店", "年月和日不能是“东街饭店”（客户账本的名字）。", m::编辑框15},
    {m::按钮4, "五月7日", "2024年5月", "7日", "客户名称不能是“五月7日”（当日记录文件的名字）。", m::编辑框1},
    {m::按钮1, "", "东街", "饭店", "年月和日不能是“东街饭店”（客户账本的名字）。", m::编辑框15},
};

TEST_P(FileOfAnotherKind, IsRefusedAndNoFileChanges) {
    const MixedKinds& c = GetParam();
    put(kTwoKinds);
    const Files before = folder();
    setDate(c.yearMonth, c.day);
    host.setText(m::编辑框5, "旧详细");
    host.type(m::编辑框1, c.customer);
    host.type(m::编辑框13, "5");

    host.click(c.button);

    EXPECT_EQ(folder(), before);
    EXPECT_EQ(host.messages, std::vector{error(c.message)});
    EXPECT_EQ(shown(m::编辑框5), "旧详细");
    if (c.button == m::按钮4) {
        EXPECT_EQ(host.focus(), c.box);
    }
}

INSTANTIATE_TEST_SUITE_P(Delivery, FileOfAnotherKind, ::testing::ValuesIn(kMixedKinds));

TEST_F(DeliveryTest, ALedgerThatADayWasOnceMixedIntoStillTakesItsCustomersDeliveries) {
    const std::string mixed = kExampleLedger + "[当日]\r\n总=5\r\n[明细]\r\n西湖酒家=5\r\n";
    put({{"东街饭店.ini", mixed}});
    setDate("2024年5月", "8日");

    deliver("东街饭店", "2");

    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(shown(m::编辑框4), "17");
    EXPECT_EQ(folder().at("2024年5月8日.ini"), encodeGbk("[当日]\r\n总=2\r\n[明细]\r\n东街饭店=2\r\n").value());
}

TEST_F(DeliveryTest, TheQueriesReadNamesThatOnlyTheIniFormatRefuses) {
    // Such a name can be a file; only a delivery, which writes it as a key or
    // a section name, must refuse it.
    put({{"东街=饭店.ini", "[总明细]\r\n总=3\r\n"}, {"2024]5月7=日.ini", "[当日]\r\n总=4\r\n"}});
    host.type(m::编辑框1, "东街=饭店");
    host.click(m::按钮5);
    EXPECT_EQ(shown(m::编辑框5), "[总明细]\r\n总=3\r\n");

    setDate("2024]5月", "7=日");
    host.click(m::按钮1);
    EXPECT_EQ(shown(m::编辑框5), "[当日]\r\n总=4\r\n");
    EXPECT_TRUE(host.messages.empty());
}

class FailedSave : public DeliveryTest {
protected:
    // What the displays show of the files as they stand.
    void expectDisplaysShowTheFiles() {
        EXPECT_EQ(shown(m::编辑框3), "15");
        EXPECT_EQ(shown(m::编辑框4), "15");
        EXPECT_EQ(shown(m::编辑框5), kExampleLedger);
        EXPECT_EQ(shown(m::编辑框17), "15");
    }
    static std::string failure(const std::string& file, const std::string& reason) {
        return "保存文件“" + file + "”失败：" + reason + "。没有任何文件被修改。";
    }
};

TEST_F(FailedSave, AtAnyWriteChangesNoFileAndTheDisplaysShowWhatTheFilesHold) {
    put(kExample);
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
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0] == error(failure("2024年5月7日.ini", "磁盘空间不足")) ||
                    host.messages[0] == error(failure("东街饭店.ini", "磁盘空间不足")) ||
                    host.messages[0] == error(failure("2024年5月.csv", "磁盘空间不足")))
            << host.messages[0].text;
        EXPECT_FALSE(fs::exists(dir / u8"送货流水")) << "the log's new folder goes with the failed save";
        expectDisplaysShowTheFiles();
        // Not recorded: the customer stays, ready to be recorded again.
        EXPECT_EQ(shown(m::编辑框1), "东街饭店");
        EXPECT_EQ(host.focus(), m::编辑框1);
    }
    // Every step up to the first rename can be taken back: the log's new
    // folder made and its parent flushed, the journal made, each temporary
    // (ledger, day file, log) made, written and flushed, the folders flushed,
    // the journal written and flushed, the first rename.
    EXPECT_EQ(failures, 17);
    Files after = toGbk({{"东街饭店.ini", "[总明细]\r\n总=18\r\n[月明细]\r\n2024年5月=18\r\n"
                                          "[////////2024年5月////////]\r\n2024年5月7日=3\r\n"},
                         {"2024年5月7日.ini", "[当日]\r\n总=18\r\n[明细]\r\n东街饭店=3\r\n"}});
    after[logPath("2024年5月")] = newLog({{"2024年5月7日", "东街饭店", "3"}});
    EXPECT_EQ(folder(), after);
}

TEST_F(FailedSave, RetryingAfterAFailureRecordsTheDeliveryOnce) {
    put(kExample);
    disk.failAt = 1;
    disk.error = EACCES;
    deliver("东街饭店", "3");
    // The first step makes the month's log folder: the log's file is named.
    EXPECT_EQ(host.messages, std::vector{error(failure("2024年5月.csv", "没有读写权限"))});
    expectDisplaysShowTheFiles();

    // The operator puts the disk right and clicks again.
    disk.failAt = 0;
    host.click(m::按钮4);

    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(readBytes(dir / u8"东街饭店.ini"),
              encodeGbk("[总明细]\r\n总=18\r\n[月明细]\r\n2024年5月=18\r\n[////////2024年5月////////]\r\n"
                        "2024年5月7日=3\r\n")
                  .value());
    EXPECT_EQ(shown(m::编辑框17), "18");
    EXPECT_EQ(shown(m::编辑框1), "");
}

TEST_F(FailedSave, OfANewCustomerLeavesNoLedgerAndEmptyDisplays) {
    disk.failAt = 3;  // the second file's write
    deliver("东街饭店", "10");

    EXPECT_EQ(folder(), Files{});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(shown(m::编辑框3), "");
    EXPECT_EQ(shown(m::编辑框4), "");
    EXPECT_EQ(shown(m::编辑框5), "");
    EXPECT_EQ(shown(m::编辑框17), "");
}

}  // namespace
}  // namespace songhuo
