// The Qt windows as window_cases/ drives them, on the offscreen platform.
#include "window_cases/windows_under_test.h"

#include <QTimer>

#include "forms/runtime.h"
#include "operator.h"
#include "qt_window.h"

namespace songhuo::window_cases {
namespace {

using testing::MessageAnswerer;
using testing::Operator;

class QtWindows : public WindowsUnderTest {
public:
    explicit QtWindows(const std::filesystem::path& folder) { host_.folder = folder; }

    Host& host() override { return host_; }
    Runtime& runtime() override { return runtime_; }
    void setClock(const DateTime& now) override { host_.clock = now; }
    void show(const WindowForm& form) override { EXPECT_TRUE(QTest::qWaitForWindowActive(host_.show(form))); }

    void click(WindowId window, std::string_view control) override { Operator(host_, window).click(control); }
    void press(Key key, int held) override {
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (held & kShift) modifiers |= Qt::ShiftModifier;
        if (held & kCtrl) modifiers |= Qt::ControlModifier;
        switch (key) {
            case Key::Enter: return focusedOperator().press(Qt::Key_Return, modifiers);
            case Key::KeypadEnter: return focusedOperator().press(Qt::Key_Enter, modifiers | Qt::KeypadModifier);
            case Key::Tab: return focusedOperator().press(Qt::Key_Tab, modifiers);
            case Key::Digit5: return focusedOperator().press(Qt::Key_5, modifiers);
            case Key::Keypad7: return focusedOperator().press(Qt::Key_7, modifiers | Qt::KeypadModifier);
        }
    }
    void type(std::string_view utf8) override { focusedOperator().type(testing::qs(utf8)); }
    void retype(std::string_view utf8) override { focusedOperator().retype(testing::qs(utf8)); }
    void inModalWindow(std::string_view button, WindowId id, const std::function<void()>& work) override {
        QTimer::singleShot(0, [&] {
            FormWindow* w = host_.window(id);
            if (!w) return ADD_FAILURE() << "the window did not open";
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            work();
            w->close();
        });
        Operator(host_, WindowId::Main).click(button);
        EXPECT_EQ(host_.window(id), nullptr) << "closed";
    }

    std::string shown(WindowId window, std::string_view control) const override {
        return host_.text({window, control});
    }
    std::string focusedName(WindowId window) const override { return Operator(host_, window).focusedName(); }
    std::vector<SeenMessage> seen() const override {
        std::vector<SeenMessage> seen;
        for (const auto& m : answerer_.seen) {
            seen.push_back({m.text.toStdString(), m.title.toStdString(), m.icon != QMessageBox::NoIcon});
        }
        return seen;
    }

    bool waitFor(const std::function<bool()>& condition) override { return QTest::qWaitFor(condition, 10000); }

private:
    // Keys go to the focus wherever it is; the operator of the active
    // window's host sends them there.
    Operator focusedOperator() const {
        QWidget* active = QApplication::activeWindow();
        for (WindowId id : {WindowId::Main, WindowId::Login, WindowId::Payment, WindowId::Price}) {
            if (host_.window(id) && host_.window(id) == active) return Operator(host_, id);
        }
        return Operator(host_, WindowId::Main);
    }

    testing::TestQtHost host_;
    Runtime runtime_{host_};
    MessageAnswerer answerer_{host_};
};

}  // namespace

void processWindowEvents() { QCoreApplication::processEvents(); }

std::unique_ptr<WindowsUnderTest> windowsUnderTest(const std::filesystem::path& folder) {
    return std::make_unique<QtWindows>(folder);
}

}  // namespace songhuo::window_cases
