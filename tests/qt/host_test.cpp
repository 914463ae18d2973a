// What only the Qt host knows of the seam: the clock, the screen and the run
// directory as Qt reads them from the system. The seam's events, modal
// waits, messages and geometry are window_cases/host_seam_test.cpp's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

#include "qt_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class HostTest : public ::testing::Test {
protected:
    TestQtHost host;
};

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
