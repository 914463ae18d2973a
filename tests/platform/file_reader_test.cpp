// Reading a file piece by piece, as the backup copies the data files: the
// pieces in order, a second read from an offset, and the file shared while
// it is open, so that a save of another program may write it or remove it
// meanwhile (on Windows only where the open shares it). The folder the
// backup's spool goes to. And a folder's listing, with each entry's kind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <map>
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

// Each entry's kind, from the folder's own record where it keeps one and
// from a look at the entry where that is a link: a link to a file counts as
// a file (a ledger may be one), a link to a folder as neither.
TEST(ListFolder, TellsFilesFromFoldersAndLinksByWhatTheyLeadTo) {
    TempDir dir;
    writeBytes(dir / u8"东街饭店.ini", "[s]\r\n");
    fs::create_directory(dir / u8"送货流水");
#ifndef _WIN32  // links need a right that Windows gives administrators alone
    fs::create_symlink(dir / u8"东街饭店.ini", dir / "link.ini");
    fs::create_directory_symlink(dir / u8"送货流水", dir / "link-folder");
    fs::create_symlink(dir / "gone.ini", dir / "dangling.ini");
#endif
    std::vector<FolderEntry> entries;
    ASSERT_EQ(listFolder(dir.path(), entries), 0);
    std::map<std::string, std::pair<bool, bool>> kinds;  // name: isFile, isFolder
    for (const FolderEntry& e : entries) kinds[e.name] = {e.isFile, e.isFolder};
    std::map<std::string, std::pair<bool, bool>> expected = {{"东街饭店.ini", {true, false}},
                                                             {"送货流水", {false, true}}};
#ifndef _WIN32
    expected.insert({{"link.ini", {true, false}}, {"link-folder", {false, false}}, {"dangling.ini", {false, false}}});
#endif
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(listFolder(dir / "none", entries), ENOENT);
}

}  // namespace
}  // namespace songhuo
