// The main window's form as a whole: the group of report and backup
// buttons found room without moving anything.
#include "shell/forms.h"

#include <gtest/gtest.h>

#include "shell/controls.h"

namespace songhuo {
namespace {

namespace m = main_window;

// Edges in window coordinates. Right and bottom are the first positions past the control, since
// inWindow adds the width and height to left and top.
struct Box {
    int left, top, right, bottom;
    // The strict comparisons let boxes share an edge: one ending at 100 and one starting at 100 do
    // not meet.
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// A child's stored position counts from its parent, so the parent's offset is added. Only one
// level is resolved, and a control without a parent keeps its own figures.
Box inWindow(const ControlForm& c) {
    const ControlForm* parent = c.parent.empty() ? nullptr : MainWindow.find(c.parent);
    const int left = c.stored.left + (parent ? parent->stored.left : 0);
    const int top = c.stored.top + (parent ? parent->stored.top : 0);
    return {left, top, left + c.stored.width, top + c.stored.height};
}

TEST(MainWindowFormTest, TheReportButtonsLieInFreeSpaceBelowTheOtherGroups) {
    const ControlForm* group = MainWindow.find(m::分组框4.name);
    ASSERT_TRUE(group);
    const Box reports = inWindow(*group);
    for (const ControlForm& c : MainWindow.controls) {
        // The group and its own buttons overlap by design, so they are left out along with timers.
        if (c.kind == ControlKind::Timer || c.name == group->name || c.parent == group->name) continue;
        Box other = inWindow(c);
        // Compared before the stretch below, so this uses the stored bottom.
        if (c.kind == ControlKind::GroupBox) {
            EXPECT_GE(reports.top, other.bottom) << "below " << c.name;
        }
        // Start-up stretches the information area down the screen.
        if (c.name == m::分组框1.name || c.name == m::编辑框5.name) other.bottom = 1 << 20;
        EXPECT_FALSE(reports.meets(other)) << c.name;
    }
    for (ControlId button : {m::按钮6, m::按钮7, m::按钮8}) {
        const ControlForm* c = MainWindow.find(button.name);
        ASSERT_TRUE(c) << button.name;
        EXPECT_EQ(c->parent, group->name);
        EXPECT_GT(c->tabOrder, 1111) << "Tab reaches it after every earlier control";
        EXPECT_TRUE(c->onClick) << button.name;
        const Box b = inWindow(*c);
        // Touching the group's edge still counts as inside.
        EXPECT_TRUE(b.left >= reports.left && b.right <= reports.right && b.top >= reports.top &&
                    b.bottom <= reports.bottom)
            << button.name;
    }
    EXPECT_LE(reports.bottom, MainWindow.stored.height) << "seen even at the window's stored height";
}

}  // namespace
}  // namespace songhuo
