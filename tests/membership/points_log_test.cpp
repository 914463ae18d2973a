// The points log's own operations, below the two that use them.
#include "membership/points_log.h"

#include "membership_test.h"

namespace songhuo::testing {
namespace {

using PointsLog = MembershipTest;

// The key arrives as GBK bytes while the expected name is given as Unicode, so the second check
// fails if the bytes are used as a file name unconverted.
TEST_F(PointsLog, PathIsTheKeyAndTxtInTheDataFolderNamedAsTheOperatorReadsIt) {
    EXPECT_EQ(pointsLogPath(rt, "1001"), dir / "1001.txt");
    EXPECT_EQ(pointsLogPath(rt, gbk("会员 7")), dir / u8"会员 7.txt");
    host.folder = dir / "elsewhere";  // asked afresh on every call
    EXPECT_EQ(pointsLogPath(rt, "1001"), dir / "elsewhere" / "1001.txt");
}

TEST_F(PointsLog, AnAppendToAMissingLogWritesNothingAndLeavesFileNumberZero) {
    // A nonzero start value shows that the append itself sets the number to 0.
    rt.globals.ledgerFileNo = 5;
    StagedFiles files = rt.stageFiles();
    appendPointsLogLine(rt, files, "1001", "-30");
    EXPECT_EQ(rt.globals.ledgerFileNo, 0);
    // With nothing staged, the commit still succeeds: nullopt means no failure.
    EXPECT_EQ(files.commit(), std::nullopt);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

// Every line appended in one operation lands, in order of the appends.
TEST_F(PointsLog, CreateThenAppendSeveralTimes) {
    // The old text must vanish, because creating a log replaces the file instead of adding to it.
    writeBytes(dir / "1001.txt", "old records");
    StagedFiles files = rt.stageFiles();
    createPointsLog(rt, files, "1001", "100");
    appendPointsLogLine(rt, files, "1001", creditLine("100"));
    // Copied now because the next append sets the global again.
    const std::int32_t first = rt.globals.ledgerFileNo;
    appendPointsLogLine(rt, files, "1001", redemptionLine("30", gbk("毛巾"), gbk(kClock)));
    EXPECT_NE(first, 0);
    EXPECT_NE(rt.globals.ledgerFileNo, 0);
    ASSERT_EQ(files.commit(), std::nullopt);
    EXPECT_EQ(file("1001.txt"), expected("worked-example/redeemed/1001.txt"));
}

TEST_F(PointsLog, MissingMeansAbsentNotUnreadable) {
    // A directory under the log's name stands for something that exists but cannot be read as a
    // file.
    fs::create_directory(dir / "dir.txt");
    writeBytes(dir / "1001.txt", "100");
    StagedFiles files = rt.stageFiles();
    EXPECT_TRUE(pointsLogMissing(rt, files, "1002"));
    EXPECT_FALSE(pointsLogMissing(rt, files, "1001"));
    EXPECT_FALSE(pointsLogMissing(rt, files, "dir"));
    // Even an empty opening text makes the log count as present, before any commit.
    createPointsLog(rt, files, "1002", "");
    EXPECT_FALSE(pointsLogMissing(rt, files, "1002"));  // staged by this operation
}

}  // namespace
}  // namespace songhuo::testing
