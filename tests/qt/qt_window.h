// Helpers for the window tests: the Qt host with a run directory of the
// test's choosing, and the widgets of a window by their form names.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include "qt/qt_host.h"

namespace songhuo::testing {

class TestQtHost : public QtHost {
public:
    std::filesystem::path folder;  // empty: the program's own folder
    std::filesystem::path runDirectory() const override { return folder.empty() ? QtHost::runDirectory() : folder; }
    std::optional<DateTime> clock;  // nothing: the system's
    DateTime now() const override { return clock ? *clock : QtHost::now(); }
    // Runs once the program's own exit callback has run: what a test of the
    // end reports on.
    std::function<void()> afterExitCallback;
    void registerExitCallback(std::function<void()> callback) override {
        QtHost::registerExitCallback([this, callback = std::move(callback)] {
            if (callback) callback();
            if (afterExitCallback) afterExitCallback();
        });
    }
};

inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The widget of this form name in a window, of the kind the test expects.
template <typename Widget = QWidget>
Widget* widgetOf(const QWidget* window, std::string_view name) {
    return window ? window->findChild<Widget*>(qs(name)) : nullptr;
}

// Types as the operator does: plain keys for ASCII, and for Chinese the
// text that the input method commits.
inline void typeInto(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(box, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(box, &commit);
        }
    }
}

}  // namespace songhuo::testing
