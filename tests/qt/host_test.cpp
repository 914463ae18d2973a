// The Qt host's side of the seam: events to the bound handlers, modal
// waits, message boxes, the clock, the screen and the run directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "qt_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;

class HostTest : public ::testing::Test {
protected:
    TestQtHost host;
    Runtime rt{host};
};

// A window of the test's own, whose handlers record what reaches them.
struct Recorded {
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    int clicks = 0, changes = 0, closeRequests = 0;
};
Recorded recorded;

void recordKey(Runtime&, std::int32_t key, std::int32_t shift) { recorded.keys.emplace_back(key, shift); }
void recordClick(Runtime&) { ++recorded.clicks; }
void recordChange(Runtime&) { ++recorded.changes; }
void recordCloseRequest(Runtime&) { ++recorded.closeRequests; }

const ControlForm kProbeControls[] = {
    {.name = "编辑框1", .kind = ControlKind::Edit, .stored = {8, 8, 100, 24}, .tabOrder = 0, .onKeyDown = recordKey,
     .onChange = recordChange},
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

TEST_F(ProbeTest, KeyDownReachesTheBoundHandlerAsVirtualKeyCodesAndTheKeyStillActs) {
    FormWindow* window = host.show(kProbe);
    QWidget* box = widgetOf(window, "编辑框1");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_5);
    using Key = std::pair<std::int32_t, std::int32_t>;
    // Shift and Ctrl are keys of their own, as they are on Windows.
    EXPECT_EQ(recorded.keys,
              (std::vector<Key>{{13, 0}, {13, 0}, {16, 1}, {13, 1}, {17, 2}, {13, 2}, {'A', 0}, {'5', 0}}));
    EXPECT_EQ(host.text({WindowId::Login, "编辑框1"}), "a5");
    EXPECT_EQ(recorded.changes, 2);

}

// Enter in a box of several lines is the handler's alone: it leaves no line
// break behind, whichever Enter it was. Every other key still acts there,
// and a box of several lines without a handler takes Enter as a line break.
TEST_F(ProbeTest, InABoxOfSeveralLinesWithAHandlerEnterIsConsumedOnceTheHandlerHasRun) {
    FormWindow* window = host.show(kProbe);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* lines = widgetOf(window, "编辑框2");
    lines->setFocus();
    QTest::keyClicks(lines, "x");
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClick(lines, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(lines, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(lines, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClicks(lines, "y");
    using Key = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(recorded.keys, (std::vector<Key>{{'X', 0}, {13, 0}, {13, 0}, {16, 1}, {13, 1}, {17, 2}, {13, 2},
                                               {'Y', 0}}));
    EXPECT_EQ(host.text({WindowId::Login, "编辑框2"}), "xy");
    QTest::keyClick(lines, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(window, "按钮1")) << "Tab still moves on";
    EXPECT_EQ(host.text({WindowId::Login, "编辑框2"}), "xy");

    QWidget* plain = widgetOf(window, "编辑框3");
    QTest::keyClicks(plain, "x");
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(host.text({WindowId::Login, "编辑框3"}), "x\r\n");
}

TEST_F(ProbeTest, ClicksCloseRequestsAndDestroyingReachOnlyTheirHandlers) {
    FormWindow* window = host.show(kProbe);
    QTest::mouseClick(widgetOf(window, "按钮1"), Qt::LeftButton);
    EXPECT_EQ(recorded.clicks, 1);
    window->close();
    EXPECT_EQ(recorded.closeRequests, 1);
    EXPECT_TRUE(window->isVisible()) << "the handler decides what a close request does";

    QPointer<FormWindow> gone = window;
    host.destroyWindow(WindowId::Login);
    EXPECT_FALSE(gone->isVisible());
    EXPECT_EQ(host.window(WindowId::Login), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(recorded.closeRequests, 1) << "destroying fires no close request";
}

TEST_F(ProbeTest, AModalWindowReturnsOnlyOnceDestroyedWithEventsFlowingMeanwhile) {
    bool clickedInside = false;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(widgetOf(host.window(WindowId::Login), "按钮1"), Qt::LeftButton);
        clickedInside = recorded.clicks == 1;
        EXPECT_TRUE(host.window(WindowId::Login)->isModal());
        host.destroyWindow(WindowId::Login);
    });
    QPointer<FormWindow> window;
    QTimer::singleShot(0, [&] { window = host.window(WindowId::Login); });
    host.loadWindow(kProbe, true);
    EXPECT_TRUE(clickedInside);
    EXPECT_EQ(host.window(WindowId::Login), nullptr);
    EXPECT_TRUE(window.isNull()) << "destroyed by the time loadWindow returns";
}

struct ShownMessage {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};

// Answers the next message box with OK, noting what it showed.
void answerNextMessage(ShownMessage& shown) {
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = {box->text(), box->windowTitle(), box->icon(), box->standardButtons(), box->isModal()};
        box->button(QMessageBox::Ok)->click();
    });
}

TEST_F(HostTest, MessageBoxesAreModalWithAnOkButtonTheTitleAndTheIconOfTheirStyle) {
    host.show(MainWindow);
    ShownMessage shown;
    answerNextMessage(shown);
    rt.showMessage("密码错误"_gbk, 48, "提示"_gbk);
    EXPECT_EQ(shown.text, "密码错误");
    EXPECT_EQ(shown.title, "提示");
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok);
    EXPECT_TRUE(shown.modal);

    answerNextMessage(shown);
    rt.showMessage("成功添加会员！<b>"_gbk, 0, "成功"_gbk);
    EXPECT_EQ(shown.text, "成功添加会员！<b>");
    EXPECT_EQ(shown.title, "成功");
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
}

TEST_F(HostTest, TheClockLabelChangesAfterATick) {
    FormWindow* window = host.show(MainWindow);
    auto* clock = widgetOf<QLabel>(window, "标签17");
    EXPECT_EQ(clock->text(), "当前时间：");
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock->text() != "当前时间："; }, 3000));
    // "当前时间：2024年3月5日 09:30:00"
    EXPECT_TRUE(QRegularExpression("^当前时间：\\d{4}年\\d{1,2}月\\d{1,2}日 \\d\\d:\\d\\d:\\d\\d$")
                    .match(clock->text())
                    .hasMatch())
        << clock->text().toStdString();
}

TEST_F(HostTest, GeometryTextsAndFocusReachTheWidgets) {
    FormWindow* window = host.show(MainWindow);
    host.setGeometry(WindowId::Main, Geometry::Height, 600);
    host.setGeometry(WindowId::Main, Geometry::Top, 25);
    host.setGeometry(WindowId::Main, Geometry::Left, 3);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(3, 25));
    EXPECT_EQ(window->height(), 600);
    host.setGeometry(m::编辑框5, Geometry::Height, 348);
    EXPECT_EQ(widgetOf(window, "编辑框5")->geometry(), QRect(7, 136, 305, 348));
    host.setGeometry(m::编辑框5, Geometry::Height, -20);  // a tiny screen
    EXPECT_EQ(widgetOf(window, "编辑框5")->height(), 0);

    rt.setText(m::编辑框15, "2024年3月"_gbk);
    EXPECT_EQ(widgetOf<QLineEdit>(window, "编辑框15")->text(), "2024年3月");
    EXPECT_EQ(rt.getText(m::标签1), "客户名称："_gbk);
    EXPECT_EQ(rt.getText(m::按钮5), " 查 询"_gbk);
    EXPECT_EQ(rt.getText(m::分组框2), "兑换信息"_gbk);
    rt.setFocus(m::编辑框13);
    EXPECT_EQ(window->focusWidget(), widgetOf(window, "编辑框13"));
}

TEST_F(HostTest, ClockScreenAndRunDirectoryComeFromTheSystem) {
    EXPECT_EQ(host.screenHeight(), QGuiApplication::primaryScreen()->geometry().height());
    const QDateTime before = QDateTime::currentDateTime();
    const DateTime t = host.now();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime seen(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    EXPECT_LE(before.addMSecs(-before.time().msec()), seen);
    EXPECT_LE(seen, after);
    EXPECT_EQ(host.QtHost::runDirectory(), QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace
}  // namespace songhuo
