// The program's start and end on the Win32 host: the modal login first, the
// main window set up after a matching password; closing either window ends
// the program with code 0, the exit callback run once.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "forms/runtime.h"
#include "program/forms.h"
#include "program/handlers.h"
#include "support/files.h"
#include "win32/dpi.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// What a timer runs, once the loop that waits is dispatching.
std::function<void()> next;
void CALLBACK runNext(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (auto run = std::exchange(next, nullptr)) run();
}
void soon(std::function<void()> run) {
    next = std::move(run);
    SetTimer(nullptr, 0, 10, runNext);
}

// The operator at the login window: types into the password box and clicks
// the login button.
void logIn(Win32Host& host, std::string_view password) {
    ASSERT_TRUE(host.window(WindowId::Login));
    Operator op(host, WindowId::Login);
    op.click("编辑框1");
    op.retype(password);
    op.click("按钮1");
}

TEST(ProgramTest, TheLoginComesFirstAndAMatchingPasswordSetsUpTheMainWindow) {
    TempDir dir;
    writeBytes(dir / "vip.ini", "[999999]\r\n" + "密码=管理abc"_gbk + "\r\n");
    TestWin32Host host;
    host.folder = dir.path();
    Runtime rt{host};
    MessageAnswerer answerer;

    bool mainHiddenDuringLogin = false, mainDisabledDuringLogin = false;
    soon([&] {
        HWND main = host.window(WindowId::Main)->handle();
        mainHiddenDuringLogin = !IsWindowVisible(main);
        mainDisabledDuringLogin = !IsWindowEnabled(main);
        logIn(host, "管理ABC");
        EXPECT_TRUE(host.window(WindowId::Login)) << "a wrong password leaves the login window open";
        logIn(host, "管理abc");
    });
    const DateTime today = host.now();
    host.loadFirstWindow(MainWindow);  // returns once the main window is set up

    EXPECT_TRUE(mainHiddenDuringLogin);
    EXPECT_TRUE(mainDisabledDuringLogin) << "the login is modal";
    EXPECT_EQ(answerer.seen, (std::vector<SeenMessage>{{"密码错误", "提示", true}}));
    EXPECT_EQ(host.window(WindowId::Login), nullptr);
    FormWindow* main = host.window(WindowId::Main);
    ASSERT_TRUE(main);
    EXPECT_TRUE(IsWindowVisible(main->handle()));
    EXPECT_TRUE(IsWindowEnabled(main->handle()));
    const UINT dpi = main->dpi();
    if (const auto expected = expectedDpi()) {
        ASSERT_EQ(dpi, *expected) << "the window is not at the screen's DPI";
    }
    const int screen = host.screenHeight();
    RECT frame, client;
    GetWindowRect(main->handle(), &frame);
    GetClientRect(main->handle(), &client);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, scaled(25, dpi));
    EXPECT_EQ(client.bottom, scaled(screen - 100, dpi));
    EXPECT_EQ(main->place("编辑框5")->height, screen - 420);
    EXPECT_EQ(main->place("分组框1")->height, screen - 270);
    Operator op(host, WindowId::Main);
    EXPECT_EQ(op.focusedName(), "编辑框1");
    EXPECT_EQ(op.shown("编辑框1"), "");
    const auto yearMonth = [](const DateTime& t) {
        return std::to_string(t.year) + "年" + std::to_string(t.month) + "月";
    };
    const DateTime shown = host.now();  // should midnight fall in between
    EXPECT_THAT(op.shown("编辑框15"), ::testing::AnyOf(yearMonth(today), yearMonth(shown)));
    EXPECT_THAT(op.shown("编辑框16"), ::testing::AnyOf(std::to_string(today.day) + "日", std::to_string(shown.day) + "日"));
    EXPECT_TRUE(readBytes(dir / "vip.ini").starts_with("[999999]\r\n" + "密码=$argon2id$"_gbk))
        << "the plain password is now a hash";
    host.finishBackgroundWork();
}

// Ends the program the way the test says once it is running, and reports
// on the way out how often the exit callback ran and what it left.
class EndingHost : public TestWin32Host {
public:
    explicit EndingHost(Runtime*& rt) : rt_(rt) {}
    void registerExitCallback(std::function<void()> callback) override {
        Win32Host::registerExitCallback([this, callback] {
            callback();
            const Globals& g = rt_->globals;
            const bool released = g.vipIniPath.empty() && g.storedPassword.empty() && g.memberLookup.empty();
            const bool datesFilled = !text({WindowId::Main, "编辑框15"}).empty();
            std::fprintf(stderr, "exit callback ran: released=%d dates filled=%d\n", released, datesFilled);
        });
    }

private:
    Runtime*& rt_;
};

// A data folder of its own without a vip.ini: the empty box opens.
void runProgramThen(std::function<void(Win32Host&)> operatorActs) {
    TempDir dir;
    Runtime* rt = nullptr;
    EndingHost host(rt);
    host.folder = dir.path();
    Runtime runtime{host};
    rt = &runtime;
    soon([&] { operatorActs(host); });
    programEntry(runtime);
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
    EXPECT_EXIT(runProgramThen([](Win32Host& host) {
                    SendMessageW(host.window(WindowId::Login)->handle(), WM_CLOSE, 0, 0);
                }),
                ::testing::ExitedWithCode(0), endedOnceWith("released=1 dates filled=0"));
}

TEST(ProgramDeathTest, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runProgramThen([](Win32Host& host) {
                    logIn(host, "");
                    soon([&host] { SendMessageW(host.window(WindowId::Main)->handle(), WM_CLOSE, 0, 0); });
                }),
                ::testing::ExitedWithCode(0), endedOnceWith("released=1 dates filled=1"));
}

}  // namespace
}  // namespace songhuo
