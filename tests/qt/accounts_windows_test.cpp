// The 收款… window's refusal and its list of ways through the real Qt
// controls (the worked example through both programs' windows is in
// window_cases/accounts_windows_test.cpp).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "forms/runtime.h"
#include "operator.h"
#include "program/forms.h"
#include "qt_window.h"
#include "support/files.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// The day of the worked example.
class ExampleDayHost : public TestQtHost {
public:
    DateTime now() const override { return {2024, 5, 7, 17, 2, 11}; }
};

class QtAccountsWindowsTest : public ::testing::Test {
protected:
    QtAccountsWindowsTest() {
        host.folder = dir.path();
        rt.globals.vipIniPath = dir / "vip.ini";
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.show(MainWindow)));
        Operator main = mainWindow();
        main.click("编辑框15");
        main.type("2024年5月");
        main.click("编辑框16");
        main.type("7日");
    }

    // The operator's work in the modal window that the button opens, once
    // it is up; then the window is closed as the operator closes it.
    void inWindow(const char* button, WindowId id, const std::function<void(Operator&)>& work) {
        QTimer::singleShot(0, [&] {
            FormWindow* w = host.window(id);
            if (!w) return ADD_FAILURE() << "the window did not open";
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            Operator op(host, id);
            work(op);
            w->close();
        });
        mainWindow().click(button);
        EXPECT_EQ(host.window(id), nullptr) << "closed";
    }
    void deliver(const QString& customer, const QString& quantity) {
        Operator main = mainWindow();
        main.click("编辑框1");
        main.retype(customer);
        main.enter();
        main.retype(quantity);
        main.enter();
    }

    Operator mainWindow() const { return {host, WindowId::Main}; }

    TempDir dir;
    ExampleDayHost host;
    Runtime rt{host};
    MessageAnswerer answerer{host};
};

TEST_F(QtAccountsWindowsTest, ARefusalNamesTheBoxAndAWayIsChosenFromTheListUnderItsBox) {
    deliver("东街饭店", "10");
    inWindow("按钮9", WindowId::Payment, [&](Operator& op) {
        op.type("东街饭店");
        op.enter();
        op.enter();
        op.type("50.001");
        op.enter();
        op.enter();
        op.enter();
        EXPECT_EQ(op.focusedName(), "编辑框3");
        op.retype("50");
        op.enter();
        op.retype("微");
        auto* list = host.window(WindowId::Payment)->findChild<QListWidget*>();
        ASSERT_TRUE(list && list->isVisible());
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "微信");
        op.press(Qt::Key_Down);
        op.enter();
        EXPECT_EQ(op.shown("编辑框4"), "微信");
        EXPECT_EQ(op.focusedName(), "编辑框5");
        op.enter();
        EXPECT_EQ(op.shown("编辑框6"), "已记录：东街饭店 微信 50.00。应收：-50.00（另有没有单价的送货 1 笔未计入）");
    });
    EXPECT_EQ(answerer.seen,
              std::vector{error("金额须是元，最多两位小数，且小于 100,000,000.00，例如 50.00。")});
}

}  // namespace
}  // namespace songhuo
