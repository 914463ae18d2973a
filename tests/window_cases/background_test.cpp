// Work in the background on each host: off the windows' thread, one piece
// after another, its done back among the window events; the program's end
// and a host that goes wait for the work handed over. Then a backup through
// the real host.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backup/operations.h"
#include "forms/host.h"
#include "forms/runtime.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempDir;

TEST(BackgroundTest, WorkRunsOffTheWindowsThreadInOrderAndItsDoneComesBackOnIt) {
    TempDir dir;
    const std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
    std::mutex guard;
    // Both threads add to this list, so note and noted take the lock around each use.
    std::vector<std::string> order;  // by the work and the dones, on their two threads
    const auto note = [&](const std::string& what) {
        std::lock_guard lock(guard);
        order.push_back(what);
    };
    const auto noted = [&] {
        std::lock_guard lock(guard);
        return order.size();
    };
    // Atomic because the background thread writes it while the test's thread goes on.
    std::atomic<bool> workOffTheWindows{true};
    bool donesOnTheWindows = true;
    const std::thread::id windowsThread = std::this_thread::get_id();
    // The name is copied into both functions, as the loop's variable is gone by the time they run.
    for (const std::string name : {"first", "second"}) {
        windows->host().runInBackground(
            [&, name] {
                if (std::this_thread::get_id() == windowsThread) workOffTheWindows = false;
                // Only the first work sleeps. If the two ran side by side, the second would be
                // noted first and the check of order[0] would fail.
                std::this_thread::sleep_for(name == "first" ? 50ms : 0ms);
                note(name + " work");
            },
            [&, name] {
                if (std::this_thread::get_id() != windowsThread) donesOnTheWindows = false;
                note(name + " done");
            });
    }
    // Four notes are two works and two dones. The wait also runs the window events that bring the
    // dones back.
    EXPECT_TRUE(windows->waitFor([&] { return noted() == 4; }));
    EXPECT_TRUE(workOffTheWindows);
    EXPECT_TRUE(donesOnTheWindows);
    // Each done follows its work; the second work waits for the first.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "first work");
    // Positions are compared only where the order is fixed: the first done and the second work are
    // on different threads, and either may come first.
    const auto at = [&](const char* what) { return std::find(order.begin(), order.end(), what); };
    EXPECT_LT(at("first work"), at("first done"));
    EXPECT_LT(at("second work"), at("second done"));
    // A missing note is found at the end of the list, which would satisfy the comparison above, so
    // its presence is checked separately.
    EXPECT_NE(at("second done"), order.end());
}

TEST(BackgroundTest, AHostThatGoesWaitsForItsWorkAndDropsItsDone) {
    TempDir dir;
    // Both flags are declared outside the block so that they outlive the windows whose work writes
    // to them.
    std::atomic<bool> worked{false};
    bool done = false;
    {
        const std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
        windows->host().runInBackground(
            [&] {
                // Long enough for the block to end while the work is still running, so the flag
                // can be true afterwards only if the host waited.
                std::this_thread::sleep_for(200ms);
                worked = true;
            },
            [&] { done = true; });
    }
    EXPECT_TRUE(worked);
    // Gives a done that was left in the queue its chance to run; without this the next check would
    // pass too easily.
    processWindowEvents();
    EXPECT_FALSE(done) << "nothing runs for a host that is gone";
}

// The work ends before the exit callback runs and the process ends.
TEST(BackgroundDeathTest, TheProgramsEndFinishesTheWorkFirst) {
    // This style starts the test program afresh for the child process instead of only forking,
    // which suits a test with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto workThenExit = ::testing::Truly([](const std::string& out) {
        const auto work = out.find("work finished\n");
        // The second search starts where the first text was found, so a callback that printed
        // before the work finished does not count.
        return work != std::string::npos && out.find("exit callback ran\n", work) != std::string::npos;
    });
    EXPECT_EXIT(
        {
            TempDir dir;
            const std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
            Host& host = windows->host();
            host.registerExitCallback([] { std::fputs("exit callback ran\n", stderr); });
            host.runInBackground(
                [] {
                    // Keeps the work unfinished when endProgram is called, so its line appears
                    // only if the end waits for it.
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
    // The single data file in the folder is the 1 that the message counts.
    testing::writeBytes(dir / "vip.ini", "[1001]\r\n");
    const std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());

    backupNow(windows->runtime());
    // No window events have run since the backup began, so a message here could only have come
    // from backupNow itself.
    EXPECT_TRUE(windows->seen().empty()) << "told only once it is written";
    ASSERT_TRUE(windows->waitFor([&] { return !windows->seen().empty(); }));

    // The name is made from the host's own date, with zeros filled in: 7 May 2024 gives
    // 2024-05-07.zip.
    const DateTime today = windows->host().now();
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d.zip", today.year, today.month, today.day);
    EXPECT_EQ(windows->seen()[0],
              (SeenMessage{std::string("备份完成：1 个数据文件已保存到“备份/") + name + "”。", "成功", false}));
    // The folder's name is converted from UTF-8 explicitly, because Windows would read a plain
    // narrow string in its own code page. The file's name is plain ASCII and needs no conversion.
    EXPECT_TRUE(fs::exists(dir.path() / pathFromUtf8("备份") / name));
}

}  // namespace
}  // namespace songhuo::window_cases
