// The Enter chains, on the in-memory host: keys go to the handlers the form
// binds, as the real windows send them.
#include <gtest/gtest.h>

#include "support/main_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
using namespace main_window;

// kShift and kCtrl are separate bits, so 3 means both are held.
constexpr int kEnter = 13, kTab = 9, kDigit5 = '5', kShift = 1, kCtrl = 2;

class KeyboardTest : public MainWindowTest {};

TEST_F(KeyboardTest, EnterLeadsThroughTheMemberBoxesWhateverTheyHold) {
    // Focus is set afresh for each pair, so one broken link does not fail the links after it. The
    // chain goes from 编辑框12 straight to 编辑框14.
    const std::pair<ControlId, ControlId> chain[] = {
        {编辑框9, 编辑框10}, {编辑框10, 编辑框11}, {编辑框11, 编辑框12}, {编辑框12, 编辑框14}};
    for (const auto& [from, to] : chain) {
        rt.setFocus(from);
        host.pressKey(from, kEnter);
        EXPECT_EQ(host.focus(), to) << from.name;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(KeyboardTest, ShiftOrCtrlWithEnterActsAsEnter) {
    for (int shift : {kShift, kCtrl, kShift | kCtrl}) {
        rt.setFocus(编辑框9);
        host.pressKey(编辑框9, kEnter, shift);
        EXPECT_EQ(host.focus(), 编辑框10);
    }
}

TEST_F(KeyboardTest, OtherKeysRunNothing) {
    // Taken before any key is sent, so the comparison at the end shows that no key wrote a file.
    const auto before = snapshot(dir.path());
    for (ControlId box : {编辑框9, 编辑框10, 编辑框11, 编辑框12, 编辑框14, 编辑框1, 编辑框13}) {
        // The 10 is a line feed: only 13 may act as Enter.
        for (int key : {kTab, kDigit5, 10}) {
            // Focus is put back before each key, or a move caused by one would spoil the next
            // check.
            rt.setFocus(box);
            host.pressKey(box, key);
            EXPECT_EQ(host.focus(), box) << box.name << ' ' << key;
        }
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(KeyboardTest, EnterInTheCustomerBoxMovesToTheQuantityBoxEvenWhenEmpty) {
    rt.setFocus(编辑框1);
    host.pressKey(编辑框1, kEnter);
    EXPECT_EQ(host.focus(), 编辑框13);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace songhuo
