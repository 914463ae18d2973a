// The main window's form as a whole: the group of report and backup
// buttons found room without moving anything.
#include "accounts/entry_forms.h"
#include "program/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "forms/controls.h"

namespace songhuo {
namespace {

namespace m = main_window;

// Edges touching is not meeting, as the comparisons are strict: a box ending at 100 and one
// starting at 100 share no pixel, while one starting at 99 overlaps by one.
struct Box {
    int left, top, right, bottom;
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Adds the offset of one parent only, looked up in MainWindow, so it holds for controls at the top
// level or directly inside a group, and for that window alone.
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
        // The group's own buttons lie inside it by design and would fail the overlap check.
        if (c.kind == ControlKind::Timer || c.name == group->name || c.parent == group->name) continue;
        Box other = inWindow(c);
        // Has to use the stored bottom, before the stretch below: no group could start beneath one
        // whose bottom was already 1 << 20.
        if (c.kind == ControlKind::GroupBox) {
            EXPECT_GE(reports.top, other.bottom) << "below " << c.name;
        }
        // Start-up stretches the information area down the screen.
        if (c.name == m::分组框1.name || c.name == m::编辑框5.name) other.bottom = 1 << 20;
        // For the two stretched areas the vertical comparison no longer separates anything lower
        // down, so the reports group must lie to their left or right.
        EXPECT_FALSE(reports.meets(other)) << c.name;
    }
    for (ControlId button : {m::按钮6, m::按钮7, m::按钮8}) {
        const ControlForm* c = MainWindow.find(button.name);
        ASSERT_TRUE(c) << button.name;
        EXPECT_EQ(c->parent, group->name);
        EXPECT_GT(c->tabOrder, 1111) << "Tab reaches it after every earlier control";
        EXPECT_TRUE(c->onClick) << button.name;
        const Box b = inWindow(*c);
        // Sharing an edge with the group still counts as inside.
        EXPECT_TRUE(b.left >= reports.left && b.right <= reports.right && b.top >= reports.top &&
                    b.bottom <= reports.bottom)
            << button.name;
    }
    EXPECT_LE(reports.bottom, MainWindow.stored.height) << "seen even at the window's stored height";
}

// The accounts' windows have no group boxes: every control lies inside the
// window's stored client area, none over another, and Tab walks the boxes
// in the order Enter does, the button that saves right after them.
TEST(AccountsFormsTest, EveryControlShowsWholeAndTabFollowsTheEnterChain) {
    const struct {
        const WindowForm* form;
        std::vector<std::string_view> tabs;
    } windows[] = {
        {&PaymentWindow, {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "按钮1", "编辑框6"}},
        {&PriceWindow, {"编辑框1", "编辑框2", "编辑框3", "按钮1", "编辑框5", "编辑框6", "按钮2", "编辑框4", "编辑框7"}},
    };
    // The box is built straight from the stored numbers because a control without a parent is
    // already in window coordinates; inWindow would search the wrong window for parents.
    for (const auto& [form, tabs] : windows) {
        SCOPED_TRACE(form->caption);
        std::vector<std::pair<int, std::string_view>> chain;
        for (const ControlForm& c : form->controls) {
            EXPECT_TRUE(c.parent.empty()) << c.name;
            const Box b{c.stored.left, c.stored.top, c.stored.left + c.stored.width, c.stored.top + c.stored.height};
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= form->stored.width && b.bottom <= form->stored.height)
                << c.name;
            for (const ControlForm& o : form->controls) {
                // Skipped by address, not by name, so two controls given the same name would still
                // be compared.
                if (&o == &c) continue;
                const Box other{o.stored.left, o.stored.top, o.stored.left + o.stored.width,
                                o.stored.top + o.stored.height};
                EXPECT_FALSE(b.meets(other)) << c.name << " over " << o.name;
            }
            // A negative tab order keeps a control out of the expected chain, though its position
            // is still checked.
            if (c.tabOrder >= 0) chain.emplace_back(c.tabOrder, c.name);
        }
        // Equal tab orders keep the order in which the form lists the controls.
        std::stable_sort(chain.begin(), chain.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string_view> names;
        for (const auto& [order, name] : chain) names.push_back(name);
        // Compares whole lists, so a missing or additional control fails as well as a wrong order.
        EXPECT_EQ(names, tabs);
    }
}

}  // namespace
}  // namespace songhuo
