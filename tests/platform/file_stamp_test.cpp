// A file's stamp, by which what is kept of a file between operations is
// checked: it moves with every change a copy of the program or a hand edit
// makes (an append in place, an edit of the same size with its time set
// back, a file renamed over the name), and tells fine times from the whole
// seconds of a coarse file system.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
