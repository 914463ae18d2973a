// The 收款… window through its real Win32 controls: opened by the main
// window's button, a payment typed and recorded by key messages alone.
#include <gtest/gtest.h>

#include <functional>

#include "forms/runtime.h"
#include "program/forms.h"
#include "support/files.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// The day of the worked example.
class ExampleDayHost : public TestWin32Host {
public:
    DateTime now() const override { return {2024, 5, 7, 17, 2, 11}; }
};

// The work to do once the modal window is up, run from its own loop.
std::function<void()>& modalWork() {
    static std::function<void()> work;
    return work;
}

void CALLBACK runModalWork(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (auto work = std::move(modalWork())) work();
}

class AccountsWindowsTest : public ::testing::Test {
protected:
    AccountsWindowsTest() {
        host.folder = dir.path();
        rt.globals.vipIniPath = dir / "vip.ini";
        host.show(MainWindow);
    }
    // The operator's work in the modal window that the button opens; then
    // the window is closed, as its close box closes it.
    void inWindow(const char* button, WindowId id, const std::function<void(Operator&)>& work) {
        modalWork() = [&] {
            FormWindow* w = host.window(id);
            if (!w) return ADD_FAILURE() << "the window did not open";
            Operator op(host, id);
            work(op);
            PostMessageW(w->handle(), WM_CLOSE, 0, 0);
        };
        SetTimer(nullptr, 0, 1, runModalWork);
        Operator(host, WindowId::Main).click(button);
        pump(50);
        EXPECT_EQ(host.window(id), nullptr) << "closed";
    }

    TempDir dir;
    ExampleDayHost host;
    Runtime rt{host};
    MessageAnswerer answerer;
};

TEST_F(AccountsWindowsTest, APaymentTypedBoxByBoxWithEnterIsRecordedByTheLastEnter) {
    fs::create_directories(dir / u8"账款");
    writeBytes(dir / u8"账款" / u8"单价.ini", encodeGbk("[2024年5月1日]\r\n东街饭店=3.50\r\n").value());
    Operator main(host, WindowId::Main);
    main.click("编辑框15");
    main.type("2024年5月");
    main.click("编辑框16");
    main.type("7日");
    for (const char* quantity : {"10", "05"}) {
        main.click("编辑框1");
        main.retype("东街饭店");
        main.enter();
        main.retype(quantity);
        main.enter();
    }
    EXPECT_EQ(main.shown("标签21"), "应收：52.50");

    inWindow("按钮9", WindowId::Payment, [](Operator& op) {
        EXPECT_EQ(op.focusedName(), "编辑框1");
        op.type("东街饭店");
        op.enter();
        EXPECT_EQ(op.shown("编辑框2"), "2024年5月7日");
        op.enter();
        op.type("50.00");
        op.enter();
        EXPECT_EQ(op.shown("编辑框4"), "现金");
        op.enter();
        op.enter();
        EXPECT_EQ(op.shown("编辑框6"), "已记录：东街饭店 现金 50.00。应收：2.50");
        EXPECT_EQ(op.shown("编辑框3"), "");
        EXPECT_EQ(op.focusedName(), "编辑框1");
    });
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(readBytes(dir / u8"账款" / u8"收款流水" / u8"2024年5月.csv"),
              "\xEF\xBB\xBF日期,录入时间,客户,金额,方式,备注\r\n2024年5月7日,2024-05-07 17:02:11,东街饭店,50.00,现金,\r\n");
}

}  // namespace
}  // namespace songhuo
