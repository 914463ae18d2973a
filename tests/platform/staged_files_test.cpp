#include "platform/staged_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/failing_disk.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class StagedFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    FailingDisk disk;
    StagedFiles stage() { return StagedFiles(dir.path(), disk); }
};

TEST_F(StagedFilesTest, ReadsSeeTheOperationsOwnWritesBeforeAnythingReachesTheDisk) {
    StagedFiles files = stage();
    files.writeIniItem(dir / "a.ini", "s", "k", "1");
    EXPECT_EQ(files.readIniItem(dir / "a.ini", "s", "k"), "1");
    const std::int32_t n = files.openFile(dir / "a.ini");
    EXPECT_NE(n, 0);
    EXPECT_EQ(files.readAllText(n), "[s]\r\nk=1\r\n");
    EXPECT_FALSE(fs::exists(dir / "a.ini"));

    EXPECT_EQ(files.commit(), std::nullopt);
    EXPECT_EQ(readBytes(dir / "a.ini"), "[s]\r\nk=1\r\n");
}

TEST_F(StagedFilesTest, ReplacingKeepsPermissionBitsAndLeavesNoTemporaryFile) {
    writeBytes(dir / "a.ini", "[s]\r\nk=1\r\n");
    ::chmod((dir / "a.ini").c_str(), 0640);
    StagedFiles files = stage();
    files.writeIniItem(dir / "a.ini", "s", "k", "2");
    ASSERT_EQ(files.commit(), std::nullopt);

    struct stat st{};
    ::stat((dir / "a.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"a.ini", "[s]\r\nk=2\r\n"}}));
}

TEST_F(StagedFilesTest, AFailedWriteAnywhereLeavesEveryFileOfTheOperationAsItWas) {
    writeBytes(dir / "a.ini", "[s]\r\nk=1\r\n");
    writeBytes(dir / "b.ini", "[t]\r\nk=1\r\n");
    writeBytes(dir / "log.txt", "100+100\xBB\xFD\xB7\xD6 \r\n");
    const auto before = snapshot(dir.path());
    auto operation = [&] {
        StagedFiles files = stage();
        files.writeIniItem(dir / "a.ini", "s", "k", "2");
        files.writeIniItem(dir / "b.ini", "t", "k", "2");
        files.writeFileBytes(dir / "new.txt", "new");
        const std::int32_t log = files.openFile(dir / "log.txt", 3, 1);
        files.seekToEnd(log);
        files.writeTextLine(log, "-30");
        return files.commit();
    };

    // Every write and flush in turn fails, until the operation needs no more.
    for (disk.failAt = 1;; ++disk.failAt) {
        disk.calls = 0;
        const auto error = operation();
        if (!error) break;
        EXPECT_EQ(snapshot(dir.path()), before) << "failing at " << disk.failAt;
        EXPECT_EQ(error->reason, "磁盘空间不足"_gbk);
        EXPECT_NE(saveFailureMessage(*error).find(error->path.filename().string()), std::string::npos);
    }
    EXPECT_GT(disk.failAt, 8);
    EXPECT_EQ(readBytes(dir / "a.ini"), "[s]\r\nk=2\r\n");
    EXPECT_EQ(readBytes(dir / "b.ini"), "[t]\r\nk=2\r\n");
    EXPECT_EQ(readBytes(dir / "new.txt"), "new");
    EXPECT_EQ(readBytes(dir / "log.txt"), "100+100\xBB\xFD\xB7\xD6 \r\n-30\r\n");
}

TEST_F(StagedFilesTest, AnAppendedLineIsWrittenInPlace) {
    writeBytes(dir / "log.txt", "100");
    struct stat before{};
    ::stat((dir / "log.txt").c_str(), &before);
    StagedFiles files = stage();
    for (const char* line : {"+100", "-30"}) {
        const std::int32_t n = files.openFile(dir / "log.txt", 3, 1);
        files.seekToEnd(n);
        files.writeTextLine(n, line);
    }
    ASSERT_EQ(files.commit(), std::nullopt);
    struct stat after{};
    ::stat((dir / "log.txt").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(dir / "log.txt"), "100+100\r\n-30\r\n");
}

TEST_F(StagedFilesTest, FileNumberZeroStandsForAFailedOpen) {
    StagedFiles files = stage();
    EXPECT_EQ(files.openFile(dir / "missing.txt"), 0);
    EXPECT_EQ(files.openFile(dir / "missing.txt", 3, 1), 0);
    files.seekToEnd(0);
    files.writeTextLine(0, "lost");
    EXPECT_EQ(files.readAllText(0), "");
    EXPECT_EQ(files.readAllText(42), "");
    EXPECT_EQ(files.commit(), std::nullopt);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST_F(StagedFilesTest, ReadOnlyOpenWritesNothingAndReadAllTextGivesTheRest) {
    writeBytes(dir / "a.txt", "abc");
    StagedFiles files = stage();
    const std::int32_t n = files.openFile(dir / "a.txt");
    files.writeTextLine(n, "x");
    EXPECT_EQ(files.readAllText(n), "abc");
    EXPECT_EQ(files.readAllText(n), "");
    EXPECT_EQ(files.commit(), std::nullopt);
    EXPECT_EQ(readBytes(dir / "a.txt"), "abc");
}

TEST_F(StagedFilesTest, AnExistingFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directory(dir / "a.ini");  // reading it fails
    StagedFiles files = stage();
    EXPECT_EQ(files.readIniItem(dir / "a.ini", "s", "k"), "");
    files.writeIniItem(dir / "a.ini", "s", "k", "1");
    files.writeIniItem(dir / "b.ini", "s", "k", "1");
    const auto error = files.commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, dir / "a.ini");
    EXPECT_TRUE(fs::is_directory(dir / "a.ini"));
    EXPECT_FALSE(fs::exists(dir / "b.ini"));
}

TEST_F(StagedFilesTest, ARefusedNameFailsTheWholeOperation) {
    StagedFiles files = stage();
    files.writeIniItem(dir / "a.ini", "s", "k", "1");
    files.writeIniItem(dir / "b.ini", "s", "k=1", "1");
    const auto error = files.commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, dir / "b.ini");
    EXPECT_EQ(error->reason, "名称不能含有“=”"_gbk);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST_F(StagedFilesTest, ANameTooLongForTheDiskFailsTheWholeOperation) {
    StagedFiles files = stage();
    files.writeIniItem(dir / "a.ini", "s", "k", "1");
    files.writeIniItem(dir / (std::string(300, 'x') + ".ini"), "s", "k", "1");
    const auto error = files.commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "文件名太长"_gbk);
    EXPECT_TRUE(snapshot(dir.path()).empty());
}

TEST_F(StagedFilesTest, TheFolderIsLockedFromTheFirstReadToTheCommit) {
    auto lockedByOthers = [&] {
        const int fd = ::open((dir / ".songhuo.lock").c_str(), O_RDWR | O_CREAT, 0666);
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return locked;
    };
    StagedFiles files = stage();
    EXPECT_FALSE(lockedByOthers());
    files.readIniItem(dir / "a.ini", "s", "k");
    EXPECT_TRUE(lockedByOthers());
    files.writeIniItem(dir / "a.ini", "s", "k", "1");
    ASSERT_EQ(files.commit(), std::nullopt);
    EXPECT_FALSE(lockedByOthers());
}

TEST_F(StagedFilesTest, DataFileNamesAreUtf8OnDisk) {
    EXPECT_EQ(dataFilePath(dir.path(), "\xB6\xAB\xBD\xD6\xB7\xB9\xB5\xEA", ".ini"), dir / "东街饭店.ini");
}

}  // namespace
}  // namespace songhuo
