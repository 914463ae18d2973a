// What only the Qt host knows of the seam: Qt's icons of the messages, and
// the clock, the screen and the run directory as Qt reads them from the
// system. The seam's events, modal
// waits, messages and geometry are window_cases/host_seam_test.cpp's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "forms/runtime.h"
#include "program/forms.h"
#include "qt_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class HostTest : public ::testing::Test {
protected:
    TestQtHost host;
};

// Qt's own icon for each style of message: a warning's for 48, none for 0.
TEST_F(HostTest, AMessageBoxTakesQtsIconOfItsStyle) {
    Runtime rt{host};
    host.show(MainWindow);
    std::vector<QMessageBox::Icon> icons;
    for (const int style : {48, 0}) {
        QTimer::singleShot(0, [&icons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            icons.push_back(box->icon());
            box->button(QMessageBox::Ok)->click();
        });
        host.showMessage("小心", style, "提示");
    }
    EXPECT_EQ(icons, (std::vector<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::NoIcon}));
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
