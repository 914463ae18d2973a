// The worker both hosts hand the backups to: the pieces run one after
// another in the order given, away from the caller's thread, and their
// dones run only where the host runs them, never after the end.
#include "forms/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace songhuo {
namespace {

TEST(BackgroundWorkTest, PiecesRunInOrderOffTheCallersThreadAndTheirDonesWhereTheHostRunsThem) {
    std::atomic<int> wakes = 0;
    BackgroundWork background([&] { ++wakes; });
    std::string ran, done;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = true;
    for (char piece : std::string("abc")) {
        background.run(
            [&, piece] {
                elsewhere = elsewhere && std::this_thread::get_id() != caller;
                ran += piece;
            },
            [&, piece] { done += piece; });
    }
    background.finish();
    EXPECT_EQ(ran, "abc");
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(done, "") << "no done runs before the host runs them";
    EXPECT_EQ(wakes, 3);

    background.runDones();
    EXPECT_EQ(done, "abc");
}

TEST(BackgroundWorkTest, TheEndFinishesTheWorkHandedOverAndDropsTheDones) {
    std::string ran, done;
    {
        BackgroundWork background([] {});
        background.run([&] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); ran += 'a'; },
                       [&] { done += 'a'; });
        background.run([&] { ran += 'b'; }, [&] { done += 'b'; });
        background.stop();
        EXPECT_EQ(ran, "ab") << "a backup half-written is none";
        background.runDones();
    }
    EXPECT_EQ(done, "");
}

}  // namespace
}  // namespace songhuo
