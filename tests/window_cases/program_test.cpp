// The whole program on the real windows of both programs: start-up, the
// modal login, the main window's set-up, and the two ways the program ends.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>

#include "forms/runtime.h"
#include "platform/text.h"
#include "program/forms.h"
#include "program/handlers.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::TempDir;

// The operator at the login window: clicks into the password box, types
// and clicks the login button.
void logIn(WindowsUnderTest& windows, std::string_view password) {
    ASSERT_TRUE(windows.windowShown(WindowId::Login));
    windows.click(WindowId::Login, "编辑框1");
    windows.retype(password);
    windows.click(WindowId::Login, "按钮1");
}

std::string yearMonth(const DateTime& t) { return std::to_string(t.year) + "年" + std::to_string(t.month) + "月"; }
std::string day(const DateTime& t) { return std::to_string(t.day) + "日"; }

TEST(ProgramTest, TheLoginComesFirstAndAMatchingPasswordSetsUpTheMainWindow) {
    TempDir dir;
    testing::writeBytes(dir / "vip.ini", "[999999]\r\n" + "密码=管理abc"_gbk + "\r\n");
    auto windows = windowsUnderTest(dir.path());

    bool mainHiddenDuringLogin = false, mainTookInputDuringLogin = true;
    windows->soon([&] {
        mainHiddenDuringLogin = !windows->windowShown(WindowId::Main);
        mainTookInputDuringLogin = windows->takesInput(WindowId::Main);
        logIn(*windows, "管理ABC");
        EXPECT_TRUE(windows->windowShown(WindowId::Login)) << "a wrong password leaves the login window open";
        logIn(*windows, "管理abc");
    });
    const DateTime today = windows->host().now();
    windows->host().loadFirstWindow(MainWindow);  // returns once the main window is set up

    EXPECT_TRUE(mainHiddenDuringLogin);
    EXPECT_FALSE(mainTookInputDuringLogin) << "the login is modal";
    EXPECT_EQ(windows->seen(), (std::vector<SeenMessage>{{"密码错误", "提示", true}}));
    EXPECT_FALSE(windows->windowShown(WindowId::Login));
    ASSERT_TRUE(windows->windowShown(WindowId::Main));
    EXPECT_TRUE(windows->takesInput(WindowId::Main));
    const int screen = windows->host().screenHeight();
    EXPECT_EQ(windows->windowPlace(WindowId::Main), (WindowsUnderTest::Place{0, 25, screen - 100}));
    EXPECT_EQ(windows->controlHeight(WindowId::Main, "编辑框5"), screen - 420);
    EXPECT_EQ(windows->controlHeight(WindowId::Main, "分组框1"), screen - 270);
    EXPECT_EQ(windows->focusedName(WindowId::Main), "编辑框1");
    EXPECT_EQ(windows->shown(WindowId::Main, "编辑框1"), "");
    const DateTime shown = windows->host().now();  // should midnight fall in between
    EXPECT_THAT(windows->shown(WindowId::Main, "编辑框15"), ::testing::AnyOf(yearMonth(today), yearMonth(shown)));
    EXPECT_THAT(windows->shown(WindowId::Main, "编辑框16"), ::testing::AnyOf(day(today), day(shown)));
    EXPECT_TRUE(testing::readBytes(dir / "vip.ini").starts_with("[999999]\r\n" + "密码=$argon2id$"_gbk))
        << "the plain password is now a hash";
}

// Enter in the password box does what a click on 登陆 does: a wrong
// password is told and the window stays, the right one opens the main
// window.
TEST(ProgramTest, EnterInThePasswordBoxLogsInAsTheButtonDoes) {
    TempDir dir;
    testing::writeBytes(dir / "vip.ini", "[999999]\r\n" + "密码=8888"_gbk + "\r\n");
    auto windows = windowsUnderTest(dir.path());
    windows->soon([&] {
        windows->click(WindowId::Login, "编辑框1");
        windows->retype("8887");
        windows->press(Key::Enter);
        EXPECT_TRUE(windows->windowShown(WindowId::Login)) << "a wrong password leaves the login window open";
        windows->click(WindowId::Login, "编辑框1");
        windows->retype("8888");
        windows->press(Key::KeypadEnter);
        if (windows->windowShown(WindowId::Login)) {
            ADD_FAILURE() << "Enter did not log in";
            windows->click(WindowId::Login, "按钮1");
        }
    });
    windows->host().loadFirstWindow(MainWindow);
    EXPECT_EQ(windows->seen(), (std::vector<SeenMessage>{{"密码错误", "提示", true}}));
    EXPECT_FALSE(windows->windowShown(WindowId::Login));
    EXPECT_TRUE(windows->windowShown(WindowId::Main));
}

// Runs the whole program in a data folder of its own without a vip.ini (the
// empty password opens), ends it the way the test says, and reports on the
// way out how often the exit callback ran and what it left.
void runProgramThen(const std::function<void(WindowsUnderTest&)>& operatorActs) {
    TempDir dir;
    auto windows = windowsUnderTest(dir.path());
    WindowsUnderTest& w = *windows;
    w.afterExitCallback([&w] {
        const Globals& g = w.runtime().globals;
        const bool released = g.vipIniPath.empty() && g.storedPassword.empty() && g.memberLookup.empty();
        const bool datesFilled = !w.host().text({WindowId::Main, "编辑框15"}).empty();
        std::fprintf(stderr, "exit callback ran: released=%d dates filled=%d\n", released, datesFilled);
    });
    w.soon([&] { operatorActs(w); });
    programEntry(w.runtime());
    std::fprintf(stderr, "programEntry returned\n");
}

// Exactly one line of the exit callback, with these facts, in all that the
// program wrote.
::testing::Matcher<const std::string&> endedOnceWith(const std::string& facts) {
    return ::testing::Truly([facts](const std::string& out) {
        const std::string line = "exit callback ran: " + facts + "\n";
        const auto first = out.find("exit callback ran");
        return first != std::string::npos && out.compare(first, line.size(), line) == 0 &&
               out.find("exit callback ran", first + 1) == std::string::npos;
    });
}

TEST(ProgramDeathTest, ClosingTheLoginWindowEndsTheProgramWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runProgramThen([](WindowsUnderTest& w) { w.close(WindowId::Login); }),
                ::testing::ExitedWithCode(0), endedOnceWith("released=1 dates filled=0"));
}

TEST(ProgramDeathTest, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runProgramThen([](WindowsUnderTest& w) {
                    logIn(w, "");
                    w.soon([&w] { w.close(WindowId::Main); });
                }),
                ::testing::ExitedWithCode(0), endedOnceWith("released=1 dates filled=1"));
}

}  // namespace
}  // namespace songhuo::window_cases
