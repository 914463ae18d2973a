// Member registration through the add-member button.
#include <map>

#include <gmock/gmock.h>

#include "membership_test.h"

namespace songhuo::testing {
namespace {

using Files = std::map<std::string, std::string>;  // file name: content, both UTF-8

// The folder's expected snapshot: names as on disk, contents in GBK.
Files inGbk(const Files& files) {
    Files result;
    for (const auto& [name, content] : files) result[name] = gbk(content);
    return result;
}

const std::string kZhangSan = "[1001]\r\n姓名=张三\r\n手机=\r\n积分=100\r\n";
const std::string kZhangSanLog = "100+100积分 \r\n";
const std::string kLiSi = "[1002]\r\n姓名=李四\r\n手机=13800000000\r\n积分=50\r\n";

class AddMember : public MembershipTest {
protected:
    void reset(const Files& files) {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        for (const auto& [name, content] : files) writeBytes(dir / name, gbk(content));
        host.messages.clear();
    }
};

TEST_F(AddMember, Cases) {
    const struct {
        const char* what;
        Files before;
        const char *card, *name, *phone, *points;
        MemoryHost::Message message;
        Files after;  // the whole folder
    } cases[] = {
        {"empty card", {}, "", "张三", "", "100", error("请输入卡号，没有卡号不能办理会员哦~"), {}},
        {"empty card and name", {}, "", "", "", "", error("请输入卡号，没有卡号不能办理会员哦~"), {}},
        {"empty name", {}, "1001", "", "", "100", error("请输入姓名，姓名是用来确认卡的主人身份的~"), {}},
        {"duplicate",
         {{"vip.ini", kZhangSan}, {"1001.txt", kZhangSanLog}},
         "1001", "李四", "139", "5",
         error("请核对会员卡号，发现重复！"),
         {{"vip.ini", kZhangSan}, {"1001.txt", kZhangSanLog}}},
        {"duplicate, section names ignore letter case",
         {{"vip.ini", "[A1]\r\n姓名=张三\r\n手机=\r\n积分=1\r\n"}},
         "a1", "李四", "", "5",
         error("请核对会员卡号，发现重复！"),
         {{"vip.ini", "[A1]\r\n姓名=张三\r\n手机=\r\n积分=1\r\n"}}},
        {"empty opening points and phone", {}, "1001", "张三", "", "",
         {"添加会员成功！", 0, "成功"},
         {{"vip.ini", "[1001]\r\n姓名=张三\r\n手机=\r\n积分=\r\n"}, {"1001.txt", "+积分 \r\n"}}},
        {"opening points kept as typed", {}, "1001", "张三", "13800000000", "0100",
         {"添加会员成功！", 0, "成功"},
         {{"vip.ini", "[1001]\r\n姓名=张三\r\n手机=13800000000\r\n积分=0100\r\n"},
          {"1001.txt", "0100+0100积分 \r\n"}}},
        // A blank card is a card: the INI format trims it to the section
        // with the empty name (the lines before the first header), the log
        // keeps the blanks in its file name.
        {"blank card", {{"vip.ini", kLiSi}}, "  ", "张三", "", "5",
         {"添加会员成功！", 0, "成功"},
         {{"vip.ini", "姓名=张三\r\n手机=\r\n积分=5\r\n" + kLiSi}, {"  .txt", "5+5积分 \r\n"}}},
        {"two members with one name",
         {{"vip.ini", kZhangSan}, {"1001.txt", kZhangSanLog}},
         "1002", "张三", "", "7",
         {"添加会员成功！", 0, "成功"},
         {{"vip.ini", kZhangSan + "[1002]\r\n姓名=张三\r\n手机=\r\n积分=7\r\n"},
          {"1001.txt", kZhangSanLog},
          {"1002.txt", "7+7积分 \r\n"}}},
        // A card whose section lacks both "姓名" and "积分" is free: its keys
        // are written over and its log is started afresh.
        {"section without name or points",
         {{"vip.ini", "[1001]\r\n手机=137\r\n积分=\r\n"}, {"1001.txt", "old"}},
         "1001", "张三", "", "100",
         {"添加会员成功！", 0, "成功"},
         {{"vip.ini", "[1001]\r\n手机=\r\n积分=100\r\n姓名=张三\r\n"}, {"1001.txt", kZhangSanLog}}},
        // Unlike the points alone, the name too marks a card as taken: a
        // member registered without opening points keeps name and log.
        {"registered without points",
         {{"vip.ini", "[1001]\r\n姓名=张三\r\n手机=\r\n积分=\r\n"}, {"1001.txt", "+积分 \r\n"}},
         "1001", "李四", "", "100",
         error("请核对会员卡号，发现重复！"),
         {{"vip.ini", "[1001]\r\n姓名=张三\r\n手机=\r\n积分=\r\n"}, {"1001.txt", "+积分 \r\n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset(c.before);
        fillMember(c.card, c.name, c.phone, c.points);
        host.click(m::按钮3);
        EXPECT_EQ(onlyMessage(), c.message);
        EXPECT_EQ(snapshot(dir.path()), inGbk(c.after));
        EXPECT_EQ(shown(m::编辑框9), c.card);  // the boxes keep their texts
        EXPECT_EQ(shown(m::编辑框12), c.points);
    }
}

TEST_F(AddMember, TheSameCardTwiceIsADuplicateAndTheLookupKeepsTheStoredPoints) {
    fillMember("1001", "张三", "", "100");
    host.click(m::按钮3);
    const auto after = snapshot(dir.path());
    host.type(m::编辑框10, "李四");
    host.type(m::编辑框12, "999");
    host.click(m::按钮3);
    EXPECT_EQ(host.messages.back(), error("请核对会员卡号，发现重复！"));
    EXPECT_EQ(rt.globals.memberLookup, "100");
    EXPECT_EQ(snapshot(dir.path()), after);
}

// A card whose entries are there but cannot be read as GBK (a name outside
// code page 936 in a file saved in Unicode, or a registry saved in UTF-8
// without its mark) is not free: registering over it would lose a member.
TEST_F(AddMember, ACardWhoseEntriesCannotBeReadIsNotTakenOver) {
    const std::string registries[] = {
        "\xEF\xBB\xBF[1001]\r\n姓名=小😀\r\n手机=\r\n积分=\r\n",
        "[1001]\r\n姓名=张三\r\n手机=\r\n积分=100\r\n",
    };
    for (const std::string& vip : registries) {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        writeBytes(dir / "vip.ini", vip);
        host.messages.clear();
        fillMember("1001", "李四", "", "5");
        host.click(m::按钮3);
        EXPECT_EQ(onlyMessage(), error("请核对会员卡号，发现重复！"));
        EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"vip.ini", vip}}));
    }
}

// The administrator's section is free while it holds only "密码"; a member
// registered under 999999 joins it and the password stays as it is, plain or
// hashed.
TEST_F(AddMember, Card999999LeavesThePasswordAsItIs) {
    const std::string plain = expected("admin/before/vip.ini");
    const std::string hashed = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
    for (const std::string& password : {std::string("8888"), hashed}) {
        SCOPED_TRACE(password);
        auto withPassword = [&](std::string bytes) { return bytes.replace(bytes.find("8888"), 4, password); };
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        writeBytes(dir / "vip.ini", withPassword(plain));
        host.messages.clear();

        fillMember("999999", "王五", "13900000000", "20");
        host.click(m::按钮3);
        EXPECT_EQ(onlyMessage(), (MemoryHost::Message{"添加会员成功！", 0, "成功"}));
        EXPECT_EQ(file("vip.ini"), withPassword(expected("admin/after/vip.ini")));
        EXPECT_EQ(file("999999.txt"), expected("admin/after/999999.txt"));
        StagedFiles files = rt.stageFiles();
        EXPECT_EQ(files.readIniItem(rt.globals.vipIniPath, "999999", "密码"_gbk), password);
    }
}

// Texts that would leave the data folder, or that a file name or a section
// name cannot carry, never become a card.
TEST_F(AddMember, CardsThatCannotNameAFileOrASectionAreRefused) {
    start("admin/before");
    const auto before = snapshot(dir.path());
    const struct {
        std::string card;
        std::string message;
    } cases[] = {
        {"../x", "卡号不能含有“/”或“\\”。"},
        {"a\\b", "卡号不能含有“/”或“\\”。"},
        {"..", "卡号不能是“.”或“..”。"},
        {".", "卡号不能是“.”或“..”。"},
        {"a\tb", "卡号不能含有控制字符。"},
        {"10\n01", "卡号不能含有控制字符。"},
        {"a]b", "卡号不能含有“]”。"},
        {std::string(300, '1'), "卡号太长，不能作为文件名。"},
        {"1😀", "卡号含有不能保存的字符（如生僻字或表情符号）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        host.messages.clear();
        fillMember(c.card, "张三", "", "100");
        host.click(m::按钮3);
        EXPECT_EQ(onlyMessage(), error(c.message));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// Every text that reaches a file must be stored as typed or not at all.
TEST_F(AddMember, TextsThatCannotBeStoredAsTypedAreRefused) {
    start("admin/before");
    const auto before = snapshot(dir.path());
    const struct {
        const char *card, *name, *phone, *points;
        std::string message;
    } cases[] = {
        {"1001", "张😀", "", "100", "姓名含有不能保存的字符（如生僻字或表情符号）。"},
        {"1001", "张三", "𠮷", "100", "手机含有不能保存的字符（如生僻字或表情符号）。"},
        {"1001", "张三", "", "1😀", "积分含有不能保存的字符（如生僻字或表情符号）。"},
        {"1001", "张三\r\n[999999]", "", "100", "姓名不能含有换行符。"},
        {"1001", "张三", "", "100\r\n-100", "积分不能含有换行符。"},
        // Box by box: the first box in the form's order is named.
        {"1😀", "张😀", "𠮷", "1😀", "卡号含有不能保存的字符（如生僻字或表情符号）。"},
        {"1001", "张三", "𠮷", "1😀", "手机含有不能保存的字符（如生僻字或表情符号）。"},
        // The empty boxes come first, as they always did.
        {"1😀", "", "", "", "请输入姓名，姓名是用来确认卡的主人身份的~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        host.messages.clear();
        fillMember(c.card, c.name, c.phone, c.points);
        host.click(m::按钮3);
        EXPECT_EQ(onlyMessage(), error(c.message));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST_F(AddMember, AFailedSaveIsReportedAndChangesNoFile) {
    start("admin/before");
    const auto before = snapshot(dir.path());
    fillMember("1001", "张三", "", "100");
    // Every write and flush in turn fails, until the registration needs no more.
    for (disk.failAt = 1;; ++disk.failAt) {
        SCOPED_TRACE(disk.failAt);
        disk.calls = 0;
        host.messages.clear();
        host.click(m::按钮3);
        if (host.messages.back().title != "错误") break;
        // Steps that serve both files (their folder, the journal) are told
        // under one of them.
        EXPECT_THAT(onlyMessage(), ::testing::AnyOf(saveFailure(dir / "1001.txt"), saveFailure(dir / "vip.ini")));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    EXPECT_GT(disk.failAt, 10);
    EXPECT_EQ(onlyMessage(), (MemoryHost::Message{"添加会员成功！", 0, "成功"}));
    EXPECT_EQ(file("1001.txt"), gbk(kZhangSanLog));
}

TEST_F(AddMember, ALogThatCannotBeReplacedIsReported) {
    fs::create_directory(dir / "1001.txt");
    const auto before = snapshot(dir.path());
    fillMember("1001", "张三", "", "100");
    host.click(m::按钮3);
    EXPECT_EQ(onlyMessage(), error(decodeGbk(saveFailureMessage({dir / "1001.txt", "同名的文件夹已存在"_gbk}))));
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_FALSE(fs::exists(dir / "vip.ini"));
}

}  // namespace
}  // namespace songhuo::testing
