// Start-up, the main window's set-up and shutdown, driven through the whole
// program: programEntry runs, the test acts as the operator while the login
// window is up, and the program ends where it ends.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "program/handlers.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;
namespace l = login_window;

class StartupTest : public ::testing::Test {
protected:
    StartupTest() { host.folder = dir.path(); }

    // Runs the program with the operator's acts in the login window; the
    // exit code it ended with.
    int run(std::function<void(MemoryHost&)> operatorActs) {
        host.whileModal = std::move(operatorActs);
        try {
            programEntry(rt);
        } catch (const ProgramEnded& ended) {
            return ended.exitCode;
        }
        ADD_FAILURE() << "programEntry returned";
        return -1;
    }

    static void logIn(MemoryHost& h) { h.click(l::按钮1); }  // no vip.ini: the empty box opens

    TempDir dir;
    MemoryHost host;
    Runtime rt{host};
};

struct SetUpCase {
    DateTime clock;
    int screen;
    const char *yearMonth, *day;
    int windowHeight, detailsHeight, groupHeight;
};

TEST_F(StartupTest, AfterLoginTheDateBoxesAndHeightsComeFromClockAndScreen) {
    const SetUpCase cases[] = {
        {{2024, 3, 5, 9, 30, 0}, 768, "2024年3月", "5日", 668, 348, 498},
        {{2024, 12, 31, 23, 59, 59}, 1080, "2024年12月", "31日", 980, 660, 810},
        // Below 420 pixels the heights go on as computed.
        {{987, 1, 1, 0, 0, 0}, 400, "987年1月", "1日", 300, -20, 130},
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(c.screen);
        MemoryHost h;
        h.folder = dir.path();
        h.clock = c.clock;
        h.screen = c.screen;
        Runtime r{h};
        h.whileModal = [](MemoryHost& op) {
            EXPECT_FALSE(op.window(WindowId::Main).visible);
            op.click(l::按钮1);
        };
        EXPECT_THROW(programEntry(r), ProgramEnded);

        EXPECT_FALSE(h.exists(WindowId::Login));
        const MemoryHost::Window& w = h.window(WindowId::Main);
        EXPECT_TRUE(w.visible);
        EXPECT_EQ(w.left, 0);
        EXPECT_EQ(w.top, 25);
        EXPECT_EQ(w.height, c.windowHeight);
        EXPECT_EQ(h.control(m::编辑框5).height, c.detailsHeight);
        EXPECT_EQ(h.control(m::分组框1).height, c.groupHeight);
        EXPECT_EQ(h.text(m::编辑框15), c.yearMonth);
        EXPECT_EQ(h.text(m::编辑框16), c.day);
        EXPECT_EQ(h.focus(), m::编辑框1);
        EXPECT_EQ(h.text(m::编辑框1), "");
    }
}

TEST_F(StartupTest, NothingButTheHeightsChangesTheStoredLayout) {
    EXPECT_EQ(run(logIn), 0);
    // Widths and the other positions stay as the form has them.
    EXPECT_EQ(host.control(m::编辑框5).left, 7);
    EXPECT_EQ(host.control(m::编辑框5).top, 136);
    EXPECT_EQ(host.control(m::分组框1).top, 136);
    EXPECT_EQ(host.control(m::编辑框2).height, 24);
}

TEST_F(StartupTest, TheLoginWindowIsUpWhileTheMainWindowIsHiddenAndVipIniIsNamed) {
    run([&](MemoryHost& h) {
        EXPECT_TRUE(h.window(WindowId::Login).visible);
        EXPECT_FALSE(h.window(WindowId::Main).visible);
        EXPECT_EQ(rt.globals.vipIniPath, dir / "vip.ini");
        h.click(l::按钮1);
    });
}

TEST_F(StartupTest, ClosingTheLoginWindowEndsTheProgramBeforeTheMainWindowIsSetUp) {
    writeBytes(dir / "vip.ini", "[999999]\r\n\xC3\xDC\xC2\xEB=Secret\r\n");  // 密码=Secret
    EXPECT_EQ(run([&](MemoryHost& h) {
                  h.type(l::编辑框1, "wrong");
                  h.click(l::按钮1);  // sets storedPassword
                  h.requestClose(WindowId::Login);
                  ADD_FAILURE() << "closing returned";
              }),
              0);
    EXPECT_EQ(host.exitCallbacksRun, 1);
    EXPECT_FALSE(host.window(WindowId::Main).visible);
    EXPECT_EQ(host.text(m::编辑框15), "");
    EXPECT_EQ(host.text(m::编辑框16), "");
    EXPECT_EQ(host.window(WindowId::Main).height, 521);
    EXPECT_EQ(rt.globals.vipIniPath, Path{});
    EXPECT_EQ(rt.globals.storedPassword, "");
}

TEST_F(StartupTest, ClosingTheMainWindowEndsWithCodeZeroAndReleasesTheGlobalsOnce) {
    // The in-memory message loop ends at once, as if the operator had closed
    // the main window right after logging in.
    EXPECT_EQ(run(logIn), 0);
    EXPECT_EQ(host.exitCallbacksRun, 1);
}

TEST_F(StartupTest, ReleasingTheGlobalsEmptiesEveryText) {
    rt.globals.vipIniPath = dir / "vip.ini";
    rt.globals.memberLookup = "100";
    rt.globals.storedPassword = "Secret";
    rt.globals.ledgerFileNo = 3;
    releaseGlobals(rt);
    EXPECT_EQ(rt.globals.vipIniPath, Path{});
    EXPECT_EQ(rt.globals.memberLookup, "");
    EXPECT_EQ(rt.globals.storedPassword, "");
}

}  // namespace
}  // namespace songhuo
