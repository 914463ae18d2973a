// The keyboard flow on the real main window, in both programs: Enter,
// whichever one and with whatever held, leads from box to box and runs the
// operation at the end of a chain; every other key only does what it does
// in any box.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class KeyboardFlowTest : public ::testing::Test {
protected:
    KeyboardFlowTest() {
        Runtime& rt = windows->runtime();
        rt.globals.vipIniPath = dir / "vip.ini";
        windows->show(MainWindow);
        // The date boxes as start-up fills them: Enter in the customer box
        // shows that day's record.
        rt.setText(main_window::编辑框15, "2024年5月"_gbk);
        rt.setText(main_window::编辑框16, "7日"_gbk);
    }

    void click(std::string_view control) { windows->click(WindowId::Main, control); }
    std::string shown(std::string_view control) const { return windows->shown(WindowId::Main, control); }
    std::string focused() const { return windows->focusedName(WindowId::Main); }

    TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

struct EnterKey {
    const char* what;
    Key key;
    int held;
};

const EnterKey kEnters[] = {
    {"Enter", Key::Enter, kNothingHeld},
    {"keypad Enter", Key::KeypadEnter, kNothingHeld},
    {"Shift+Enter", Key::Enter, kShift},
    {"Ctrl+keypad Enter", Key::KeypadEnter, kCtrl},
};

// The member chain, and Enter in the customer box; any Enter will do.
TEST_F(KeyboardFlowTest, EveryEnterLeadsToTheNextBoxOfItsChain) {
    const struct {
        const char* from;
        const char* to;
    } steps[] = {{"编辑框9", "编辑框10"}, {"编辑框10", "编辑框11"}, {"编辑框11", "编辑框12"},
                 {"编辑框12", "编辑框14"}, {"编辑框1", "编辑框13"}};
    for (const EnterKey& enter : kEnters) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(enter.what) + " in " + step.from);
            click(step.from);
            windows->press(enter.key, enter.held);
            EXPECT_EQ(focused(), step.to);
        }
    }
    EXPECT_TRUE(windows->seen().empty());
    for (const char* box : {"编辑框9", "编辑框10", "编辑框11", "编辑框12", "编辑框1"}) {
        EXPECT_EQ(shown(box), "") << box;
    }
}

// The remarks are stored nowhere; the Enter that registers the member must
// not leave a stray line behind in them either.
TEST_F(KeyboardFlowTest, EnterInTheRemarksBoxRegistersTheMemberAndAddsNoLineBreak) {
    const std::pair<const char*, const char*> typing[] = {
        {"编辑框9", "1001"}, {"编辑框10", "张三"}, {"编辑框12", "100"}, {"编辑框14", "老客户"}};
    for (const auto& [box, typed] : typing) {
        click(box);
        windows->type(typed);
    }
    for (const EnterKey& enter : kEnters) {
        SCOPED_TRACE(enter.what);
        windows->press(enter.key, enter.held);
        EXPECT_EQ(shown("编辑框14"), "老客户");
        EXPECT_EQ(focused(), "编辑框14") << "registering moves no focus";
    }
    // The first Enter registers; the boxes still hold the same card after it.
    const SeenMessage added{"添加会员成功！", "成功", false};
    const SeenMessage duplicate = error("请核对会员卡号，发现重复！");
    EXPECT_EQ(windows->seen(), (std::vector<SeenMessage>{added, duplicate, duplicate, duplicate}));
    EXPECT_EQ(testing::readBytes(dir / "vip.ini"),
              testing::readBytes(testing::fixture("membership/worked-example/registered/vip.ini")));
    EXPECT_EQ(testing::readBytes(dir / "1001.txt"),
              testing::readBytes(testing::fixture("membership/worked-example/registered/1001.txt")));
}

// A digit, of the main keyboard or the keypad, is typed; Tab moves on in
// the tab order. Neither runs anything: no message, no file read or written.
TEST_F(KeyboardFlowTest, OtherKeysOnlyTakeTheirOrdinaryEffect) {
    const struct {
        const char* box;
        const char* next;  // in the tab order
    } boxes[] = {{"编辑框9", "编辑框10"}, {"编辑框10", "编辑框11"}, {"编辑框11", "编辑框12"},
                 {"编辑框12", "编辑框14"}, {"编辑框14", "按钮3"},   {"编辑框1", "编辑框17"},
                 {"编辑框13", "编辑框15"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        click(b.box);
        windows->press(Key::Digit5);
        windows->press(Key::Keypad7);
        windows->press(Key::Tab);
        EXPECT_EQ(shown(b.box), "57");
        EXPECT_EQ(focused(), b.next);
    }
    EXPECT_TRUE(windows->seen().empty());
    EXPECT_TRUE(testing::snapshot(dir.path()).empty());
    EXPECT_FALSE(fs::exists(dir / ".songhuo.lock")) << "not even a read";
    EXPECT_EQ(shown("编辑框5"), "");
}

}  // namespace
}  // namespace songhuo::window_cases
