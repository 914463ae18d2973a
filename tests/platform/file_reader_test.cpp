// Reading a file piece by piece, as the backup copies the data files: the
// pieces in order, a second read from an offset, and the file shared while
// it is open, so that a save of another program may write it or remove it
// meanwhile (on Windows only where the open shares it).
#include <gtest/gtest.h>

#include <cerrno>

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

}  // namespace
}  // namespace songhuo
