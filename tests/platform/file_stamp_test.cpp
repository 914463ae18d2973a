// A file's stamp, by which what is kept of a file between operations is
// checked: it moves with every change a copy of the program makes (an append
// in place, a file renamed over the name), and tells fine times from the
// whole seconds of a coarse file system.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_system.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

#ifdef _WIN32
constexpr std::int64_t kSecond = 10000000;  // 100-nanosecond steps
#else
constexpr std::int64_t kSecond = 1000000000;
#endif

TEST(FileStamp, MovesWithAnAppendAndWithAFileRenamedOverTheName) {
    TempDir dir;
    const fs::path path = dir / "vip.ini";
    writeBytes(path, "[1]\r\n");
    const FileStamp first = fileStamp(path);
    ASSERT_TRUE(first.exists);
    EXPECT_EQ(first.size, 5u);
    std::string bytes;
    FileStamp read;
    ASSERT_EQ(readWholeFile(path, bytes, read), 0);
    EXPECT_EQ(read, first);

    std::ofstream(path, std::ios::binary | std::ios::app) << "k=1\r\n";
    const FileStamp appended = fileStamp(path);
    EXPECT_EQ(appended.size, 10u);
    EXPECT_EQ(appended.id, first.id);

    // The same bytes, in another file renamed over the name.
    writeBytes(dir / "new", readBytes(path));
    fs::rename(dir / "new", path);
    const FileStamp renamed = fileStamp(path);
    EXPECT_EQ(renamed.size, appended.size);
    EXPECT_NE(renamed.id, appended.id);

    fs::remove(path);
    EXPECT_FALSE(fileStamp(path).exists);
}

TEST(FileStamp, FineTimesAreToldFromWholeSeconds) {
    TempDir dir;
    writeBytes(dir / "vip.ini", "[1]\r\n");
    const FileStamp stamp = fileStamp(dir / "vip.ini");
    // The tests' disk keeps fine times (ext4, tmpfs, Wine's over either).
    EXPECT_TRUE(stampHasFineTimes(stamp));
    FileStamp fat = stamp;  // FAT's times: whole seconds, two at a time
    fat.modified -= fat.modified % (2 * kSecond);
    fat.changed = fat.modified;
    EXPECT_FALSE(stampHasFineTimes(fat));
    FileStamp halfCoarse = stamp;
    halfCoarse.changed -= halfCoarse.changed % kSecond;
    EXPECT_FALSE(stampHasFineTimes(halfCoarse));
}

}  // namespace
}  // namespace songhuo
