// Reading a file piece by piece, as the backup copies the data files: the
// pieces in order, a second read from an offset, and the file shared while
// it is open, so that a save of another program may write it or remove it
// meanwhile (on Windows only where the open shares it). And the folder the
// backup's spool goes to.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/disk.h"
#include "platform/file_system.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

std::string readPiece(FileReader& reader, std::size_t size) {
    std::string piece(size, '\0');
    const std::int64_t n = reader.read(piece.data(), piece.size());
    EXPECT_GE(n, 0);
    piece.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return piece;
}

TEST(FileReader, ReadsInPiecesFromAnyOffsetWhileOthersWriteAndRemoveTheFile) {
    TempDir dir;
    const fs::path path = dir / u8"东街饭店.ini";
    writeBytes(path, "abcdefghij");
    FileReader reader;
    ASSERT_EQ(reader.open(path), 0);
    EXPECT_EQ(readPiece(reader, 4), "abcd");
    EXPECT_EQ(readPiece(reader, 100), "efghij");
    EXPECT_EQ(readPiece(reader, 100), "") << "the end";
    ASSERT_TRUE(reader.seek(2));
    EXPECT_EQ(readPiece(reader, 3), "cde");

    const int fd = systemDisk().openFile(path);
    ASSERT_GE(fd, 0) << "opened for writing by another while it is read";
    EXPECT_TRUE(systemDisk().writeAll(fd, "A"));
    systemDisk().close(fd);
    EXPECT_TRUE(systemDisk().remove(path)) << "removed while it is read";
    reader.close();
    EXPECT_FALSE(fs::exists(path));

    EXPECT_EQ(reader.open(path), ENOENT);
    const int inMissingFolder = reader.open(dir / "no" / "vip.ini");
    EXPECT_TRUE(inMissingFolder == ENOENT || inMissingFolder == ENOTDIR) << inMissingFolder;
}

// The spool of a large backup must not land in memory: /tmp is a memory
// file system on many Linux systems, so it goes to /var/tmp unless the user
// chose TMPDIR.
TEST(LargeTemporaryFolder, IsTheChosenTmpdirOrOneOnTheDisk) {
#ifdef _WIN32
    const Path folder = largeTemporaryFolder();
    EXPECT_TRUE(fs::is_directory(folder)) << utf8Of(folder);
#else
    const char* set = std::getenv("TMPDIR");
    const std::optional<std::string> before = set ? std::optional<std::string>(set) : std::nullopt;
    TempDir chosen;
    ::setenv("TMPDIR", chosen.path().c_str(), 1);
    EXPECT_EQ(largeTemporaryFolder(), chosen.path());
    ::unsetenv("TMPDIR");
    EXPECT_EQ(largeTemporaryFolder(), fs::is_directory("/var/tmp") ? Path("/var/tmp") : Path("/tmp"));
    if (before) ::setenv("TMPDIR", before->c_str(), 1);
#endif
}

// The stamp a look at the name gives is the one a read gives for the same
// bytes, and every change the program must not miss moves it: a change in
// place of the same size with its modification time set back, a copy
// renamed over the name, a removal. A folder's moves with a name made in it.
TEST(FileStamp, TheSameByNameAndByReadingAndMovedByEveryChange) {
    TempDir dir;
    const fs::path path = dir / u8"收款.csv";
    const std::time_t longAgo = 1700000000;
    struct Case {
        const char* change;
        void (*make)(const fs::path& path, std::time_t longAgo);
    };
    const Case cases[] = {
        {"appended", [](const fs::path& p, std::time_t) { writeBytes(p, "abcdefghij+"); }},
        {"the same size, the time set back",
         [](const fs::path& p, std::time_t t) {
             writeBytes(p, "abcdefghiJ");
             setModified(p, t);
         }},
        {"a copy renamed over it",
         [](const fs::path& p, std::time_t t) {
             const fs::path copy = p.parent_path() / "copy.tmp";
             writeBytes(copy, "abcdefghij");
             setModified(copy, t);
             fs::rename(copy, p);
         }},
        {"removed", [](const fs::path& p, std::time_t) { fs::remove(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        writeBytes(path, "abcdefghij");
        setModified(path, longAgo);
        std::string content;
        FileStamp read;
        ASSERT_EQ(readWholeFile(path, content, read), 0);
        const FileStamp named = fileStamp(path);
        EXPECT_TRUE(named.exists);
        EXPECT_EQ(named.size, 10u);
        EXPECT_EQ(named, read);
        EXPECT_EQ(fileStamp(path), named) << "nothing changed";
        EXPECT_FALSE(stampSettled(named)) << "setting the time back is a change of now";
        // Past the coarsest step of the times the change leaves.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.make(path, longAgo);
        EXPECT_NE(fileStamp(path), named);
    }

    const FileStamp folder = fileStamp(dir.path());
    EXPECT_TRUE(folder.exists);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    writeBytes(dir / u8"新.csv", "x");
    EXPECT_NE(fileStamp(dir.path()), folder);
    EXPECT_FALSE(fileStamp(dir / u8"没有.csv").exists);
}

}  // namespace
}  // namespace songhuo
