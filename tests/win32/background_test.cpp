// Backups on the Win32 host's worker thread: the work off the windows'
// thread, in order; each done back among the window events; the program's
// end and a host that goes wait for the work handed over.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "backup/operations.h"
#include "forms/runtime.h"
#include "support/files.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using namespace std::chrono_literals;

// Runs the window events until the condition holds, ten seconds at most.
bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) pump(5);
    return condition();
}

TEST(BackgroundTest, WorkRunsOffTheWindowsThreadInOrderAndItsDoneComesBackOnIt) {
    TestWin32Host host;
    std::mutex guard;
    std::vector<std::string> order;  // by the work and the dones, on their two threads
    const auto note = [&](const std::string& what) {
        std::lock_guard lock(guard);
        order.push_back(what);
    };
    const auto noted = [&] {
        std::lock_guard lock(guard);
        return order.size();
    };
    std::atomic<bool> workOffTheWindows{true};
    bool donesOnTheWindows = true;
    const DWORD windows = GetCurrentThreadId();
    for (const std::string name : {"first", "second"}) {
        host.runInBackground(
            [&, name] {
                if (GetCurrentThreadId() == windows) workOffTheWindows = false;
                std::this_thread::sleep_for(name == "first" ? 50ms : 0ms);
                note(name + " work");
            },
            [&, name] {
                if (GetCurrentThreadId() != windows) donesOnTheWindows = false;
                note(name + " done");
            });
    }
    EXPECT_TRUE(waitFor([&] { return noted() == 4; }));
    EXPECT_TRUE(workOffTheWindows);
    EXPECT_TRUE(donesOnTheWindows);
    // Each done follows its work; the second work waits for the first.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "first work");
    const auto at = [&](const char* what) { return std::find(order.begin(), order.end(), what); };
    EXPECT_LT(at("first work"), at("first done"));
    EXPECT_LT(at("second work"), at("second done"));
    EXPECT_NE(at("second done"), order.end());
}

TEST(BackgroundTest, AHostThatGoesWaitsForItsWorkAndDropsItsDone) {
    std::atomic<bool> worked{false};
    bool done = false;
    {
        TestWin32Host host;
        host.runInBackground(
            [&] {
                std::this_thread::sleep_for(200ms);
                worked = true;
            },
            [&] { done = true; });
    }
    EXPECT_TRUE(worked);
    pump(50);
    EXPECT_FALSE(done) << "nothing runs for a host that is gone";
}

// The work ends before the exit callback runs and the process ends.
TEST(BackgroundDeathTest, TheProgramsEndFinishesTheWorkFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto workThenExit = ::testing::Truly([](const std::string& out) {
        const auto work = out.find("work finished\n");
        return work != std::string::npos && out.find("exit callback ran\n", work) != std::string::npos;
    });
    EXPECT_EXIT(
        {
            TestWin32Host host;
            host.registerExitCallback([] { std::fputs("exit callback ran\n", stderr); });
            host.runInBackground(
                [] {
                    std::this_thread::sleep_for(300ms);
                    std::fputs("work finished\n", stderr);
                },
                [] {});
            host.endProgram(0);
        },
        ::testing::ExitedWithCode(0), workThenExit);
}

TEST(BackgroundTest, ABackupIsWrittenInTheBackgroundAndToldWhenItIsThere) {
    TempDir dir;
    writeBytes(dir / "vip.ini", "[1001]\r\n");
    TestWin32Host host;
    host.folder = dir.path();
    Runtime rt{host};
    MessageAnswerer answerer;

    backupNow(rt);
    EXPECT_TRUE(answerer.seen.empty()) << "told only once it is written";
    ASSERT_TRUE(waitFor([&] { return !answerer.seen.empty(); }));

    const DateTime today = host.now();
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d.zip", today.year, today.month, today.day);
    EXPECT_EQ(answerer.seen[0], (SeenMessage{std::string("备份完成：1 个数据文件已保存到“备份/") + name + "”。", "成功",
                                             false}));
    EXPECT_TRUE(fs::exists(dir.path() / fs::path(u8"备份") / name));
}

}  // namespace
}  // namespace songhuo
