// The windows as built on Qt, checked widget by widget against their forms.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QRawFont>
#include <QTimer>

#include "accounts/entry_forms.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "month_end/month_statements_window.h"
#include "program/forms.h"
#include "qt/fonts.h"
#include "qt_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;
namespace m = main_window;
namespace l = login_window;

// GoogleTest builds a new fixture for each test, so no window or text carries over from one test
// to the next. The runtime is built from the host, so the host must stay declared first: members
// are built in that order and destroyed in reverse.
class WindowsTest : public ::testing::Test {
protected:
    TestQtHost host;
    Runtime rt{host};
};

QColor colorOf(Rgb c) { return QColor(c.r, c.g, c.b); }

// A child's stored position is relative to its group box, so the parent's corner is added: a
// parent at (10, 140) and a child at (54, 20) give (64, 160). Only one level is added, and a
// parent name not found in the form counts as no parent.
QPoint inWindow(const WindowForm& form, const ControlForm& c) {
    const ControlForm* parent = c.parent.empty() ? nullptr : form.find(c.parent);
    return parent ? QPoint(parent->stored.left + c.stored.left, parent->stored.top + c.stored.top)
                  : QPoint(c.stored.left, c.stored.top);
}

// Expects a box nobody has typed into yet, since both branches require empty text. A failed ASSERT
// leaves only this helper; the caller goes on with the next check.
void expectEditMatches(QWidget* w, const ControlForm& c) {
    if (c.multiLine) {
        auto* box = qobject_cast<QPlainTextEdit*>(w);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->toPlainText().isEmpty());
        EXPECT_EQ(box->isReadOnly(), c.mode == InputMode::ReadOnly);
        EXPECT_EQ(box->verticalScrollBarPolicy(),
                  c.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Tab must leave a multi-line box instead of writing a tab character into it, or the walk
        // through the tab order would stick there.
        EXPECT_TRUE(box->tabChangesFocus());
    } else {
        auto* box = qobject_cast<QLineEdit*>(w);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->isReadOnly(), c.mode == InputMode::ReadOnly);
        EXPECT_EQ(box->echoMode(), c.mode == InputMode::Password ? QLineEdit::Password : QLineEdit::Normal);
        // Compared both ways: an integer box without a validator fails, and so does any other box
        // that has one.
        EXPECT_EQ(box->validator() != nullptr, c.mode == InputMode::Integer);
        // 32767 is the length QLineEdit starts with, so a form limit of 0 or less means the box
        // was left at Qt's own.
        EXPECT_EQ(box->maxLength(), c.maxLength > 0 ? c.maxLength : 32767);
    }
    // The palette Qt gives this class of widget by default. Colours the form leaves unset must
    // still equal it.
    const QPalette standard = QApplication::palette(w);
    const QPalette p = w->palette();
    EXPECT_EQ(p.color(QPalette::Text), c.textColor ? colorOf(*c.textColor) : standard.color(QPalette::Text));
    EXPECT_EQ(p.color(QPalette::Base), c.background ? colorOf(*c.background) : standard.color(QPalette::Base));
}

// Walks the form, not the window, so a widget the form doesn't name goes unnoticed. The window
// must be freshly shown, because texts, enabled states and running timers are compared with their
// starting values. A missing widget ends the walk, and the controls after it are not checked.
void expectMatchesForm(const WindowForm& form, const FormWindow& window) {
    for (const ControlForm& c : form.controls) {
        // Puts the control's name into every failure below, including those raised inside
        // expectEditMatches.
        SCOPED_TRACE(std::string(c.name));
        // A QTimer is no widget: it has no place, font or focus, so it is found by object name and
        // skips all the widget checks.
        if (c.kind == ControlKind::Timer) {
            auto* timer = window.findChild<QTimer*>(qs(c.name));
            ASSERT_TRUE(timer);
            EXPECT_EQ(timer->interval(), c.intervalMs);
            EXPECT_TRUE(timer->isActive());
            continue;
        }
        QWidget* w = widgetOf(&window, c.name);
        ASSERT_TRUE(w);
        // A control without a parent in the form must sit directly in the window, with no
        // container in between.
        EXPECT_EQ(w->parentWidget()->objectName(), c.parent.empty() ? window.objectName() : qs(c.parent));
        EXPECT_EQ(w->geometry(), QRect(c.stored.left, c.stored.top, c.stored.width, c.stored.height));
        // The line above checks the place within the parent, this one the place within the window,
        // so a group box that shifted its children would show up here.
        EXPECT_EQ(w->mapTo(&window, QPoint(0, 0)), inWindow(form, c));
        // Asks whether the control would show along with its window, so the answer doesn't depend
        // on the window itself being on screen.
        EXPECT_TRUE(w->isVisibleTo(&window));
        EXPECT_TRUE(w->isEnabled());
        // A negative tab order means the control takes focus neither by Tab nor by a click.
        EXPECT_EQ(w->focusPolicy(), c.tabOrder >= 0 ? Qt::StrongFocus : Qt::NoFocus);
        switch (c.kind) {
            case ControlKind::Label: {
                auto* label = qobject_cast<QLabel*>(w);
                ASSERT_TRUE(label);
                EXPECT_EQ(label->text(), qs(c.caption));
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
                // A label without a colour of its own is expected in black, not in the palette's
                // text colour.
                EXPECT_EQ(label->palette().color(QPalette::WindowText), colorOf(c.textColor.value_or(kBlack)));
                break;
            }
            case ControlKind::Button: {
                auto* button = qobject_cast<QPushButton*>(w);
                ASSERT_TRUE(button);
                EXPECT_EQ(button->text(), qs(c.caption));
                break;
            }
            case ControlKind::GroupBox: {
                auto* group = qobject_cast<QGroupBox*>(w);
                ASSERT_TRUE(group);
                EXPECT_EQ(group->title(), qs(c.caption));
                // Unfilled, the group box paints no background over what lies behind its frame.
                EXPECT_FALSE(group->autoFillBackground());
                break;
            }
            case ControlKind::Edit: expectEditMatches(w, c); break;
            case ControlKind::Progress: {
                auto* bar = qobject_cast<QProgressBar*>(w);
                ASSERT_TRUE(bar);
                EXPECT_FALSE(bar->isTextVisible());
                // Empty, never Qt's busy stripes (a range of 0 to 0).
                EXPECT_LT(bar->minimum(), bar->maximum());
                // A value at the minimum is what draws the bar without any filled part.
                EXPECT_EQ(bar->value(), bar->minimum());
                break;
            }
            case ControlKind::Squares: EXPECT_TRUE(qobject_cast<QLabel*>(w)); break;
            // Not reached, as timers have left the loop body above; the case keeps every kind
            // named in the switch.
            case ControlKind::Timer: break;
        }
        if (c.font) {
            // Font heights are stored as negative numbers, so the sign is turned: a height of -19
            // must give 19 pixels.
            EXPECT_EQ(w->font().pixelSize(), -c.font->height);
            EXPECT_EQ(w->font().weight(), QFont::Normal);
            EXPECT_FALSE(w->font().italic() || w->font().underline() || w->font().strikeOut());
        } else {
            // Without a font in the form the control keeps the application's, compared as a whole
            // and not just by size.
            EXPECT_EQ(w->font(), QApplication::font());
        }
    }
}

TEST_F(WindowsTest, TheMainWindowIsBuiltFromItsForm) {
    FormWindow* window = host.show(MainWindow);
    EXPECT_EQ(window->windowTitle(), "送货明细");
    EXPECT_EQ(window->objectName(), "MainWindow");
    expectMatchesForm(MainWindow, *window);
}

TEST_F(WindowsTest, TheLoginWindowIsBuiltFromItsForm) {
    FormWindow* window = host.show(LoginWindow);
    EXPECT_EQ(window->windowTitle(), "请输入管理密码");
    EXPECT_EQ(window->objectName(), "LoginWindow");
    EXPECT_EQ(window->pos(), QPoint(50, 50));
    EXPECT_EQ(window->size(), QSize(380, 250));
    expectMatchesForm(LoginWindow, *window);
}

TEST_F(WindowsTest, TheAccountsWindowsAreBuiltFromTheirForms) {
    for (const auto& [form, title, name] : {std::tuple{&PaymentWindow, "收款", "PaymentWindow"},
                                            std::tuple{&PriceWindow, "单价", "PriceWindow"},
                                            std::tuple{&MonthStatementsWindow, "全部对账单", "MonthStatementsWindow"}}) {
        FormWindow* window = host.show(*form);
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(window->objectName(), name);
        // The size comes from the form, so a changed form needs no change here, unlike the titles
        // and names spelled out above.
        EXPECT_EQ(window->size(), QSize(form->stored.width, form->stored.height));
        expectMatchesForm(*form, *window);
    }
}

// The layout as the operator knows it: where each child of a group box
// lands in the window.
// A bar set back to no work (a maximum of 0) is empty, not busy.
TEST_F(WindowsTest, ABarSetToNoWorkIsEmptyNotBusy) {
    FormWindow* w = host.show(MonthStatementsWindow);
    auto* bar = qobject_cast<QProgressBar*>(w->control("进度条1"));
    ASSERT_TRUE(bar);
    // The order matters: 3 of 4 fills the bar first, so 0 of 0 has to bring it back to 0 and can't
    // pass on the starting state. With 5 of 0 the value is above the maximum and must still show
    // as 0.
    for (const auto& [value, maximum, shown] : {std::tuple{3, 4, 3}, {0, 0, 0}, {5, 0, 0}}) {
        host.setProgress(month_statements_window::进度条1, value, maximum);
        EXPECT_LT(bar->minimum(), bar->maximum()) << value << "/" << maximum;
        EXPECT_EQ(bar->value(), shown);
    }
}

TEST_F(WindowsTest, GroupBoxChildrenLandAtTheirWindowPositions) {
    // Written out as numbers instead of computed by inWindow, so a wrong position in the form
    // itself fails here, though expectMatchesForm would agree with it.
    const struct {
        ControlId control;
        QPoint at;
    } children[] = {
        {m::编辑框2, {64, 160}}, {m::标签3, {25, 192}},  {m::标签6, {24, 250}},  {m::编辑框5, {23, 272}},
        {m::标签7, {480, 152}},  {m::编辑框6, {541, 155}}, {m::标签8, {480, 192}},  {m::编辑框7, {541, 192}},
        {m::标签9, {480, 229}},  {m::按钮2, {552, 286}},  {m::标签11, {696, 160}}, {m::编辑框9, {744, 159}},
        {m::按钮3, {793, 384}},  {m::按钮6, {486, 466}},  {m::按钮7, {639, 466}},  {m::按钮8, {792, 466}},
    };
    FormWindow* window = host.show(MainWindow);
    for (const auto& c : children) {
        QWidget* w = widgetOf(window, c.control.name);
        ASSERT_TRUE(w) << c.control.name;
        EXPECT_EQ(w->mapTo(window, QPoint(0, 0)), c.at) << c.control.name;
    }
}

// A group box shows only its frame and caption: whatever lies within its
// rectangle, child or not, is what the mouse finds there.
TEST_F(WindowsTest, EveryControlWithinAGroupBoxStaysAboveIt) {
    FormWindow* window = host.show(MainWindow);
    int checked = 0;
    for (const ControlForm& group : MainWindow.controls) {
        if (group.kind != ControlKind::GroupBox) continue;
        const QRect frame(group.stored.left, group.stored.top, group.stored.width, group.stored.height);
        for (const ControlForm& c : MainWindow.controls) {
            // Timers have no widget to find, and group boxes are the frames being tested against.
            if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Timer) continue;
            QWidget* w = widgetOf(window, c.name);
            const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
            // A control belongs to the frame when its centre lies inside, whatever its parent is,
            // so siblings placed over the group box are tested along with its children.
            if (!frame.contains(at.center())) continue;
            QWidget* found = window->childAt(at.center());
            // childAt returns the innermost widget, which for a multi-line box is its viewport, so
            // a descendant of the control counts as the control.
            EXPECT_TRUE(found == w || w->isAncestorOf(found)) << c.name;
            ++checked;
        }
    }
    // Keeps the test from passing with nothing compared, should the centres stop falling inside
    // the frames.
    EXPECT_GT(checked, 20);
}

TEST_F(WindowsTest, TheMainWindowOpensWideEnoughForEveryControlAndCanBeResized) {
    FormWindow* window = host.show(MainWindow);
    EXPECT_GT(window->width(), 912);
    EXPECT_EQ(window->height(), 521);
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    // A window of fixed size has equal minimum and maximum, so a gap in both directions means it
    // can be resized.
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());
    EXPECT_LT(window->minimumHeight(), window->maximumHeight());
    // Qt holds a resize to the minimum size, so getting exactly 600 by 400 also shows that the
    // minimum is no larger than that.
    window->resize(600, 400);
    EXPECT_EQ(window->size(), QSize(600, 400));
    // At 793 the button now lies beyond the right edge of a window 600 wide: controls are cut off,
    // not moved or squeezed.
    EXPECT_EQ(widgetOf(window, "按钮3")->mapTo(window, QPoint(0, 0)), QPoint(793, 384)) << "positions stay";
}

// Returns the starting control followed by one name per step, so the result is one longer than the
// steps. The window has to be active before the call, as QApplication has no focus widget
// otherwise.
std::vector<std::string> tabWalk(FormWindow* window, std::string_view from, std::size_t steps) {
    window->activateWindow();
    widgetOf(window, from)->setFocus();
    std::vector<std::string> visited{std::string(from)};
    for (std::size_t i = 0; i < steps; ++i) {
        // The key goes to whichever widget has the focus at this step, so each Tab starts where
        // the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    return visited;
}

TEST_F(WindowsTest, TabFollowsTheTabOrderNumbersThenTheFormOrder) {
    FormWindow* window = host.show(MainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const std::vector<std::string> expected{
        // 0
        "编辑框1", "编辑框17", "编辑框6", "编辑框7", "编辑框8", "按钮2", "编辑框9", "编辑框10", "编辑框11",
        "编辑框12", "编辑框14", "按钮3",
        "编辑框13",                   // 1
        "编辑框15",                   // 2
        "编辑框16",                   // 3
        "按钮5", "按钮4", "按钮1",    // 4
        "编辑框2", "编辑框3", "编辑框4", "编辑框5",  // 1111
        "按钮6", "按钮7", "按钮8", "按钮9", "按钮10", "按钮11", "按钮14", "按钮12", "按钮13", "按钮15", "按钮16",
        "按钮17",                     // 1112
        "编辑框18",                   // 1113
        "编辑框1",                    // round again
    };
    // One step fewer than there are names, because tabWalk lists its start as well. Ending on the
    // first box again shows that the order closes into a ring.
    EXPECT_EQ(tabWalk(window, "编辑框1", expected.size() - 1), expected);
}

TEST_F(WindowsTest, TheLoginWindowOpensWithThePasswordBoxFocusedAndTabsToTheButton) {
    FormWindow* window = host.show(LoginWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(window, "编辑框1"));
    EXPECT_EQ(tabWalk(window, "编辑框1", 2), (std::vector<std::string>{"编辑框1", "按钮1", "编辑框1"}));
}

TEST_F(WindowsTest, ThePasswordBoxShowsAStarForEveryCharacter) {
    FormWindow* window = host.show(LoginWindow);
    auto* box = widgetOf<QLineEdit>(window, "编辑框1");
    typeInto(box, "ab密码");
    // Four characters give four stars, though the text takes eight bytes in UTF-8. The host still
    // reads the real text, not the stars.
    EXPECT_EQ(box->displayText(), "****");
    EXPECT_EQ(host.text(l::编辑框1), "ab密码");
}

TEST_F(WindowsTest, IntegerBoxesTakeOnlyIntegerTextTypedOrPasted) {
    FormWindow* window = host.show(MainWindow);
    for (ControlId id : {m::编辑框13, m::编辑框6, m::编辑框7}) {
        SCOPED_TRACE(id.name);
        auto* box = widgetOf<QLineEdit>(window, id.name);
        // Each key is judged on its own: x, the blank, the point and the plus sign are refused,
        // and the accepted ones join to -1234.
        QTest::keyClicks(box, "-1x2 3.4+");
        EXPECT_EQ(box->text(), "-1234");
        box->clear();
        // The first ten digits make 2147483647, the largest 32-bit integer. The final 9 is refused
        // and the box keeps what it had.
        QTest::keyClicks(box, "21474836479");  // the last digit would leave the range
        EXPECT_EQ(box->text(), "2147483647");

        const struct {
            const char* pasted;
            const char* result;
        } pastes[] = {
            {"12ab", ""}, {" 12", ""}, {"-2147483648", "-2147483648"}, {"2147483648", ""}, {"0042", "0042"},
        };
        // An insert is taken or refused as a whole, so "12ab" leaves nothing rather than 12. The
        // lowest integer fits, one above the highest doesn't, and "0042" keeps its zeros because
        // the text is not rewritten as a number.
        for (const auto& p : pastes) {
            box->clear();
            box->insert(p.pasted);  // what a paste does
            EXPECT_EQ(box->text(), p.result) << p.pasted;
        }
        // Operations may still put any text there.
        host.setText(id, "已满");
        EXPECT_EQ(box->text(), "已满");
    }
}

TEST_F(WindowsTest, TheCardBoxTakesSevenCharactersAChineseOneCountingAsOne) {
    FormWindow* window = host.show(MainWindow);
    auto* card = widgetOf<QLineEdit>(window, "编辑框9");
    // Ten characters are typed and the first seven stay: three Chinese ones and ab12. Those seven
    // take 13 bytes in UTF-8, so the limit counts characters, not bytes.
    typeInto(card, "会员卡ab12345");
    EXPECT_EQ(host.text(m::编辑框9), "会员卡ab12");
    // The opening-points box takes any text.
    typeInto(widgetOf(window, "编辑框12"), "一百 points");
    EXPECT_EQ(host.text(m::编辑框12), "一百 points");
}

TEST_F(WindowsTest, ReadOnlyBoxesRefuseTypingButShowWhatOperationsSet) {
    FormWindow* window = host.show(MainWindow);
    for (ControlId id : {m::编辑框2, m::编辑框3, m::编辑框4, m::编辑框5}) {
        QTest::keyClicks(widgetOf(window, id.name), "abc");
        EXPECT_EQ(host.text(id), "") << id.name;
    }
    host.setText(m::编辑框5, "[总明细]\r\n总数=70\r\n");
    // Two line ends make three blocks, the last one empty. QPlainTextEdit gives its text back with
    // bare line feeds, so the host has to restore the carriage returns for the next check to hold.
    EXPECT_EQ(widgetOf<QPlainTextEdit>(window, "编辑框5")->document()->blockCount(), 3);
    EXPECT_EQ(host.text(m::编辑框5), "[总明细]\r\n总数=70\r\n") << "line ends come back as they went";
}

TEST_F(WindowsTest, CaptionsAreShownAsTextNeverAsMarkup) {
    FormWindow* window = host.show(MainWindow);
    host.setText(m::标签17, "<b>粗</b> & <i>");
    EXPECT_EQ(host.text(m::标签17), "<b>粗</b> & <i>");
    // QLabel's default format guesses whether a text is markup, so plain text has to be set
    // explicitly.
    EXPECT_EQ(widgetOf<QLabel>(window, "标签17")->textFormat(), Qt::PlainText);
}

// 宋体 is not installed here: it must come out as a Chinese face that holds
// every character of the captions, never as boxes.
TEST_F(WindowsTest, EveryCaptionRendersInAFaceThatHoldsItsCharacters) {
    for (const WindowForm* form : {&MainWindow, &LoginWindow, &PaymentWindow, &PriceWindow}) {
        FormWindow* window = host.show(*form);
        for (const ControlForm& c : form->controls) {
            // Without a caption there are no characters to look up in the face.
            if (c.caption.empty()) continue;
            const QFont font = widgetOf(window, c.name)->font();
            const QRawFont face = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
            // Split into whole code points, so a character outside the basic plane is looked up
            // once and not as two surrogate halves.
            for (const char32_t ch : qs(c.caption).toUcs4()) {
                EXPECT_TRUE(face.supportsCharacter(ch)) << c.name << " in " << face.familyName().toStdString();
            }
        }
    }
    // QFontInfo names the face actually used, whereas QFont would only repeat the family asked
    // for.
    const QString songTi = QFontInfo(QFont("宋体")).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(songTi).contains(QFontDatabase::SimplifiedChinese))
        << songTi.toStdString();
    const FormWindow* main = host.window(WindowId::Main);
    EXPECT_EQ(QFontInfo(widgetOf(main, "标签19")->font()).pixelSize(), 64);
    EXPECT_EQ(QFontInfo(widgetOf(main, "编辑框5")->font()).pixelSize(), 19);
    EXPECT_EQ(QFontInfo(widgetOf(main, "编辑框5")->font()).family(), chineseFace("sans-serif"));
}

TEST_F(WindowsTest, TheWindowIconIsANavyBOnASilverBevelledSquareIn16Colours) {
    const QIcon icon(":/songhuo/songhuo.xpm");
    ASSERT_FALSE(icon.isNull());
    // Converted to a format without transparency, so the comparisons below look at colours alone.
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) colours.insert(image.pixel(x, y));
    }
    EXPECT_LE(colours.size(), 16u);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255)) << "light edge";
    EXPECT_EQ(image.pixelColor(31, 31), QColor(0, 0, 0)) << "dark edge";
    EXPECT_EQ(image.pixelColor(4, 16), QColor(192, 192, 192)) << "silver face";
    EXPECT_EQ(image.pixelColor(10, 16), QColor(0, 0, 128)) << "the B's stem";
    // Both pictures go through the same conversion, so they are equal exactly when their pixels
    // are.
    EXPECT_EQ(host.show(MainWindow)->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
              image);
}

}  // namespace
}  // namespace songhuo
