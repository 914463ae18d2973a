// The operator at the real windows: clicks controls, types into the box
// that has the focus, presses keys there, and answers every message box
// with its OK button, noting what it said.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "qt_window.h"

namespace songhuo::testing {

// A message box as the operator saw it, with the clock label's caption at
// that moment.
struct SeenMessage {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString clock;
    int buttons = 1;

    // What the box said, whatever the clock read.
    bool operator==(const SeenMessage& o) const { return text == o.text && title == o.title && icon == o.icon; }
    friend void PrintTo(const SeenMessage& m, std::ostream* out) {
        *out << '{' << m.title.toStdString() << ": " << m.text.toStdString() << " (icon " << int(m.icon) << ")}";
    }
};

inline SeenMessage error(const QString& text) { return {text, "错误", QMessageBox::NoIcon, {}}; }

// Answers each message box with its OK button as soon as it is up. A box
// is modal: it stays up until answered, so looking every few milliseconds
// only decides how soon, never whether, it is seen.
class MessageAnswerer {
public:
    // host: where the clock label is read, once the main window is there.
    explicit MessageAnswerer(const QtHost& host) : host_(host) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }

    std::vector<SeenMessage> seen;
    std::vector<QString> okButtons;  // the text of each box's OK button

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_ || !box->isVisible()) return;
        answered_ = box;
        seen.push_back({box->text(), box->windowTitle(), box->icon(), clock(), static_cast<int>(box->buttons().size())});
        okButtons.push_back(box->button(QMessageBox::Ok)->text());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
    QString clock() const {
        auto* label = widgetOf<QLabel>(host_.window(WindowId::Main), "标签17");
        return label ? label->text() : QString();
    }

    const QtHost& host_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

// The operator's hands and eyes on one window.
class Operator {
public:
    Operator(const QtHost& host, WindowId window) : host_(host), id_(window), window_(host.window(window)) {}

    // What a control shows (UTF-8; line ends CR LF).
    std::string shown(std::string_view name) const { return host_.text({id_, name}); }

    // The control of the window that has the input focus.
    QWidget* focused() const { return window_->focusWidget(); }
    std::string focusedName() const { return focused() ? focused()->objectName().toStdString() : std::string(); }

    // A mouse click on a control: a button is pressed, a box takes the focus.
    void click(std::string_view name) {
        QWidget* w = widgetOf(window_, name);
        if (!w) {
            ADD_FAILURE() << "no control " << name;
            return;
        }
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Keys and text go to whatever has the focus, as they do for the operator.
    void type(const QString& text) {
        if (QWidget* w = target()) typeInto(w, text);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (QWidget* w = target()) QTest::keyClick(w, key, modifiers);
    }
    void enter() { press(Qt::Key_Return); }
    void tab() { press(Qt::Key_Tab); }
    // Replaces the focused box's text: selects all of it, deletes it, types.
    void retype(const QString& text) {
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        type(text);
    }

private:
    QWidget* target() const {
        QWidget* w = focused();
        if (!w) ADD_FAILURE() << "nothing has the focus";
        return w;
    }

    const QtHost& host_;
    WindowId id_;
    QWidget* window_;
};

}  // namespace songhuo::testing
