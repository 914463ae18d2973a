// The program's frame: start-up, the main window's set-up once the operator
// has logged in, and the release of the globals at the end.
#include "backup/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "program/customer_list.h"
#include "program/forms.h"
#include "program/handlers.h"
#include "program/password.h"

namespace songhuo {

namespace m = main_window;

void programEntry(Runtime& rt) {
    Host& host = rt.host();
    host.registerExitCallback([&rt] { releaseGlobals(rt); });
    host.loadFirstWindow(MainWindow);
    host.runMessageLoop();
    host.endProgram(0);
}

namespace {

// "2024年3月" and "5日": every delivery file is keyed by these two boxes.
void fillDateBoxes(Runtime& rt) {
    const DateTime today = rt.now();
    rt.setText(m::编辑框15, numberToText(std::int64_t{yearOf(today)}) + "年"_gbk +
                               numberToText(std::int64_t{monthOf(today)}) + "月"_gbk);
    rt.setText(m::编辑框16, numberToText(std::int64_t{dayOf(today)}) + "日"_gbk);
}

}  // namespace

void onMainWindowCreated(Runtime& rt) {
    Host& host = rt.host();
    rt.globals.vipIniPath = rt.runDirectory() / "vip.ini";
    // Returns once a matching password has destroyed the login window;
    // closing that window ends the program in here instead.
    host.loadWindow(LoginWindow, true);

    fillDateBoxes(rt);
    loadCustomerNames(rt);
    const int screen = rt.screenHeight();
    host.setGeometry(WindowId::Main, Geometry::Height, screen - 100);
    host.setGeometry(WindowId::Main, Geometry::Top, 25);
    host.setGeometry(WindowId::Main, Geometry::Left, 0);
    rt.setFocus(m::编辑框1);
    rt.setText(m::编辑框1, Text{});
    host.setGeometry(m::编辑框5, Geometry::Height, screen - 420);
    host.setGeometry(m::分组框1, Geometry::Height, screen - 270);
    // The day's backup, once the window stands where the operator works:
    // should it fail, its message comes up over that window.
    backupIfDue(rt);
    startPhonesIfOn(rt);
}

void releaseGlobals(Runtime& rt) {
    // The phones' server stops first: its thread must not outlive the
    // runtime it hands requests to.
    rt.phones.reset();
    Globals& g = rt.globals;
    g.vipIniPath.clear();
    g.memberLookup.clear();
    wipePassword(g.storedPassword);
}

}  // namespace songhuo
