// The choice of the data folder: the command line's folder, else the
// program's own folder where a file can be made in it, else the user's XDG
// data folder. The tests run as root on CI, where permission bits stop
// nothing: a folder is made unwritable by lying below a regular file.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "forms/memory_host.h"
#include "program/data_folder.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using ::testing::HasSubstr;

#ifdef _WIN32
constexpr bool kWindows = true;
bool runsAsUser() { return false; }
#else
constexpr bool kWindows = false;
// Root ignores permission bits.
bool runsAsUser() { return ::geteuid() != 0; }
#endif

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        fs::create_directories(program);
        writeBytes(dir / "file", "not a folder");
        places.programFolder = program;
        places.xdgDataHome = utf8Of(dir / "xdg");
        places.home = utf8Of(dir / "home");
        places.localAppData = dir / "AppData" / "Local";
    }

    TempDir dir;
    const fs::path program = dir / "app";
    const fs::path underAFile = dir / "file" / "app";
    DataFolderPlaces places;
};

TEST_F(DataFolderTest, TheFolderOnTheCommandLineWinsAndIsMadeWhereMissing) {
    places.requested = dir / "shop" / "2024" / "data";
    const DataFolder chosen = chooseDataFolder(places);
    EXPECT_TRUE(chosen.usable()) << chosen.problem;
    EXPECT_EQ(chosen.path, dir / "shop" / "2024" / "data");
    EXPECT_TRUE(fs::is_directory(chosen.path));
    EXPECT_TRUE(fs::is_empty(chosen.path)) << "the test of the folder leaves nothing behind";
    EXPECT_FALSE(fs::exists(dir / "xdg"));

    // A relative folder is taken from the working folder, and named in full.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    places.requested = "data";
    const DataFolder relative = chooseDataFolder(places);
    fs::current_path(before);
    EXPECT_EQ(relative.path, dir / "data");
    EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST_F(DataFolderTest, AFolderOnTheCommandLineThatCannotBeMadeIsReportedNotReplaced) {
    places.requested = dir / "file" / "data";
    const DataFolder chosen = chooseDataFolder(places);
    EXPECT_FALSE(chosen.usable());
    EXPECT_EQ(chosen.path, dir / "file" / "data");
    EXPECT_THAT(chosen.problem, HasSubstr("不是文件夹"));
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "no other folder takes the data the operator sent elsewhere";

    places.requested = dir / "file";  // a file where the folder should be
    EXPECT_FALSE(chooseDataFolder(places).usable());
}

TEST_F(DataFolderTest, AWritableProgramFolderKeepsTheData) {
    writeBytes(program / "vip.ini", "[999999]\r\n");
    const DataFolder chosen = chooseDataFolder(places);
    EXPECT_TRUE(chosen.usable()) << chosen.problem;
    EXPECT_EQ(chosen.path, program);
    EXPECT_EQ(snapshot(program), (std::map<std::string, std::string>{{"vip.ini", "[999999]\r\n"}}));
    EXPECT_FALSE(fs::exists(dir / "xdg"));
}

// Program folders that cannot keep the data: below a regular file for
// everyone, a shared folder of programs (root could write there), and a
// folder without write permission where the tests do not run as root.
TEST_F(DataFolderTest, AProgramFolderThatCannotKeepTheDataFallsBackToTheXdgFolder) {
    fs::create_directories(dir / "Program Files" / "Songhuo");
    std::vector<std::pair<std::string, fs::path>> folders = {
        {"below a file", underAFile},
        {"a folder of programs", program},
        {"an installer's folder inside a tree of programs", dir / "Program Files" / "Songhuo"}};
    places.systemFolders = {program};
    places.programTrees = {dir / "Program Files"};
    // The user's folder: XDG on Linux, %LOCALAPPDATA% on Windows.
    const fs::path user = kWindows ? dir / "AppData" / "Local" : dir / "xdg";
    if (!kWindows && runsAsUser()) {
        fs::create_directories(dir / "read-only");
        fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        folders.emplace_back("without write permission", dir / "read-only");
    }
    for (const auto& [what, folder] : folders) {
        SCOPED_TRACE(what);
        fs::remove_all(user);
        places.programFolder = folder;
        const DataFolder chosen = chooseDataFolder(places);
        EXPECT_TRUE(chosen.usable()) << chosen.problem;
        EXPECT_EQ(chosen.path, user / "songhuo");
        ASSERT_TRUE(fs::is_directory(chosen.path));
        if (!kWindows) {  // Windows keeps a user's folder of program data to that user already
            EXPECT_EQ(fs::status(chosen.path).permissions() & fs::perms::all, fs::perms::owner_all)
                << "one user's business records";
        }
        EXPECT_TRUE(fs::is_empty(program));
    }
    if (!kWindows && runsAsUser()) fs::permissions(dir / "read-only", fs::perms::owner_all);
}

TEST_F(DataFolderTest, WithoutLocalAppDataOnWindowsNoFolderIsGuessed) {
    if (!kWindows) GTEST_SKIP() << "%LOCALAPPDATA% is Windows' folder of program data";
    places.programFolder = underAFile;
    places.localAppData.clear();
    const DataFolder chosen = chooseDataFolder(places);
    EXPECT_FALSE(chosen.usable());
    EXPECT_THAT(chosen.problem, HasSubstr("LOCALAPPDATA"));
    places.localAppData = dir / "file" / "Local";  // below a regular file
    const DataFolder below = chooseDataFolder(places);
    EXPECT_FALSE(below.usable());
    EXPECT_EQ(below.path, dir / "file" / "Local" / "songhuo");
    EXPECT_THAT(below.problem, HasSubstr("不是文件夹"));
}

TEST_F(DataFolderTest, WithoutAUsableXdgDataHomeTheFolderIsBelowHome) {
    if (kWindows) GTEST_SKIP() << "the XDG folders are Linux's";
    places.programFolder = underAFile;
    for (const std::string xdg : {"", "relative/xdg"}) {
        SCOPED_TRACE(xdg);
        places.xdgDataHome = xdg;
        const DataFolder chosen = chooseDataFolder(places);
        EXPECT_TRUE(chosen.usable()) << chosen.problem;
        EXPECT_EQ(chosen.path, dir / "home" / ".local" / "share" / "songhuo");
        EXPECT_TRUE(fs::is_directory(chosen.path));
    }
    places.xdgDataHome.clear();
    places.home.clear();
    EXPECT_FALSE(chooseDataFolder(places).usable());
}

TEST_F(DataFolderTest, AnXdgFolderThatCannotBeMadeIsReportedWithTheFolderAndTheReason) {
    if (kWindows) GTEST_SKIP() << "the XDG folders are Linux's (Windows: WithoutLocalAppDataOnWindowsNoFolderIsGuessed)";
    places.programFolder = underAFile;
    places.xdgDataHome = utf8Of(dir / "file" / "xdg");
    const DataFolder chosen = chooseDataFolder(places);
    EXPECT_FALSE(chosen.usable());
    EXPECT_EQ(chosen.path, dir / "file" / "xdg" / "songhuo");

    MemoryHost host;
    EXPECT_FALSE(dataFolderReady(host, chosen));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "错误");
    EXPECT_EQ(host.messages[0].text, "无法使用数据文件夹：\n" + utf8Of(chosen.path) +
                                         "\n原因：路径中有一段是文件，不是文件夹（Not a directory）");

    places.requested = dir / "ok";
    EXPECT_TRUE(dataFolderReady(host, chooseDataFolder(places)));
    EXPECT_EQ(host.messages.size(), 1u) << "a usable folder says nothing";
}

}  // namespace
}  // namespace songhuo
