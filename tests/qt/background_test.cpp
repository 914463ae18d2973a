// Work in the background on the Qt host: off the windows' thread, one piece
// after another, its result back among the window events; and the program's
// end, which waits for it. Then a backup through the real host.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QTest>
#include <QThread>

#include "backup/operations.h"
#include "forms/runtime.h"
#include "operator.h"
#include "qt_window.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using namespace std::chrono_literals;

TEST(BackgroundTest, WorkRunsOffTheWindowsThreadInOrderAndItsDoneComesBackOnIt) {
    TestQtHost host;
    std::mutex guard;
    std::vector<std::string> order;  // by the work and the dones, on their two threads
    const auto note = [&](const std::string& what) {
        std::lock_guard lock(guard);
        order.push_back(what);
    };
    // Hands back a copy made under the lock, so the waiting loop can count entries while the other
    // thread may still be adding one.
    const auto noted = [&] {
        std::lock_guard lock(guard);
        return order;
    };
    std::atomic<bool> workOffTheWindows{true};
    bool donesOnTheWindows = true;
    QThread* const windows = QThread::currentThread();
    // Both callables capture the name by value because they run after this iteration's string is
    // gone; everything else they reach by reference must live until the fourth note.
    for (const std::string name : {"first", "second"}) {
        host.runInBackground(
            [&, name] {
                if (QThread::currentThread() == windows) workOffTheWindows = false;
                // Only the first piece sleeps: if the two ran side by side, "second work" would be
                // noted about 50 ms before "first work" and the check on order[0] would fail.
                std::this_thread::sleep_for(name == "first" ? 50ms : 0ms);
                note(name + " work");
            },
            [&, name] {
                if (QThread::currentThread() != windows) donesOnTheWindows = false;
                note(name + " done");
            });
    }
    // qWaitFor keeps processing window events while it polls, which lets the dones run on this
    // thread. Four entries are two works and two dones.
    EXPECT_TRUE(QTest::qWaitFor([&] { return noted().size() == 4; }, 10000));
    EXPECT_TRUE(workOffTheWindows);
    EXPECT_TRUE(donesOnTheWindows);
    // Each done follows its work; the second work waits for the first.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "first work");
    EXPECT_NE(std::find(order.begin(), order.end(), "second work"), order.end());
    // The first done may land before or after the second work, since they run on different
    // threads, so only its presence is checked.
    EXPECT_LT(std::find(order.begin(), order.end(), "first done"), order.end());
    EXPECT_LT(std::find(order.begin(), order.end(), "second work"), std::find(order.begin(), order.end(), "second done"));
}

TEST(BackgroundTest, AHostThatGoesWaitsForItsWorkAndDropsItsDone) {
    std::atomic<bool> worked{false};
    bool done = false;
    {
        TestQtHost host;
        host.runInBackground(
            [&] {
                // Long enough that the work is still under way when the block ends; worked can
                // then be true right after it only if the host's destructor waited.
                std::this_thread::sleep_for(200ms);
                worked = true;
            },
            [&] { done = true; });
    }
    EXPECT_TRUE(worked);
    // Gives a done left in the event queue its chance to run; without this the next check would
    // pass even if one were still pending.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done) << "nothing runs for a host that is gone";
}

// The work ends before the exit callback runs and the process ends.
TEST(BackgroundDeathTest, TheProgramsEndFinishesTheWorkFirst) {
    const auto workThenExit = ::testing::Truly([](const std::string& out) {
        // The second search starts where the first matched, so "exit callback ran" printed ahead
        // of "work finished" does not count.
        const auto work = out.find("work finished\n");
        return work != std::string::npos && out.find("exit callback ran\n", work) != std::string::npos;
    });
    // The statement runs in a child process and the matcher reads its stderr, which is why both
    // texts are written there.
    EXPECT_EXIT(
        {
            TestQtHost host;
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
    // The folder's single data file, hence the count of 1 in the message expected below.
    writeBytes(dir / "vip.ini", "[1001]\r\n");
    TestQtHost host;
    host.folder = dir.path();
    Runtime rt{host};
    MessageAnswerer answerer(host);

    backupNow(rt);
    EXPECT_TRUE(answerer.seen.empty()) << "told only once it is written";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 10000));

    const QString name = QDate::currentDate().toString("yyyy-MM-dd") + ".zip";
    EXPECT_EQ(answerer.seen[0], (SeenMessage{"备份完成：1 个数据文件已保存到“备份/" + name + "”。", "成功",
                                             QMessageBox::NoIcon, {}}));
    EXPECT_TRUE(fs::exists(dir / "备份" / name.toStdString()));
}

}  // namespace
}  // namespace songhuo
