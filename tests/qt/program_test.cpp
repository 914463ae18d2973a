// The whole program on the real widgets: start-up, the modal login, the
// main window's set-up, and the two ways the program ends.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "forms/runtime.h"
#include "program/forms.h"
#include "program/handlers.h"
#include "qt_window.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// The operator at the login window: types into the password box and clicks
// the login button.
void logIn(QtHost& host, const QString& password) {
    FormWindow* login = host.window(WindowId::Login);
    ASSERT_TRUE(login);
    auto* box = widgetOf<QLineEdit>(login, "编辑框1");
    box->clear();
    typeInto(box, password);
    QTest::mouseClick(widgetOf(login, "按钮1"), Qt::LeftButton);
}

TEST(ProgramTest, TheLoginComesFirstAndAMatchingPasswordSetsUpTheMainWindow) {
    TempDir dir;
    writeBytes(dir / "vip.ini", "[999999]\r\n" + "密码=管理abc"_gbk + "\r\n");
    TestQtHost host;
    host.folder = dir.path();
    Runtime rt{host};

    QString refusal;
    bool mainHiddenDuringLogin = false, loginModal = false;
    QTimer::singleShot(0, [&] {
        mainHiddenDuringLogin = !host.window(WindowId::Main)->isVisible();
        loginModal = host.window(WindowId::Login)->isModal();
        QTimer::singleShot(0, [&] {  // answers the message box of the wrong try
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            refusal = box->windowTitle() + ":" + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        logIn(host, "管理ABC");
        EXPECT_TRUE(host.window(WindowId::Login)) << "a wrong password leaves the login window open";
        logIn(host, "管理abc");
    });
    const QDate today = QDate::currentDate();
    host.loadFirstWindow(MainWindow);  // returns once the main window is set up

    EXPECT_TRUE(mainHiddenDuringLogin);
    EXPECT_TRUE(loginModal);
    EXPECT_EQ(refusal, "提示:密码错误");
    EXPECT_EQ(host.window(WindowId::Login), nullptr);
    FormWindow* main = host.window(WindowId::Main);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    const int screen = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(0, 25));
    EXPECT_EQ(main->height(), screen - 100);
    EXPECT_GT(main->width(), 912);
    EXPECT_EQ(widgetOf(main, "编辑框5")->height(), screen - 420);
    EXPECT_EQ(widgetOf(main, "分组框1")->height(), screen - 270);
    EXPECT_EQ(main->focusWidget(), widgetOf(main, "编辑框1"));
    EXPECT_EQ(widgetOf<QLineEdit>(main, "编辑框1")->text(), "");
    const QDate shown = QDate::currentDate();  // should midnight fall in between
    EXPECT_THAT(widgetOf<QLineEdit>(main, "编辑框15")->text(),
                ::testing::AnyOf(today.toString("yyyy年M月"), shown.toString("yyyy年M月")));
    EXPECT_THAT(widgetOf<QLineEdit>(main, "编辑框16")->text(),
                ::testing::AnyOf(today.toString("d日"), shown.toString("d日")));
    EXPECT_TRUE(readBytes(dir / "vip.ini").starts_with("[999999]\r\n" + "密码=$argon2id$"_gbk))
        << "the plain password is now a hash";
}

// Ends the program the way the test says once it is running, and reports
// on the way out how often the exit callback ran and what it left.
class EndingHost : public TestQtHost {
public:
    explicit EndingHost(Runtime*& rt) : rt_(rt) {}
    void registerExitCallback(std::function<void()> callback) override {
        QtHost::registerExitCallback([this, callback] {
            callback();
            const Globals& g = rt_->globals;
            const bool released = g.vipIniPath.empty() && g.storedPassword.empty() && g.memberLookup.empty();
            const bool datesFilled = !text({WindowId::Main, "编辑框15"}).empty();
            std::fprintf(stderr, "exit callback ran: released=%d dates filled=%d\n", released, datesFilled);
        });
    }

private:
    Runtime*& rt_;
};

// The program's run directory holds no vip.ini here: the empty box opens.
void runProgramThen(std::function<void(QtHost&)> operatorActs) {
    Runtime* rt = nullptr;
    EndingHost host(rt);
    Runtime runtime{host};
    rt = &runtime;
    QTimer::singleShot(0, [&] { operatorActs(host); });
    programEntry(runtime);
    std::fprintf(stderr, "programEntry returned\n");
}

// Exactly one line of the exit callback, with these facts, in all that the
// program wrote.
::testing::Matcher<const std::string&> endedOnceWith(const std::string& facts) {
    return ::testing::Truly([facts](const std::string& out) {
        const std::string line = "exit callback ran: " + facts + "\n";
        const auto first = out.find("exit callback ran");
        return first != std::string::npos && out.compare(first, line.size(), line) == 0 &&
               out.find("exit callback ran", first + 1) == std::string::npos;
    });
}

TEST(ProgramDeathTest, ClosingTheLoginWindowEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(runProgramThen([](QtHost& host) { host.window(WindowId::Login)->close(); }),
                ::testing::ExitedWithCode(0), endedOnceWith("released=1 dates filled=0"));
}

TEST(ProgramDeathTest, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(runProgramThen([](QtHost& host) {
                    logIn(host, "");
                    QTimer::singleShot(0, [&host] { host.window(WindowId::Main)->close(); });
                }),
                ::testing::ExitedWithCode(0), endedOnceWith("released=1 dates filled=1"));
}

}  // namespace
}  // namespace songhuo
