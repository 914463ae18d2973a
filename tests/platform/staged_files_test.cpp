#include "platform/staged_files.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <sys/stat.h>
#endif

#include "platform/commit_journal.h"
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
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits: a new file takes its folder's access rules";
#else
    writeBytes(dir / "a.ini", "[s]\r\nk=1\r\n");
    ::chmod((dir / "a.ini").c_str(), 0640);
    StagedFiles files = stage();
    files.writeIniItem(dir / "a.ini", "s", "k", "2");
    ASSERT_EQ(files.commit(), std::nullopt);

    struct stat st{};
    ::stat((dir / "a.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"a.ini", "[s]\r\nk=2\r\n"}}));
#endif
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
    // A second name of the same file: a file replaced by another would leave
    // it with the old bytes.
    fs::create_hard_link(dir / "log.txt", dir / "same-file");
    StagedFiles files = stage();
    for (const char* line : {"+100", "-30"}) {
        const std::int32_t n = files.openFile(dir / "log.txt", 3, 1);
        files.seekToEnd(n);
        files.writeTextLine(n, line);
    }
    ASSERT_EQ(files.commit(), std::nullopt);
    EXPECT_EQ(readBytes(dir / "same-file"), "100+100\r\n-30\r\n");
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
    auto lockedByOthers = [&] { return !folderIsFree(dir.path()); };
    StagedFiles files = stage();
    EXPECT_FALSE(lockedByOthers());
    files.readIniItem(dir / "a.ini", "s", "k");
    EXPECT_TRUE(lockedByOthers());
    files.writeIniItem(dir / "a.ini", "s", "k", "1");
    ASSERT_EQ(files.commit(), std::nullopt);
    EXPECT_FALSE(lockedByOthers());
}

TEST_F(StagedFilesTest, DataFileNamesAreUtf8OnDisk) {
    EXPECT_EQ(dataFilePath(dir.path(), "\xB6\xAB\xBD\xD6\xB7\xB9\xB5\xEA", ".ini"), dir / u8"东街饭店.ini");
}

// A registration's section, the last of vip.ini: appended in place where the
// file rewritten would be the same bytes followed by it; otherwise rewritten.
// Either way the bytes are those of the INI rules.
TEST_F(StagedFilesTest, ANewSectionAfterTheLastLineEndIsAppendedAndAnyOtherEndRewritten) {
    const std::string section = "[2]\r\n姓名=李四\r\n手机=139\r\n积分=100\r\n"_gbk;
    const std::string utf8Section = "[2]\r\n姓名=李四\r\n手机=139\r\n积分=100\r\n";
    struct Case {
        const char* end;
        std::string before, after;
        bool inPlace;
    };
    const Case cases[] = {
        {"CR LF", "[1]\r\nk=1\r\n", "[1]\r\nk=1\r\n" + section, true},
        {"LF alone", "[1]\nk=1\n", "[1]\nk=1\n" + section, true},
        {"blank lines and a comment", "[1]\r\nk=1\r\n\r\n; 手工\r\n\r\n"_gbk,
         "[1]\r\nk=1\r\n\r\n; 手工\r\n\r\n"_gbk + section, true},
        {"no line end", "[1]\r\nk=1", "[1]\r\nk=1\r\n" + section, false},
        {"blanks after the last line end", "[1]\r\nk=1\r\n  ", "[1]\r\nk=1\r\n  \r\n" + section, false},
        {"the section there already, empty", "[1]\r\nk=1\r\n[2]\r\n", "[1]\r\nk=1\r\n" + section, false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[1]\r\nk=1\r\n", "\xEF\xBB\xBF[1]\r\nk=1\r\n" + utf8Section, false},
        {"keys before the first header alone", "k=1\r\n", "k=1\r\n" + section, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        fs::remove_all(dir / "same-file");
        writeBytes(dir / "vip.ini", c.before);
        // A second name of the same file keeps the old bytes where the file
        // is replaced by another, and shows the change where it is written
        // in place.
        fs::create_hard_link(dir / "vip.ini", dir / "same-file");
        StagedFiles files = stage();
        EXPECT_EQ(files.readIniItem(dir / "vip.ini", "2", "积分"_gbk), "");
        files.writeIniItem(dir / "vip.ini", "2", "姓名"_gbk, "李四"_gbk);
        files.writeIniItem(dir / "vip.ini", "2", "手机"_gbk, "139");
        files.writeIniItem(dir / "vip.ini", "2", "积分"_gbk, "100");
        ASSERT_EQ(files.commit(), std::nullopt);
        EXPECT_EQ(readBytes(dir / "vip.ini"), c.after);
        EXPECT_EQ(readBytes(dir / "same-file"), c.inPlace ? c.after : c.before);
    }
}

// Bytes appended at a size known without reading the file (what the
// program keeps of a large registry): written there in place, whatever
// stands beyond cut off, as recovery writes an append; a file the operation
// reads as well takes them after what it holds, and one that cannot be read
// is left as it is.
TEST_F(StagedFilesTest, AnAppendAtAKnownSizeGoesThereWithoutAReadOfTheFile) {
    const std::string registry = "[1]\r\nk=1\r\n", section = "[2]\r\nk=2\r\n";
    writeBytes(dir / "vip.ini", registry + "beyond");
    fs::create_hard_link(dir / "vip.ini", dir / "same-file");
    {
        StagedFiles files = stage();
        files.appendAt(dir / "vip.ini", registry.size(), section);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    EXPECT_EQ(readBytes(dir / "same-file"), registry + section);
    fs::remove(dir / "same-file");
    for (const bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore ? "read before" : "read after");
        writeBytes(dir / "vip.ini", registry + "[3]\r\n");
        StagedFiles files = stage();
        if (readBefore) {
            EXPECT_EQ(files.readIniItem(dir / "vip.ini", "1", "k"), "1");
        }
        files.appendAt(dir / "vip.ini", registry.size(), section);
        EXPECT_EQ(files.readIniItem(dir / "vip.ini", "2", "k"), "2");
        EXPECT_EQ(files.readIniItem(dir / "vip.ini", "3", "k"), "");
        ASSERT_EQ(files.commit(), std::nullopt);
        EXPECT_EQ(readBytes(dir / "vip.ini"), registry + "[3]\r\n" + section);
    }
    fs::create_directory(dir / "folder.ini");
    const auto before = snapshot(dir.path());
    StagedFiles files = stage();
    files.appendAt(dir / "folder.ini", 0, section);
    EXPECT_TRUE(files.readProblem(dir / "folder.ini"));
    const auto error = files.commit();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "同名的文件夹已存在"_gbk);
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
}

#ifdef _WIN32
// What an antivirus scanner or the search indexer does to a file just
// written: opens it for a moment, sharing neither its writing nor its
// deletion, then lets go.
class HeldByAnother {
public:
    HeldByAnother(const fs::path& path, DWORD milliseconds) {
        handle_ = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + utf8Of(path));
        release_ = std::thread([this, milliseconds] {
            ::Sleep(milliseconds);
            ::CloseHandle(handle_);
        });
    }
    ~HeldByAnother() { release_.join(); }
    HeldByAnother(const HeldByAnother&) = delete;
    HeldByAnother& operator=(const HeldByAnother&) = delete;

private:
    HANDLE handle_;
    std::thread release_;
};
#endif

TEST_F(StagedFilesTest, AFileHeldOpenForAMomentIsWaitedForAndOneHeldLongerIsReported) {
#ifndef _WIN32
    GTEST_SKIP() << "Windows only: a Linux file can be renamed over or written while another holds it open";
#else
    const Text registry = "[1001]\r\n积分=100\r\n"_gbk, log = "100+100积分 \r\n"_gbk;
    struct Case {
        const char* held;  // replaced by a rename, or appended to in place
        DWORD milliseconds;
        bool saves;
    };
    for (const Case c : {Case{"vip.ini", 100, true}, Case{"1001.txt", 100, true}, Case{"vip.ini", 5000, false}}) {
        SCOPED_TRACE(std::string(c.held) + " held for " + std::to_string(c.milliseconds) + " ms");
        writeBytes(dir / "vip.ini", registry);
        writeBytes(dir / "1001.txt", log);
        const auto before = snapshot(dir.path());
        std::optional<FileError> error;
        {
            const HeldByAnother holder(dir / c.held, c.milliseconds);
            StagedFiles files = stage();
            files.writeIniItem(dir / "vip.ini", "1001", "积分"_gbk, "90");
            const std::int32_t n = files.openFile(dir / "1001.txt", 3, 1);
            files.seekToEnd(n);
            files.writeTextLine(n, "-10");
            error = files.commit();
        }
        if (c.saves) {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{
                                                {"vip.ini", "[1001]\r\n积分=90\r\n"_gbk},
                                                {"1001.txt", log + "-10\r\n"}}));
        } else {
            ASSERT_TRUE(error);
            EXPECT_EQ(saveFailureMessage(*error), "保存文件“vip.ini”失败：没有读写权限。没有任何文件被修改。"_gbk);
            EXPECT_EQ(snapshot(dir.path()), before);
        }
    }
#endif
}


// A commit and what a crash, a power cut or a failing disk may leave of it:
// recovery, run by whoever takes the folder's lock next, must give every
// file as it was before the commit or as the commit left it.
class CommitRecovery : public ::testing::Test {
protected:
    TempDir dir;
    FailingDisk disk;
    using Files = std::map<std::string, std::string>;

    // a.ini replaced, a line appended to log.txt, a file made in a subfolder
    // that does not exist yet.
    const Files before = {{"a.ini", "[s]\r\nk=1\r\n"}, {"log.txt", "100+100\xBB\xFD\xB7\xD6 \r\n"}};
    const Files after = {{"a.ini", "[s]\r\nk=2\r\n"},
                         {"log.txt", "100+100\xBB\xFD\xB7\xD6 \r\n-30\r\n"},
                         {"\xE9\x80\x81\xE8\xB4\xA7\xE6\xB5\x81\xE6\xB0\xB4/2024.txt", "new"}};

    // The folder holding exactly these files.
    void put(const Files& files) {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        for (const auto& [name, bytes] : files) {
            fs::create_directories((dir / name).parent_path());
            writeBytes(dir / name, bytes);
        }
    }
    void reset() { put(before); }
    std::optional<FileError> operation(Disk& on) {
        StagedFiles files(dir.path(), on);
        files.writeIniItem(dir / "a.ini", "s", "k", "2");
        const std::int32_t log = files.openFile(dir / "log.txt", 3, 1);
        files.seekToEnd(log);
        files.writeTextLine(log, "-30");
        files.writeFileBytes(dir / u8"送货流水" / "2024.txt", "new");
        return files.commit();
    }
    // Takes the lock, which recovers the folder; the failure of a recovery
    // that could not finish, which fails the operation's commit.
    std::optional<FileError> recover(Disk& on) {
        StagedFiles files(dir.path(), on);
        files.readProblem(dir / "a.ini");
        return files.commit();
    }
    // The steps the operation takes on a healthy disk.
    int steps() {
        reset();
        disk.calls = 0;
        EXPECT_EQ(operation(disk), std::nullopt);
        EXPECT_EQ(snapshot(dir.path()), after);
        return disk.calls;
    }
};

TEST_F(CommitRecovery, ACommitMakesAMissingSubfolderAndLeavesNoFileOfItsOwn) {
    reset();
    ASSERT_EQ(operation(disk), std::nullopt);
    EXPECT_EQ(snapshot(dir.path()), after);  // no temporary, no journal
    EXPECT_TRUE(fs::is_directory(dir / u8"送货流水"));
}

TEST_F(CommitRecovery, EveryStepFailingInTurnLeavesTheFolderBeforeOrAfter) {
    const int total = steps();
    ASSERT_GT(total, 20);
    int takenBack = 0, finished = 0;
    for (int step = 1; step <= total; ++step) {
        SCOPED_TRACE(step);
        reset();
        disk.calls = 0;
        disk.failAt = step;
        const auto error = operation(disk);
        disk.failAt = 0;
        EXPECT_EQ(recover(disk), std::nullopt);
        // A failure the operator is told of changed nothing; a commit past
        // the point of no return is finished, at once or by recovery.
        if (error && !error->finishedLater) {
            EXPECT_EQ(snapshot(dir.path()), before);
            EXPECT_EQ(error->reason, "磁盘空间不足"_gbk);
            ++takenBack;
        } else {
            EXPECT_EQ(snapshot(dir.path()), after);
            ++finished;
        }
    }
    EXPECT_GT(takenBack, 0);
    EXPECT_GT(finished, 0);
}

TEST_F(CommitRecovery, DyingAtAnyStepOfTheCommitOrOfItsRecoveryLeavesTheFolderBeforeOrAfter) {
    const int total = steps();
    int whole = 0;
    for (int step = 1; step <= total; ++step) {
        SCOPED_TRACE(step);
        reset();
        disk.calls = 0;
        disk.deadFrom = step;
        const auto error = operation(disk);
        disk.deadFrom = 0;
        // The journal at the moment of death decides which state recovery
        // must reach; recovery dying at each of its own steps changes nothing.
        const bool decided = fs::exists(dir / ".songhuo-journal") &&
                             decodeJournal(readBytes(dir / ".songhuo-journal")).has_value();
        whole += decided;
        // Had the operator been told, it would have been the truth: a failed
        // save changes nothing, one to be finished later will be.
        if (error) {
            EXPECT_EQ(error->finishedLater, decided);
        }
        const Files crashed = snapshot(dir.path());
        if (decided) {
            // While recovery cannot finish the commit, the next operation
            // fails and writes nothing on top of it.
            FailingDisk failing;
            failing.failAt = 1;
            StagedFiles files(dir.path(), failing);
            files.writeFileBytes(dir / "other.txt", "x");
            EXPECT_TRUE(files.commit());
            EXPECT_EQ(snapshot(dir.path()), crashed);
        }
        for (int recoveryStep = 1;; ++recoveryStep) {
            SCOPED_TRACE(recoveryStep);
            disk.calls = 0;
            disk.deadFrom = recoveryStep;
            const bool done = !recover(disk) && disk.calls < recoveryStep;
            disk.deadFrom = 0;
            EXPECT_EQ(recover(disk), std::nullopt);
            EXPECT_EQ(snapshot(dir.path()), decided ? after : before);
            if (done) break;
            put(crashed);  // back to the folder as the commit's death left it
        }
    }
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, total);
}

// Recovery's rules, one state each, as a crash may leave the folder.
TEST_F(CommitRecovery, RecoveryFinishesAWholeJournalAndRemovesEveryTemporaryElse) {
    const std::string line = "-30\r\n", log = before.at("log.txt");
    const CommitJournal journal{{{".songhuo-7.tmp", "a.ini"}}, {{"log.txt", log.size(), line}}};
    const std::string wholeJournal = encodeJournal(journal);
    struct Case {
        const char* name;
        Files crashed;
        Files recovered;
    };
    const Case cases[] = {
        {"whole journal, nothing done yet, the append torn",
         {{"a.ini", "[s]\r\nk=1\r\n"}, {".songhuo-7.tmp", "[s]\r\nk=2\r\n"}, {"log.txt", log + "-3"},
          {".songhuo-journal", wholeJournal}},
         {{"a.ini", "[s]\r\nk=2\r\n"}, {"log.txt", log + line}}},
        {"whole journal, all done but its removal (finished twice)",
         {{"a.ini", "[s]\r\nk=2\r\n"}, {"log.txt", log + line}, {".songhuo-journal", wholeJournal}},
         {{"a.ini", "[s]\r\nk=2\r\n"}, {"log.txt", log + line}}},
        {"journal cut short, its temporary with it",
         {{"a.ini", "[s]\r\nk=1\r\n"}, {".songhuo-7.tmp", "[s]\r\nk=2\r\n"}, {"log.txt", log},
          {".songhuo-journal", wholeJournal.substr(0, wholeJournal.size() - 1)}},
         {{"a.ini", "[s]\r\nk=1\r\n"}, {"log.txt", log}}},
        {"no journal, temporaries here and in a subfolder",
         {{"a.ini", "[s]\r\nk=1\r\n"}, {".songhuo-8.tmp", "x"}, {"sub/.songhuo-9.tmp", "x"}, {"sub/b.txt", "b"}},
         {{"a.ini", "[s]\r\nk=1\r\n"}, {"sub/b.txt", "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.crashed);
        StagedFiles files(dir.path(), disk);
        // Recovery comes before the first read.
        EXPECT_EQ(files.readIniItem(dir / "a.ini", "s", "k"), c.recovered.at("a.ini").substr(7, 1));
        EXPECT_EQ(files.commit(), std::nullopt);
        EXPECT_EQ(snapshot(dir.path()), c.recovered);
    }
}

// Recovery lists a folder again only where its stamp moved since it found
// no temporary there: one that another copy, cut short, leaves afterwards
// in such a folder, or in a folder inside it, still goes at the next lock.
TEST_F(CommitRecovery, ATemporaryLeftInAFolderFoundCleanBeforeGoesAtTheNextLock) {
    // Change times standing still for a day and modification times an hour
    // back: the folders' stamps are settled at once, and kept.
    const StampTimesStandStill changeTimesStill(false);
    const Files clean = {{"a.ini", "[s]\r\nk=1\r\n"}, {"sub/b.txt", "b"}, {"sub/deeper/c.txt", "c"}};
    put(clean);
    auto setBack = [&](const char* folder) {
#ifdef _WIN32
        // A folder's times are set through a handle of its own there.
        const HANDLE h = ::CreateFileW((dir / folder).c_str(), FILE_WRITE_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= 36000000000ULL;  // an hour, in 100-nanosecond steps
        const FILETIME anHourAgo{t.LowPart, t.HighPart};
        const bool set = ::SetFileTime(h, nullptr, nullptr, &anHourAgo);
        ::CloseHandle(h);
        return set;
#else
        std::error_code error;
        fs::last_write_time(dir / folder, fs::file_time_type::clock::now() - std::chrono::hours(1), error);
        return !error;
#endif
    };
    if (!setBack("sub") || !setBack("sub/deeper")) GTEST_SKIP() << "a folder's modification time cannot be set here";
    EXPECT_EQ(recover(disk), std::nullopt);
    for (const char* temporary : {"sub/.songhuo-5.tmp", "sub/deeper/.songhuo-6.tmp"}) {
        SCOPED_TRACE(temporary);
        writeBytes(dir / temporary, "cut off");
        EXPECT_EQ(recover(disk), std::nullopt);
        EXPECT_EQ(snapshot(dir.path()), clean);
        // Its removal moved the folder's stamp: found clean once more.
        ASSERT_TRUE(setBack(fs::path(temporary).parent_path().string().c_str()));
        EXPECT_EQ(recover(disk), std::nullopt);
    }
}

}  // namespace
}  // namespace songhuo
