// The host seam on the real windows of both programs: a window of the
// test's own, built from its form, whose handlers note what reaches them;
// modal waits; message boxes; the clock label; the list of choices under a
// box; and the geometry, texts and focus that operations set.
#include <gtest/gtest.h>

#include <regex>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "platform/text.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

using testing::TempDir;
namespace m = main_window;

// What reaches the probe's handlers.
struct Recorded {
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    std::vector<int> chosen;
    int clicks = 0, changes = 0, closeRequests = 0;
};
Recorded recorded;

// Shift and Ctrl held while a key is pressed may reach the handler as keys
// of their own first (Qt's test events press them; the Win32 tests only
// set the keyboard's state): the key pressed is what counts here.
void recordKey(Runtime&, std::int32_t key, std::int32_t shift) {
    if (key != 16 && key != 17) recorded.keys.emplace_back(key, shift);
}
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

using Key2 = std::pair<std::int32_t, std::int32_t>;
using Keys = std::vector<Key2>;

class HostSeamTest : public ::testing::Test {
protected:
    HostSeamTest() { recorded = {}; }

    std::string shown(std::string_view control) const { return windows->shown(WindowId::Login, control); }

    TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
    Host& host = windows->host();
};

TEST_F(HostSeamTest, KeyDownReachesTheBoundHandlerAsVirtualKeyCodesAndTheKeyStillActs) {
    windows->show(kProbe);
    windows->click(WindowId::Login, "编辑框1");
    windows->press(Key::Enter);
    windows->press(Key::KeypadEnter);
    windows->press(Key::Enter, kShift);
    windows->press(Key::Enter, kCtrl);
    windows->type("a5");
    windows->press(Key::Keypad7);
    windows->press(Key::F5);
    EXPECT_EQ(recorded.keys, (Keys{{13, 0}, {13, 0}, {13, 1}, {13, 2}, {'A', 0}, {'5', 0}, {103, 0}, {116, 0}}));
    EXPECT_EQ(shown("编辑框1"), "a57");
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
TEST_F(HostSeamTest, InABoxOfSeveralLinesWithAHandlerEnterIsConsumedOnceTheHandlerHasRun) {
    windows->show(kProbe);
    windows->click(WindowId::Login, "编辑框2");
    windows->type("x");
    windows->press(Key::Enter);
    windows->press(Key::KeypadEnter);
    windows->press(Key::Enter, kShift);
    windows->press(Key::KeypadEnter, kCtrl);
    windows->type("y");
    EXPECT_EQ(recorded.keys, (Keys{{'X', 0}, {13, 0}, {13, 0}, {13, 1}, {13, 2}, {'Y', 0}}));
    EXPECT_EQ(shown("编辑框2"), "xy");
    windows->press(Key::Tab);
    EXPECT_EQ(windows->focusedName(WindowId::Login), "按钮1") << "Tab still moves on";
    EXPECT_EQ(shown("编辑框2"), "xy");

    windows->click(WindowId::Login, "编辑框3");
    windows->type("x");
    windows->press(Key::Enter);
    EXPECT_EQ(shown("编辑框3"), "x\r\n");
}

TEST_F(HostSeamTest, ClicksCloseRequestsAndDestroyingReachOnlyTheirHandlers) {
    windows->show(kProbe);
    windows->click(WindowId::Login, "按钮1");
    EXPECT_EQ(recorded.clicks, 1);
    windows->close(WindowId::Login);
    EXPECT_EQ(recorded.closeRequests, 1);
    EXPECT_TRUE(windows->windowShown(WindowId::Login)) << "the handler decides what a close request does";

    const auto gone = windows->nativeWindowGone(WindowId::Login);
    host.destroyWindow(WindowId::Login);
    EXPECT_FALSE(windows->windowShown(WindowId::Login));
    processWindowEvents();
    EXPECT_TRUE(gone()) << "gone once the events came round";
    EXPECT_EQ(recorded.closeRequests, 1) << "destroying fires no close request";
}

TEST_F(HostSeamTest, AModalWindowReturnsOnlyOnceDestroyedWithEventsFlowingMeanwhile) {
    windows->show(MainWindow);
    bool clickedInside = false, mainTookInput = true;
    std::function<bool()> gone;
    windows->soon([&] {
        gone = windows->nativeWindowGone(WindowId::Login);
        windows->click(WindowId::Login, "按钮1");
        clickedInside = recorded.clicks == 1;
        mainTookInput = windows->takesInput(WindowId::Main);
        host.destroyWindow(WindowId::Login);
    });
    host.loadWindow(kProbe, true);
    EXPECT_TRUE(clickedInside);
    EXPECT_FALSE(mainTookInput) << "a modal window takes every input";
    EXPECT_TRUE(windows->takesInput(WindowId::Main));
    EXPECT_FALSE(windows->windowShown(WindowId::Login));
    processWindowEvents();
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone());
}

// The list of choices lies right under the box, as wide as it, over the
// controls below; the box keeps the focus and every key; a click on a row
// runs the box's choice handler; the list goes when the box loses the focus.
TEST_F(HostSeamTest, TheListOfChoicesLeavesTheFocusAndEveryKeyInTheBox) {
    windows->show(kProbe);
    windows->click(WindowId::Login, "编辑框1");
    const ControlId box{WindowId::Login, "编辑框1"};
    EXPECT_EQ(host.shownChoice(box), std::nullopt);
    host.showChoices(box, {"张三", "张三丰", "zhangsan"}, 1);
    EXPECT_EQ(windows->choicesShown(WindowId::Login, "编辑框1"),
              (std::vector<std::string>{"张三", "张三丰", "zhangsan"}));
    EXPECT_EQ(host.shownChoice(box), 1);
    EXPECT_TRUE(windows->choicesLieUnderTheBox(WindowId::Login, "编辑框1"));

    windows->type("z");
    EXPECT_EQ(windows->focusedName(WindowId::Login), "编辑框1");
    EXPECT_EQ(shown("编辑框1"), "z");
    windows->press(Key::Down);
    EXPECT_EQ(recorded.keys.back(), (Key2{40, 0}));

    windows->clickChoice(WindowId::Login, "编辑框1", 2);
    EXPECT_EQ(recorded.chosen, std::vector<int>{2});
    EXPECT_EQ(windows->focusedName(WindowId::Login), "编辑框1") << "the click takes no focus";
    EXPECT_EQ(windows->choicesShown(WindowId::Login, "编辑框1").size(), 3u) << "the handler decides";

    host.showChoices(box, {"李四"}, -1);
    EXPECT_EQ(host.shownChoice(box), -1);
    EXPECT_EQ(windows->choicesShown(WindowId::Login, "编辑框1"), std::vector<std::string>{"李四"});
    windows->press(Key::Tab);
    EXPECT_EQ(host.shownChoice(box), std::nullopt) << "gone with the focus";
    EXPECT_TRUE(windows->choicesShown(WindowId::Login, "编辑框1").empty());
    host.showChoices(box, {"李四"}, 0);
    host.showChoices(box, {}, -1);
    EXPECT_EQ(host.shownChoice(box), std::nullopt) << "no rows: no list";
}

// An OK button alone; the icon only for the style that asks for one; the
// text shown as it is, markup and line breaks included.
TEST_F(HostSeamTest, MessageBoxesAreModalWithAnOkButtonTheTitleAndTheIconOfTheirStyle) {
    windows->show(MainWindow);
    host.showMessage("两行\n文字 <b>", 0, "错误");
    host.showMessage("密码错误", 48, "提示");
    EXPECT_EQ(windows->seen(), (std::vector<SeenMessage>{{"两行\n文字 <b>", "错误", false}, {"密码错误", "提示", true}}));
}

TEST_F(HostSeamTest, TheClockLabelShowsTheTimeOnceATickCame) {
    windows->show(MainWindow);
    host.setText(m::标签17, "");
    const std::regex time("^当前时间：\\d{4}年\\d{1,2}月\\d{1,2}日 \\d\\d:\\d\\d:\\d\\d$");
    EXPECT_TRUE(windows->waitFor([&] { return std::regex_match(windows->shown(WindowId::Main, "标签17"), time); }))
        << windows->shown(WindowId::Main, "标签17");
}

TEST_F(HostSeamTest, GeometryTextsAndFocusReachTheControls) {
    windows->show(MainWindow);
    Runtime& rt = windows->runtime();
    host.setGeometry(WindowId::Main, Geometry::Height, 600);
    host.setGeometry(WindowId::Main, Geometry::Top, 25);
    host.setGeometry(WindowId::Main, Geometry::Left, 3);
    EXPECT_EQ(windows->windowPlace(WindowId::Main), (WindowsUnderTest::Place{3, 25, 600}));
    host.setGeometry(m::分组框1, Geometry::Height, 400);
    host.setGeometry(m::编辑框5, Geometry::Height, 348);
    EXPECT_EQ(windows->controlHeight(WindowId::Main, "分组框1"), 400);
    EXPECT_EQ(windows->controlHeight(WindowId::Main, "编辑框5"), 348);
    host.setGeometry(m::编辑框5, Geometry::Height, -20);  // a tiny screen
    EXPECT_EQ(windows->controlHeight(WindowId::Main, "编辑框5"), 0);

    rt.setText(m::编辑框15, "2024年3月"_gbk);
    EXPECT_EQ(windows->shown(WindowId::Main, "编辑框15"), "2024年3月");
    EXPECT_EQ(rt.getText(m::标签1), "客户名称："_gbk);
    EXPECT_EQ(rt.getText(m::按钮5), " 查 询"_gbk);
    EXPECT_EQ(rt.getText(m::分组框2), "兑换信息"_gbk);
    rt.setText(m::编辑框13, "10"_gbk);
    rt.setFocus(m::编辑框13);
    EXPECT_EQ(windows->focusedName(WindowId::Main), "编辑框13");
    windows->type("5");
    EXPECT_EQ(windows->shown(WindowId::Main, "编辑框13"), "5") << "the text set is selected, and typing replaces it";
}

}  // namespace
}  // namespace songhuo::window_cases
