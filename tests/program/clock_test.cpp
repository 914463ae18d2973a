/*
 * Sets the host's clock by hand and ticks it, so the label's text is the same on every run.
 */
#include <gtest/gtest.h>

#include "support/main_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

using ClockTest = MainWindowTest;

TEST_F(ClockTest, TheLabelShowsItsCaptionAloneUntilTheFirstTickThenTheTimeOfEachTick) {
    EXPECT_EQ(shown(m::标签17), "当前时间：");

    // Single digits show the padding: hours, minutes and seconds get two digits, month and day do
    // not.
    host.clock = {2024, 5, 7, 8, 5, 9};
    host.tick();
    EXPECT_EQ(shown(m::标签17), "当前时间：2024年5月7日 08:05:09");

    host.clock = {2025, 12, 31, 23, 59, 59};
    host.tick();
    EXPECT_EQ(shown(m::标签17), "当前时间：2025年12月31日 23:59:59");
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace songhuo
