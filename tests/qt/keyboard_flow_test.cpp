// The keyboard flow on the real main window: Enter, whichever one and with
// whatever held, leads from box to box and runs the operation at the end
// of a chain; every other key only does what it does in any box.
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "operator.h"
#include "program/forms.h"
#include "qt_window.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class KeyboardFlowTest : public ::testing::Test {
protected:
    KeyboardFlowTest() {
        host.folder = dir.path();
        rt.globals.vipIniPath = dir / "vip.ini";
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.show(MainWindow)));
        // The date boxes as start-up fills them: Enter in the customer box
        // shows that day's record.
        rt.setText(main_window::编辑框15, "2024年5月"_gbk);
        rt.setText(main_window::编辑框16, "7日"_gbk);
    }

    TempDir dir;
    TestQtHost host;
    Runtime rt{host};
    MessageAnswerer answerer{host};
};

struct EnterKey {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const EnterKey kEnters[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
    {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier},
};

// The member chain, and Enter in the customer box; any Enter will do.
TEST_F(KeyboardFlowTest, EveryEnterLeadsToTheNextBoxOfItsChain) {
    const struct {
        const char* from;
        const char* to;
    } steps[] = {{"编辑框9", "编辑框10"}, {"编辑框10", "编辑框11"}, {"编辑框11", "编辑框12"},
                 {"编辑框12", "编辑框14"}, {"编辑框1", "编辑框13"}};
    Operator op(host, WindowId::Main);
    for (const EnterKey& enter : kEnters) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(enter.what) + " in " + step.from);
            op.click(step.from);
            op.press(enter.key, enter.modifiers);
            EXPECT_EQ(op.focusedName(), step.to);
        }
    }
    EXPECT_TRUE(answerer.seen.empty());
    for (const char* box : {"编辑框9", "编辑框10", "编辑框11", "编辑框12", "编辑框1"}) {
        EXPECT_EQ(op.shown(box), "") << box;
    }
}

// The remarks are stored nowhere; the Enter that registers the member must
// not leave a stray line behind in them either.
TEST_F(KeyboardFlowTest, EnterInTheRemarksBoxRegistersTheMemberAndAddsNoLineBreak) {
    const std::pair<const char*, const char*> typing[] = {
        {"编辑框9", "1001"}, {"编辑框10", "张三"}, {"编辑框12", "100"}, {"编辑框14", "老客户"}};
    Operator op(host, WindowId::Main);
    for (const auto& [box, typed] : typing) {
        op.click(box);
        op.type(typed);
    }
    for (const EnterKey& enter : kEnters) {
        SCOPED_TRACE(enter.what);
        op.press(enter.key, enter.modifiers);
        EXPECT_EQ(op.shown("编辑框14"), "老客户");
        EXPECT_EQ(op.focusedName(), "编辑框14") << "registering moves no focus";
    }
    // The first Enter registers; the boxes still hold the same card after it.
    const SeenMessage added{"添加会员成功！", "成功", QMessageBox::NoIcon, {}};
    const SeenMessage duplicate = error("请核对会员卡号，发现重复！");
    EXPECT_EQ(answerer.seen, (std::vector<SeenMessage>{added, duplicate, duplicate, duplicate}));
    EXPECT_EQ(readBytes(dir / "vip.ini"), readBytes(fixture("membership/worked-example/registered/vip.ini")));
    EXPECT_EQ(readBytes(dir / "1001.txt"), readBytes(fixture("membership/worked-example/registered/1001.txt")));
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
    Operator op(host, WindowId::Main);
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        op.click(b.box);
        op.press(Qt::Key_5);
        op.press(Qt::Key_7, Qt::KeypadModifier);
        op.press(Qt::Key_Tab);
        EXPECT_EQ(op.shown(b.box), "57");
        EXPECT_EQ(op.focusedName(), b.next);
    }
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_TRUE(snapshot(dir.path()).empty());
    EXPECT_FALSE(fs::exists(dir / ".songhuo.lock")) << "not even a read";
    EXPECT_EQ(op.shown("编辑框5"), "");
}

}  // namespace
}  // namespace songhuo
