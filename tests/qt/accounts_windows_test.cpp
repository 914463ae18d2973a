// The 收款… and 单价… windows through their real controls: opened by the
// main window's buttons, worked by typing and Enter, the worked example
// from the price to what the customer owes after a payment.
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

class AccountsWindowsTest : public ::testing::Test {
protected:
    AccountsWindowsTest() {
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

TEST_F(AccountsWindowsTest, TheWorkedExampleFromItsPriceToWhatIsOwedAfterAPaymentInCash) {
    inWindow("按钮10", WindowId::Price, [](Operator& op) {
        EXPECT_EQ(op.focusedName(), "编辑框1");
        EXPECT_EQ(op.shown("编辑框2"), "2024年5月1日");
        op.type("东街饭店");
        op.enter();
        op.enter();
        op.type("3.50");
        op.enter();
        EXPECT_EQ(op.shown("编辑框7"), "已保存：东街饭店的单价自2024年5月1日起为 3.50。");
    });
    deliver("东街饭店", "10");
    deliver("东街饭店", "05");
    EXPECT_EQ(mainWindow().shown("标签21"), "应收：52.50");

    inWindow("按钮9", WindowId::Payment, [](Operator& op) {
        EXPECT_EQ(op.focusedName(), "编辑框1");
        op.type("东街饭店");
        op.enter();
        EXPECT_EQ(op.focusedName(), "编辑框2");
        EXPECT_EQ(op.shown("编辑框2"), "2024年5月7日");
        op.enter();
        op.type("50.00");
        op.enter();
        EXPECT_EQ(op.shown("编辑框4"), "现金");
        op.enter();
        EXPECT_EQ(op.focusedName(), "编辑框5");
        op.enter();
        EXPECT_EQ(op.shown("编辑框6"), "已记录：东街饭店 现金 50.00。应收：2.50");
        EXPECT_EQ(op.shown("编辑框3"), "");
        EXPECT_EQ(op.focusedName(), "编辑框1");
    });
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(readBytes(dir / u8"账款" / u8"收款流水" / u8"2024年5月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n2024年5月7日,2024-05-07 17:02:11,东街饭店,50.00,现金,\r\n");
    deliver("东街饭店", "1");
    EXPECT_EQ(mainWindow().shown("标签21"), "应收：6.00");
}

TEST_F(AccountsWindowsTest, ARefusalNamesTheBoxAndAWayIsChosenFromTheListUnderItsBox) {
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
