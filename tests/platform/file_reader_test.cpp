// Reading a file piece by piece, as the backup copies the data files: the
// pieces in order, a second read from an offset, and the file shared while
// it is open, so that a save of another program may write it or remove it
// meanwhile (on Windows only where the open shares it). And the folder the
// backup's spool goes to.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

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

}  // namespace
}  // namespace songhuo
