// The Win32 host's side of the seam: events to the bound handlers, modal
// waits, message boxes, the clock, the list of choices, the screen and the
// run directory.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "win32/dpi.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

class HostTest : public ::testing::Test {
protected:
    TestWin32Host host;
    Runtime rt{host};
};

// A window of the test's own, whose handlers record what reaches them.
struct Recorded {
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    std::vector<int> chosen;
    int clicks = 0, changes = 0, closeRequests = 0;
};
Recorded recorded;

void recordKey(Runtime&, std::int32_t key, std::int32_t shift) { recorded.keys.emplace_back(key, shift); }
void recordClick(Runtime&) { ++recorded.clicks; }
void recordChange(Runtime&) { ++recorded.changes; }
void recordCloseRequest(Runtime&) { ++recorded.closeRequests; }
void recordChoice(Runtime&, int row) { recorded.chosen.push_back(row); }

const ControlForm kProbeControls[] = {
    {.name = "编辑框1", .kind = ControlKind::Edit, .stored = {8, 8, 100, 24}, .tabOrder = 0, .onKeyDown = recordKey,
     .onChange = recordChange, .onChoose = recordChoice},
    {.name = "编辑框2", .kind = ControlKind::Edit, .stored = {8, 40, 100, 48}, .multiLine = true, .tabOrder = 0,
     .onKeyDown = recordKey},
    {.name = "按钮1", .kind = ControlKind::Button, .stored = {8, 96, 100, 24}, .caption = "按", .tabOrder = 0,
     .onClick = recordClick},
    {.name = "编辑框3", .kind = ControlKind::Edit, .stored = {120, 40, 70, 48}, .multiLine = true, .tabOrder = 0},
};
const WindowForm kProbe{WindowId::Login, "探针", {10, 10, 200, 150}, true, nullptr, recordCloseRequest,
                        kProbeControls};

class ProbeTest : public HostTest {
protected:
    ProbeTest() { recorded = {}; }
};

using Key = std::pair<std::int32_t, std::int32_t>;

TEST_F(ProbeTest, KeyDownReachesTheBoundHandlerAsVirtualKeyCodesAndTheKeyStillActs) {
    host.show(kProbe);
    Operator op(host, WindowId::Login);
    op.enter();
    op.press(VK_RETURN, 0, true);
    op.press(VK_RETURN, 1);
    op.press(VK_RETURN, 2);
    op.press('A');
    op.press('5');
    op.press(VK_NUMPAD7);
    op.press(VK_F5);
    EXPECT_EQ(recorded.keys, (std::vector<Key>{{13, 0}, {13, 0}, {13, 1}, {13, 2}, {'A', 0}, {'5', 0}, {103, 0},
                                               {116, 0}}));
    EXPECT_EQ(op.shown("编辑框1"), "a57");
    EXPECT_EQ(recorded.changes, 3);
    // Set by an operation: a change only where the text differs.
    host.setText({WindowId::Login, "编辑框1"}, "a57");
    EXPECT_EQ(recorded.changes, 3);
    host.setText({WindowId::Login, "编辑框1"}, "b");
    EXPECT_EQ(recorded.changes, 4);
}

// Enter in a box of several lines is the handler's alone: it leaves no line
// break behind, whichever Enter it was. Every other key still acts there,
// and a box of several lines without a handler takes Enter as a line break.
TEST_F(ProbeTest, InABoxOfSeveralLinesWithAHandlerEnterIsConsumedOnceTheHandlerHasRun) {
    host.show(kProbe);
    Operator op(host, WindowId::Login);
    op.click("编辑框2");
    op.type("x");
    op.enter();
    op.press(VK_RETURN, 0, true);
    op.press(VK_RETURN, 1);
    op.press(VK_RETURN, 2, true);
    op.type("y");
    EXPECT_EQ(recorded.keys, (std::vector<Key>{{'X', 0}, {13, 0}, {13, 0}, {13, 1}, {13, 2}, {'Y', 0}}));
    EXPECT_EQ(op.shown("编辑框2"), "xy");
    op.tab();
    EXPECT_EQ(op.focusedName(), "按钮1") << "Tab still moves on";
    EXPECT_EQ(op.shown("编辑框2"), "xy");

    op.click("编辑框3");
    op.type("x");
    op.enter();
    EXPECT_EQ(op.shown("编辑框3"), "x\r\n");
}

TEST_F(ProbeTest, ClicksCloseRequestsAndDestroyingReachOnlyTheirHandlers) {
    FormWindow* window = host.show(kProbe);
    Operator op(host, WindowId::Login);
    op.click("按钮1");
    EXPECT_EQ(recorded.clicks, 1);
    HWND handle = window->handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(recorded.closeRequests, 1);
    EXPECT_TRUE(IsWindowVisible(handle)) << "the handler decides what a close request does";

    host.destroyWindow(WindowId::Login);
    EXPECT_FALSE(IsWindowVisible(handle));
    EXPECT_EQ(host.window(WindowId::Login), nullptr);
    pump();
    EXPECT_FALSE(IsWindow(handle)) << "gone once the events came round";
    EXPECT_EQ(recorded.closeRequests, 1) << "destroying fires no close request";
}

// What a timer runs, once the loop that waits is dispatching.
std::function<void()> soon;
void CALLBACK runSoon(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (auto run = std::exchange(soon, nullptr)) run();
}

TEST_F(ProbeTest, AModalWindowReturnsOnlyOnceDestroyedWithEventsFlowingMeanwhile) {
    host.show(MainWindow);
    HWND main = host.window(WindowId::Main)->handle();
    bool clickedInside = false, mainDisabled = false;
    HWND modal = nullptr;
    soon = [&] {
        Operator op(host, WindowId::Login);
        modal = op.window().handle();
        op.click("按钮1");
        clickedInside = recorded.clicks == 1;
        mainDisabled = !IsWindowEnabled(main);
        host.destroyWindow(WindowId::Login);
    };
    SetTimer(nullptr, 0, 10, runSoon);
    host.loadWindow(kProbe, true);
    EXPECT_TRUE(clickedInside);
    EXPECT_TRUE(mainDisabled) << "a modal window takes every input";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(host.window(WindowId::Login), nullptr);
    pump();
    EXPECT_FALSE(IsWindow(modal));
}

// The list of choices lies right under the box, as wide as it, over the
// controls below; the box keeps the focus and every key; a click on a row
// runs the box's choice handler; the list goes when the box loses the focus.
TEST_F(ProbeTest, TheListOfChoicesLeavesTheFocusAndEveryKeyInTheBox) {
    FormWindow* w = host.show(kProbe);
    Operator op(host, WindowId::Login);
    const ControlId box{WindowId::Login, "编辑框1"};
    EXPECT_EQ(host.shownChoice(box), std::nullopt);
    host.showChoices(box, {"张三", "张三丰", "zhangsan"}, 1);
    HWND list = w->choiceList("编辑框1");
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(host.shownChoice(box), 1);
    RECT boxRect, listRect;
    GetWindowRect(op.control("编辑框1"), &boxRect);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.left, boxRect.left);
    EXPECT_EQ(listRect.top, boxRect.bottom);
    EXPECT_EQ(listRect.right, boxRect.right);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    const POINT middle{(listRect.left + listRect.right) / 2, (listRect.top + listRect.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(middle), list) << "over the controls below";

    op.type("z");
    EXPECT_EQ(op.focusedName(), "编辑框1");
    EXPECT_EQ(op.shown("编辑框1"), "z");
    op.press(VK_DOWN);
    EXPECT_EQ(recorded.keys.back(), (Key{VK_DOWN, 0}));

    // A click on the third row.
    RECT row;
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    op.clickAt(list, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    EXPECT_EQ(recorded.chosen, std::vector<int>{2});
    EXPECT_EQ(op.focusedName(), "编辑框1") << "the click takes no focus";
    EXPECT_TRUE(IsWindowVisible(list)) << "the handler decides";

    host.showChoices(box, {"李四"}, -1);
    EXPECT_EQ(host.shownChoice(box), -1);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    op.tab();
    EXPECT_EQ(host.shownChoice(box), std::nullopt) << "gone with the focus";
    host.showChoices(box, {"李四"}, 0);
    host.showChoices(box, {}, -1);
    EXPECT_EQ(host.shownChoice(box), std::nullopt) << "no rows: no list";
}

TEST_F(HostTest, MessageBoxesAreModalWithAnOkButtonTheTitleAndTheIconOfTheirStyle) {
    host.show(MainWindow);
    MessageAnswerer answerer;
    host.showMessage("两行\n文字 <b>", 0, "错误");
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0], (SeenMessage{"两行\n文字 <b>", "错误", false}));
    EXPECT_EQ(answerer.buttons.size(), 1u) << "OK alone";
    host.showMessage("小心", 48, "提示");
    ASSERT_EQ(answerer.seen.size(), 2u);
    EXPECT_EQ(answerer.seen[1], (SeenMessage{"小心", "提示", true}));
}

TEST_F(HostTest, TheClockLabelChangesAfterATick) {
    host.show(MainWindow);
    host.setText(m::标签17, "");
    pump(1300);
    EXPECT_TRUE(host.text(m::标签17).starts_with("当前时间：")) << host.text(m::标签17);
}

TEST_F(HostTest, GeometryTextsAndFocusReachTheControls) {
    FormWindow* w = host.show(MainWindow);
    const UINT dpi = w->dpi();
    if (const auto expected = expectedDpi()) {
        ASSERT_EQ(dpi, *expected) << "the window is not at the screen's DPI";
    }
    host.setGeometry(WindowId::Main, Geometry::Height, 600);
    host.setGeometry(WindowId::Main, Geometry::Left, 0);
    host.setGeometry(WindowId::Main, Geometry::Top, 25);
    RECT client, frame;
    GetClientRect(w->handle(), &client);
    GetWindowRect(w->handle(), &frame);
    EXPECT_EQ(client.bottom, scaled(600, dpi));
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, scaled(25, dpi));

    host.setGeometry(m::分组框1, Geometry::Height, 400);
    host.setGeometry(m::编辑框5, Geometry::Height, 250);
    RECT box;
    GetWindowRect(w->control("编辑框5"), &box);
    EXPECT_EQ(box.bottom - box.top, scaled(250, dpi));
    EXPECT_EQ(w->place("分组框1")->height, 400);

    host.setText(m::编辑框13, "10");
    host.setFocus(m::编辑框13);
    Operator op(host, WindowId::Main);
    EXPECT_EQ(op.focusedName(), "编辑框13");
    op.type("5");
    EXPECT_EQ(op.shown("编辑框13"), "5") << "the text set is selected, and typing replaces it";
    host.setText(m::标签2, "12");
    EXPECT_EQ(host.text(m::标签2), "12");
}

TEST_F(HostTest, ClockScreenAndRunDirectoryComeFromTheSystem) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    const DateTime now = host.now();
    EXPECT_EQ(now.year, t.wYear);
    EXPECT_EQ(now.month, t.wMonth);
    EXPECT_EQ(host.screenHeight(), unscaled(GetSystemMetrics(SM_CYSCREEN), dpiOf(nullptr)));
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    Win32Host plain;
    EXPECT_EQ(plain.runDirectory(), std::filesystem::path(exe).parent_path());
    Win32Host chosen("C:\\data");
    EXPECT_EQ(chosen.runDirectory(), std::filesystem::path("C:\\data"));
}

}  // namespace
}  // namespace songhuo
