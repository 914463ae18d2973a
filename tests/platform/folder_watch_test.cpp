// A folder's watch: every change to its files that a look at their stamps
// could miss or would find is told by name, and whatever makes the watch
// unsure (the folder replaced, a queue overflowed, watching turned off)
// says that anything may have changed. On Windows nothing is watched.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/folder_watch.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

#ifdef _WIN32

TEST(FolderWatchTest, OnWindowsEveryLookSaysAnythingMayHaveChanged) {
    TempDir dir;
    FolderWatch watch;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(watch.changesSince(dir.path()).all);
}

#else

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Each change by another hand, made between two looks: what the second
// tells. A write in place of the same size, its time set back, is told as
// any other.
TEST(FolderWatchTest, EveryChangeToTheFolderIsToldByName) {
    struct Case {
        const char* change;
        void (*make)(const fs::path& dir);
        bool names;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, false, {}},
        {"appended",
         [](const fs::path& d) { std::ofstream(d / u8"2024年5月.csv", std::ios::binary | std::ios::app) << "x"; },
         false,
         {"2024年5月.csv"}},
        {"the same size written in place, its time set back",
         [](const fs::path& d) {
             const fs::path p = d / u8"2024年4月.csv";
             const auto time = fs::last_write_time(p);
             std::fstream(p, std::ios::binary | std::ios::in | std::ios::out) << "Y";
             fs::last_write_time(p, time);
         },
         false,
         {"2024年4月.csv"}},
        {"cut", [](const fs::path& d) { fs::resize_file(d / u8"2024年4月.csv", 1); }, false, {"2024年4月.csv"}},
        {"a copy renamed over it",
         [](const fs::path& d) {
             writeBytes(d / "copy.tmp", "abc");
             fs::rename(d / "copy.tmp", d / u8"2024年4月.csv");
         },
         true,
         {"copy.tmp", "2024年4月.csv"}},
        {"made", [](const fs::path& d) { writeBytes(d / u8"2024年6月.csv", "abc"); }, true, {"2024年6月.csv"}},
        {"removed", [](const fs::path& d) { fs::remove(d / u8"2024年5月.csv"); }, true, {"2024年5月.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TempDir dir;
        writeBytes(dir / u8"2024年4月.csv", "abc");
        writeBytes(dir / u8"2024年5月.csv", "abc");
        FolderWatch watch;
        ASSERT_TRUE(watch.changesSince(dir.path()).all) << "the first look, of everything";
        if (!watch.watching()) GTEST_SKIP() << "the temporary folder's file system is not one watched";
        c.make(dir.path());
        const FolderWatch::Changes changes = watch.changesSince(dir.path());
        ASSERT_FALSE(changes.all);
        EXPECT_EQ(changes.names, c.names);
        EXPECT_EQ(sorted(changes.files), sorted(c.files));
        const FolderWatch::Changes after = watch.changesSince(dir.path());
        EXPECT_TRUE(!after.all && !after.names && after.files.empty()) << "each change told once";
    }
}

// Whatever leaves the watch unsure says that anything may have changed,
// and the folder is watched again from that look on (turned off, from the
// look after watching is turned on again).
TEST(FolderWatchTest, AWatchUnsureSaysAnythingMayHaveChangedAndWatchesAgain) {
    struct Case {
        const char* change;
        void (*make)(const fs::path& folder);
        bool watchedAgainAtOnce = true;
    };
    const Case cases[] = {
        {"another folder put in its place",
         [](const fs::path& f) {
             fs::rename(f, f.string() + "-old");
             fs::create_directory(f);
         }},
        {"the folder above it moved and another put in its place",
         [](const fs::path& f) {
             const fs::path above = f.parent_path();
             fs::rename(above, above.string() + "-old");
             fs::create_directories(f);
         }},
        {"a queue of changes overflowed",
         [](const fs::path& f) {
             // Changes one after another to two files: none merged with the one before.
             std::ofstream a(f / "a", std::ios::binary), b(f / "b", std::ios::binary);
             for (int i = 0; i < 20000; ++i) {
                 a.put('x').flush();
                 b.put('x').flush();
             }
         }},
        {"watching turned off", [](const fs::path&) { setFolderWatching(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TempDir dir;
        const fs::path folder = dir / u8"账款" / u8"桶流水";
        fs::create_directories(folder);
        FolderWatch watch;
        ASSERT_TRUE(watch.changesSince(folder).all);
        if (!watch.watching()) GTEST_SKIP() << "the temporary folder's file system is not one watched";
        ASSERT_FALSE(watch.changesSince(folder).all);
        c.make(folder);
        EXPECT_TRUE(watch.changesSince(folder).all);
        setFolderWatching(true);
        if (!c.watchedAgainAtOnce) {
            EXPECT_TRUE(watch.changesSince(folder).all);
        }
        writeBytes(folder / u8"2024年5月.csv", "abc");
        const FolderWatch::Changes changes = watch.changesSince(folder);
        ASSERT_FALSE(changes.all);
        EXPECT_EQ(changes.files, std::vector<std::string>{"2024年5月.csv"});
    }
}

#endif

}  // namespace
}  // namespace songhuo
