// A member registered with card 1001 and 100 opening points, then one
// redemption of 30 points for a towel: both files byte for byte after each
// step.

#include "membership_test.h"

namespace songhuo::testing {
namespace {

using WorkedExample = MembershipTest;

TEST_F(WorkedExample, RegistrationThenRedemption) {
    fillMember("1001", "张三", "", "100");
    host.click(m::按钮3);
    EXPECT_EQ(onlyMessage(), (MemoryHost::Message{"添加会员成功！", 0, "成功"}));
    EXPECT_EQ(file("1001.txt"), expected("worked-example/registered/1001.txt"));
    EXPECT_EQ(file("1001.txt").size(), 14u);
    EXPECT_EQ(file("vip.ini"), expected("worked-example/registered/vip.ini"));

    host.messages.clear();
    fillRedemption("1001", "100", "30", "毛巾");
    host.click(m::按钮2);
    EXPECT_EQ(onlyMessage(), (MemoryHost::Message{"恭喜你兑换成功", 0, "恭喜"}));
    EXPECT_EQ(file("1001.txt"), expected("worked-example/redeemed/1001.txt"));
    EXPECT_EQ(file("vip.ini"), expected("worked-example/redeemed/vip.ini"));
    EXPECT_EQ(snapshot(dir.path()).size(), 2u);
    EXPECT_NE(rt.globals.ledgerFileNo, 0);

    // The operations clear no box.
    EXPECT_EQ(shown(m::编辑框9), "1001");
    EXPECT_EQ(shown(m::编辑框10), "张三");
    EXPECT_EQ(shown(m::编辑框12), "100");
    EXPECT_EQ(shown(m::编辑框1), "1001");
    EXPECT_EQ(shown(m::编辑框6), "70");  // but the balance, which is now the stored one
    EXPECT_EQ(shown(m::编辑框7), "30");
    EXPECT_EQ(shown(m::编辑框8), "毛巾");
}

// By the time the operator reads the answer, the files are on disk and the
// data folder is free for another copy of the program.
TEST_F(WorkedExample, TheAnswerComesAfterTheCommitWithTheFolderUnlocked) {
    std::vector<std::string> seen;
    host.onMessage = [&](const MemoryHost::Message&) {
        EXPECT_TRUE(folderIsFree(dir.path())) << "the folder is still locked";
        seen.push_back(fs::exists(dir / "1001.txt") ? file("1001.txt") : "");
    };
    fillMember("1001", "张三", "", "100");
    host.click(m::按钮3);
    host.click(m::按钮3);  // refused: a duplicate, found by reading vip.ini
    fillRedemption("1001", "100", "30", "毛巾");
    host.click(m::按钮2);
    fillRedemption("1001", "70", "100", "毛巾");
    host.click(m::按钮2);  // refused: too few points
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], expected("worked-example/registered/1001.txt"));
    EXPECT_EQ(seen[2], expected("worked-example/redeemed/1001.txt"));
}

}  // namespace
}  // namespace songhuo::testing
