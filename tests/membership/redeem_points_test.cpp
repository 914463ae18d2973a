// Points redemption through the redeem button, for card 1001 registered
// with 100 points (the worked example's files after the registration).
#include <gmock/gmock.h>

#include "membership_test.h"

namespace songhuo::testing {
namespace {

// The opening points stand first with no line break after them, so the credit line follows
// directly: "100" and then "+100积分 ", 14 bytes in GBK.
const std::string kRegistered = "100+100积分 \r\n";

// The whole vip.ini expected for card 1001. The phone stays empty, and only the points differ
// between tests.
std::string registry(std::string_view points) {
    return gbk("[1001]\r\n姓名=张三\r\n手机=\r\n积分=" + std::string(points) + "\r\n");
}
// One redemption line in GBK. The cost is kept as text, so "030" gives "-030", and the clock text
// follows the item with nothing between them.
std::string line(std::string_view cost, std::string_view item, const std::string& clock = kClock) {
    return gbk("-" + std::string(cost) + " 物品：" + std::string(item) + clock + "\r\n");
}

class RedeemPoints : public MembershipTest {
protected:
    RedeemPoints() { start("worked-example/registered"); }

    // Brings back the registered state between cases of one test. The messages must go too, since
    // onlyMessage expects exactly one.
    void reset() {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        start("worked-example/registered");
        host.messages.clear();
    }
};

const MemoryHost::Message kSuccess{"恭喜你兑换成功", 0, "恭喜"};

// Where vip.ini holds the card's balance as a figure, the cost is taken
// from it (the box must agree); where it holds none, from the box.
TEST_F(RedeemPoints, Cases) {
    const struct {
        const char* what;
        const char *stored, *current, *cost, *item;
        MemoryHost::Message message;
        std::string points;   // "积分" afterwards
        std::string logLine;  // appended to the log; empty: none
    } cases[] = {
        {"balance equals cost", "100", "100", "100", "毛巾", kSuccess, "0", line("100", "毛巾")},
        {"balance one below cost", "99", "99", "100", "毛巾", error("您的积分还不够哦~"), "99", ""},
        {"nothing to spend", "0", "0", "1", "毛巾", error("您的积分还不够哦~"), "0", ""},
        {"cost logged as typed", "100", "100", "030", "毛巾", kSuccess, "70", line("030", "毛巾")},
        {"negative cost raises the balance", "100", "100", "-20", "毛巾", kSuccess, "120", line("-20", "毛巾")},
        {"empty item", "100", "100", "30", "", kSuccess, "70", line("30", "")},
        {"empty cost", "100", "100", "", "毛巾", kSuccess, "100", line("", "毛巾")},
        {"negative balance covering a negative cost", "-5", "-5", "-5", "毛巾", kSuccess, "0", line("-5", "毛巾")},
        {"negative balance below a negative cost", "-5", "-5", "-4", "毛巾", error("您的积分还不够哦~"), "-5", ""},
        {"beyond 32 bits", "2147483647", "2147483647", "-2147483648", "毛巾", kSuccess, "4294967295",
         line("-2147483648", "毛巾")},
        {"the stored figure with leading zeros", "0100", "100", "30", "毛巾", kSuccess, "70", line("30", "毛巾")},
        {"a stored balance past what the box takes", "4294967295", "2147483647", "30", "毛巾",
         error("卡号为“1001”的会员现有积分是 4294967295，与当前积分不符，请核对后再兑换。"), "4294967295", ""},
        {"a stored balance in words: the box stands", "一百", "500", "30", "毛巾", kSuccess, "470",
         line("30", "毛巾")},
        {"no stored balance: the box stands", "", "100", "30", "毛巾", kSuccess, "70", line("30", "毛巾")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        writeBytes(dir / "vip.ini", registry(c.stored));
        fillRedemption("1001", c.current, c.cost, c.item);
        host.click(m::按钮2);
        EXPECT_EQ(onlyMessage(), c.message);
        EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{
                                            {"1001.txt", gbk(kRegistered) + c.logLine},
                                            {"vip.ini", registry(c.points)}}));
        // After a redemption the box shows the new balance; a refusal
        // leaves it as typed.
        EXPECT_EQ(shown(m::编辑框6), c.logLine.empty() ? std::string(c.current) : c.points);
        EXPECT_EQ(shown(m::编辑框7), c.cost);
    }
}

// A box that is not the stored balance (typed from memory, or left showing
// the balance before an earlier redemption) is refused with the balance
// vip.ini holds, and nothing is written.
TEST_F(RedeemPoints, ABoxThatDisagreesWithTheStoredBalanceIsRefused) {
    const std::string told = "卡号为“1001”的会员现有积分是 100，与当前积分不符，请核对后再兑换。";
    for (const char* current : {"500", "99", "", "-"}) {
        SCOPED_TRACE(current);
        reset();
        const auto before = snapshot(dir.path());
        fillRedemption("1001", current, "30", "毛巾");
        host.click(m::按钮2);
        EXPECT_EQ(onlyMessage(), error(told));
        EXPECT_EQ(snapshot(dir.path()), before);
        EXPECT_EQ(shown(m::编辑框6), current);
    }
}

// Two clicks in a row take the cost twice, each from the balance before it:
// 500, 300, 100. A box set back to a balance already spent gives nothing
// away.
TEST_F(RedeemPoints, TwiceInARowTakesFromTheNewBalance) {
    writeBytes(dir / "vip.ini", registry("500"));
    fillRedemption("1001", "500", "200", "毛巾");
    host.click(m::按钮2);
    EXPECT_EQ(shown(m::编辑框6), "300");
    const std::string later = "当前时间：2024年5月7日 14:03:10";
    host.setText(m::标签17, later);
    host.click(m::按钮2);
    EXPECT_EQ(host.messages, (std::vector{kSuccess, kSuccess}));
    EXPECT_EQ(shown(m::编辑框6), "100");
    EXPECT_EQ(file("vip.ini"), registry("100"));
    EXPECT_EQ(file("1001.txt"), gbk(kRegistered) + line("200", "毛巾") + line("200", "毛巾", later));

    host.messages.clear();
    const auto before = snapshot(dir.path());
    host.type(m::编辑框6, "300");
    host.click(m::按钮2);
    EXPECT_EQ(onlyMessage(), error("卡号为“1001”的会员现有积分是 100，与当前积分不符，请核对后再兑换。"));
    EXPECT_EQ(snapshot(dir.path()), before);
}

// The stored balance is read under the folder's lock: one changed by
// another copy of the program since the box was filled is the one the box
// must show.
TEST_F(RedeemPoints, ABalanceChangedByAnotherCopyIsTheOneTested) {
    fillRedemption("1001", "100", "30", "毛巾");
    writeBytes(dir / "vip.ini", registry("70"));  // the other copy's redemption
    const auto before = snapshot(dir.path());
    host.click(m::按钮2);
    EXPECT_EQ(onlyMessage(), error("卡号为“1001”的会员现有积分是 70，与当前积分不符，请核对后再兑换。"));
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(RedeemPoints, TwoRedemptionsFollowTheCreditLineInOrder) {
    fillRedemption("1001", "100", "30", "毛巾");
    host.click(m::按钮2);
    // The current points are typed anew as 70, because the balance is taken from the box: 70 - 20
    // = 50.
    fillRedemption("1001", "70", "20", "牙刷");
    host.click(m::按钮2);
    EXPECT_EQ(file("vip.ini"), registry("50"));
    EXPECT_EQ(file("1001.txt"), gbk(kRegistered) + line("30", "毛巾") + line("20", "牙刷"));
}

// A customer text that is no registered card makes up no section and stores
// no balance for nobody.
TEST_F(RedeemPoints, NoRegisteredMemberNoRedemption) {
    // The current points are 100 against a cost of 30, except in the third case: there 0 would be
    // too few, so the message shows which check runs first. The sections of 1003 and 999999 exist
    // but hold no "姓名", and so count as no member.
    const struct {
        const char* what;
        std::string registryFile;  // UTF-8; empty: no vip.ini
        const char *customer, *current;
        std::string message;
    } cases[] = {
        {"no vip.ini", "", "1001", "100", "没有卡号为“1001”的会员，请核对客户名称。"},
        {"unknown card", "[1001]\r\n姓名=张三\r\n积分=100\r\n", "1003", "100",
         "没有卡号为“1003”的会员，请核对客户名称。"},
        {"the member comes before the balance", "[1001]\r\n姓名=张三\r\n积分=100\r\n", "1003", "0",
         "没有卡号为“1003”的会员，请核对客户名称。"},
        {"a section with a phone alone", "[1003]\r\n手机=137\r\n积分=\r\n", "1003", "100",
         "没有卡号为“1003”的会员，请核对客户名称。"},
        {"the administrator's section", "[999999]\r\n密码=8888\r\n", "999999", "100",
         "没有卡号为“999999”的会员，请核对客户名称。"},
        {"empty customer", "[1001]\r\n姓名=张三\r\n积分=100\r\n", "", "100",
         "请在客户名称中输入会员卡号，没有卡号不能兑换积分。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied without restoring the registered files, since each case brings its own vip.ini
        // or none.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        if (!c.registryFile.empty()) writeBytes(dir / "vip.ini", gbk(c.registryFile));
        host.messages.clear();
        // Taken after the case's vip.ini is written, so any later difference comes from the click.
        const auto before = snapshot(dir.path());
        fillRedemption(c.customer, c.current, "30", "毛巾");
        host.click(m::按钮2);
        EXPECT_EQ(onlyMessage(), error(c.message));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST_F(RedeemPoints, AMemberWhoseLogIsMissingGetsItBackWithTheRedemption) {
    fs::remove(dir / "1001.txt");
    fillRedemption("1001", "100", "30", "毛巾");
    host.click(m::按钮2);
    EXPECT_EQ(onlyMessage(), kSuccess);
    EXPECT_EQ(file("vip.ini"), registry("70"));
    // The log starts again with the redemption alone; the opening points and the credit line are
    // not rebuilt.
    EXPECT_EQ(file("1001.txt"), line("30", "毛巾"));
}

// A log that exists but cannot be read is never started afresh over its
// records, nor is the balance changed without its line.
TEST_F(RedeemPoints, ALogThatCannotBeOpenedIsReported) {
    fs::remove(dir / "1001.txt");
    // A directory in the log's place exists, so it is not missing, yet it cannot be opened as a
    // file.
    fs::create_directory(dir / "1001.txt");
    const auto before = snapshot(dir.path());
    fillRedemption("1001", "100", "30", "毛巾");
    host.click(m::按钮2);
    EXPECT_EQ(onlyMessage(), error(decodeGbk(saveFailureMessage({dir / "1001.txt", "文件无法打开"_gbk}))));
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_TRUE(fs::is_directory(dir / "1001.txt"));
}

TEST_F(RedeemPoints, CustomerTextsThatCannotNameACardAreRefused) {
    const auto before = snapshot(dir.path());
    // The customer text serves both as a file name and as a section name in vip.ini. Separators
    // and ".." would lead to another path, "]" would end the section header early, 300 digits are
    // too long for a file name, and the emoji has no GBK form.
    const struct {
        std::string customer;
        std::string message;
    } cases[] = {
        {"../1001", "客户名称不能含有“/”或“\\”。"},
        {"1001\\", "客户名称不能含有“/”或“\\”。"},
        {"..", "客户名称不能是“.”或“..”。"},
        {"1001\t", "客户名称不能含有控制字符。"},
        {"1001]", "客户名称不能含有“]”。"},
        {std::string(300, '1'), "客户名称太长，不能作为文件名。"},
        {"1001😀", "客户名称含有不能保存的字符（如生僻字或表情符号）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        host.messages.clear();
        fillRedemption(c.customer, "100", "30", "毛巾");
        host.click(m::按钮2);
        EXPECT_EQ(onlyMessage(), error(c.message));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST_F(RedeemPoints, TextsThatCannotBeStoredAsTypedAreRefused) {
    const auto before = snapshot(dir.path());
    // The line break case matters because the log keeps one record per line: the item's second
    // half would otherwise stand there as a credit of 1000 points.
    const struct {
        const char *current, *cost, *item;
        std::string message;
    } cases[] = {
        {"100", "30", "毛😀", "兑换物品含有不能保存的字符（如生僻字或表情符号）。"},
        {"100", "30", "毛巾\r\n+1000积分 ", "兑换物品不能含有换行符。"},
        {"100", "3😀", "毛巾", "需要积分含有不能保存的字符（如生僻字或表情符号）。"},
        {"1😀", "30", "毛巾", "当前积分含有不能保存的字符（如生僻字或表情符号）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        host.messages.clear();
        fillRedemption("1001", c.current, c.cost, c.item);
        host.click(m::按钮2);
        EXPECT_EQ(onlyMessage(), error(c.message));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST_F(RedeemPoints, AFailedSaveIsReportedAndChangesNoFile) {
    // The boxes are filled once and keep their texts, so each click below tries the same
    // redemption against the same files.
    const auto before = snapshot(dir.path());
    fillRedemption("1001", "100", "30", "毛巾");
    // Every write and flush in turn fails, until the redemption needs no more.
    for (disk.failAt = 1;; ++disk.failAt) {
        SCOPED_TRACE(disk.failAt);
        // The count starts over for each click, so failAt names a step within this one attempt.
        disk.calls = 0;
        host.messages.clear();
        host.click(m::按钮2);
        // The first box without the error title ends the loop, and it stays in the list for the
        // check after it.
        if (host.messages.back().title != "错误") break;
        // Steps that serve both files (their folder, the journal) are told
        // under one of them.
        EXPECT_THAT(onlyMessage(), ::testing::AnyOf(saveFailure(dir / "vip.ini"), saveFailure(dir / "1001.txt")));
        // A failure at any step, even after one file has been handled, must leave both files as
        // they were.
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    // At least ten different steps must have failed first, or the loop would have proved little.
    EXPECT_GT(disk.failAt, 10);
    EXPECT_EQ(onlyMessage(), kSuccess);
    // A single line and one deduction show that the failed attempts left nothing behind to be
    // applied later.
    EXPECT_EQ(file("1001.txt"), gbk(kRegistered) + line("30", "毛巾"));
    EXPECT_EQ(file("vip.ini"), registry("70"));
}

}  // namespace
}  // namespace songhuo::testing
