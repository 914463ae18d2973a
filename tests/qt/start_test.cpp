// The command line and the start on the chosen data folder: the program as
// a user starts it, before and after its windows.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt/command_line.h"
#include "qt/start.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Puts the program name in front, so that the cases list only what a user types after it.
CommandLine parse(QStringList arguments) {
    arguments.prepend("songhuo");
    return parseCommandLine(arguments);
}

TEST(CommandLineTest, TheDataFolderOption) {
    for (const QStringList& arguments : {QStringList{"-d", "/srv/店"}, QStringList{"--data-dir", "/srv/店"},
                                         QStringList{"--data-dir=/srv/店"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CommandLine line = parse(arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.dataDir, std::filesystem::path("/srv/店"));
    }
    // Without the option dataDir stays empty instead of naming a default folder, so a caller can
    // tell that the user chose none.
    const CommandLine none = parse({});
    EXPECT_FALSE(none.exitCode);
    EXPECT_FALSE(none.dataDir);
    EXPECT_FALSE(none.setPassword);
}

TEST(CommandLineTest, SetPasswordRunsOnTheChosenDataFolder) {
    const CommandLine alone = parse({"--set-password"});
    EXPECT_FALSE(alone.exitCode);
    EXPECT_TRUE(alone.setPassword);
    EXPECT_FALSE(alone.dataDir);
    const CommandLine withFolder = parse({"-d", "/srv/店", "--set-password"});
    EXPECT_FALSE(withFolder.exitCode);
    EXPECT_TRUE(withFolder.setPassword);
    EXPECT_EQ(withFolder.dataDir, std::filesystem::path("/srv/店"));
}

TEST(CommandLineTest, HelpAndVersionPrintInChineseAndEnglishAndEndWithZero) {
    // The literals join at compile time, so SONGHUO_VERSION must itself be a string literal. The
    // help has to begin with this same line.
    const std::string version = "送货明细 · Delivery details " SONGHUO_VERSION "\n";
    for (const char* option : {"-v", "--version"}) {
        const CommandLine line = parse({option});
        EXPECT_EQ(line.exitCode, 0);
        EXPECT_EQ(line.out, version);
        EXPECT_THAT(line.err, IsEmpty());
    }
    for (const char* option : {"-h", "--help"}) {
        const CommandLine line = parse({option});
        EXPECT_EQ(line.exitCode, 0);
        EXPECT_TRUE(line.out.starts_with(version));
        for (const char* part : {"用法 · Usage: songhuo", "-d, --data-dir", "-h, --help", "-v, --version", "--set-password",
                                 "数据文件夹", "Data folder", "~/.local/share/songhuo"}) {
            EXPECT_THAT(line.out, HasSubstr(part));
        }
        EXPECT_THAT(line.err, IsEmpty());
    }
}

TEST(CommandLineTest, AWrongCommandLinePrintsTheUsageAndEndsWithTwo) {
    // The second member is only the start of the expected message: for "-d" without its value it
    // stops before the detail. The last case shows that an error outweighs --help: the code is 2,
    // not 0, and no help reaches out.
    const std::vector<std::pair<QStringList, std::string>> cases = {
        {{"--bogus"}, "未知的选项 · unknown option: --bogus"},
        {{"-x"}, "未知的选项 · unknown option: -x"},
        {{"-d"}, "选项用错了 · "},
        {{"--data-dir="}, "数据文件夹不能是空的"},
        {{"vip.ini"}, "多余的参数 · unexpected argument: vip.ini"},
        {{"--help", "--bogus"}, "未知的选项 · unknown option: --bogus"},
    };
    for (const auto& [arguments, what] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.exitCode, 2);
        EXPECT_THAT(line.out, IsEmpty());
        EXPECT_THAT(line.err, HasSubstr("songhuo: " + what));
        EXPECT_THAT(line.err, HasSubstr("用法 · Usage: songhuo [选项 options]"));
        EXPECT_FALSE(line.dataDir);
    }
}

// The folder given on the command line.
DataFolder requested(const fs::path& folder) {
    // Only the requested folder is filled in; the other places keep the values DataFolderPlaces
    // starts with.
    DataFolderPlaces places;
    places.requested = folder;
    return chooseDataFolder(places);
}

// The top-level window with this title, once it shows.
QWidget* windowTitled(const QString& title) {
    // Hidden windows are passed over even when the title matches, so a null result also means "not
    // shown yet"; the callers turn it into an exit code of their own.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) return w;
    }
    return nullptr;
}

TEST(StartDeathTest, AnUnusableDataFolderIsReportedAndNoWindowOpens) {
    TempDir dir;
    writeBytes(dir / "file", "not a folder");
    // "file" is a regular file, so no folder can be made beneath it.
    const DataFolder folder = requested(dir / "file" / "data");
    EXPECT_EXIT(
        {
            QTimer::singleShot(0, [&dir] {
                // std::exit destroys no locals, so TempDir's destructor would not run in the
                // child. The box is already up with its text, so the removal cannot change what is
                // reported.
                fs::remove_all(dir.path());  // the child ends without tidying up
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) std::exit(3);
                int windows = 0;
                // Each visible top-level window other than the box adds 1; the expected output
                // needs 0.
                for (QWidget* w : QApplication::topLevelWidgets()) windows += w->isVisible() && w != box;
                std::fprintf(stderr, "[%s] %s | other windows: %d\n", qPrintable(box->windowTitle()),
                             qPrintable(box->text()), windows);
                // The click ends the box's modal wait, so startProgram can return the code that
                // std::exit passes on; a missing box gives 3 instead of the expected 1.
                box->button(QMessageBox::Ok)->click();
            });
            std::exit(startProgram(folder));
        },
        ::testing::ExitedWithCode(1),
        "\\[错误\\] 无法使用数据文件夹：\n.*/file/data\n原因：路径中有一段是文件，不是文件夹.* \\| other windows: 0");
}

// The whole program on a folder given on the command line: the login's
// read takes the folder's lock there. (The child process that runs the
// program has a temporary folder of its own, so it reports what it found.)
TEST(StartDeathTest, TheProgramKeepsItsFilesInTheChosenFolder) {
    TempDir dir;
    // Neither "new" nor "data" exists beforehand, so the lock can only be found if both have been
    // created.
    const DataFolder folder = requested(dir / "new" / "data");
    EXPECT_EXIT(
        {
            QTimer::singleShot(0, [&dir, &folder] {
                QWidget* login = windowTitled("请输入管理密码");
                if (!login) std::exit(3);
                login->findChild<QPushButton*>("按钮1")->click();  // no vip.ini: the empty box opens
                // Queued after the click, this runs once an event loop turns again; the main
                // window must be visible by then, or the child ends with 4.
                QTimer::singleShot(0, [&dir, &folder] {
                    QWidget* main = windowTitled("送货明细");
                    if (!main) std::exit(4);
                    std::fprintf(stderr, "lock in the data folder: %d\n",
                                 int(fs::exists(folder.path / ".songhuo.lock")));
                    fs::remove_all(dir.path());  // the child ends without tidying up
                    // This must end the process from inside startProgram. If startProgram
                    // returned, say with 0, the added 10 would make the exit code 10 and the test
                    // would fail. The lock check and the removal therefore have to come before it.
                    main->close();
                });
            });
            std::exit(startProgram(folder) + 10);
        },
        ::testing::ExitedWithCode(0), "lock in the data folder: 1");
}

}  // namespace
}  // namespace songhuo
