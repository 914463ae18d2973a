// The main window on the worked example's day (2024年5月7日, its date boxes
// set), in a folder of its own, with what the accounts' and the containers'
// window cases do there alike: a delivery typed as the operator types it,
// and a customer's price saved through 单价….
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/files.h"
#include "window_cases/windows_under_test.h"

namespace songhuo::window_cases {

class WorkedExampleDayCase : public ::testing::Test {
protected:
    WorkedExampleDayCase() {
        windows->setClock({2024, 5, 7, 17, 2, 11});
        windows->runtime().globals.vipIniPath = dir / "vip.ini";
        windows->show(MainWindow);
        windows->click(WindowId::Main, "编辑框15");
        windows->type("2024年5月");
        windows->click(WindowId::Main, "编辑框16");
        windows->type("7日");
    }

    void deliver(std::string_view customer, std::string_view quantity) {
        windows->click(WindowId::Main, "编辑框1");
        windows->retype(customer);
        windows->press(Key::Enter);
        windows->retype(quantity);
        windows->press(Key::Enter);
    }
    std::string shown(WindowId window, std::string_view control) const { return windows->shown(window, control); }
    std::string focused(WindowId window) const { return windows->focusedName(window); }
    // The customer's price (the default price where empty), as the 单价…
    // window saves it.
    void priceFromTheFirst(std::string_view customer, std::string_view price, std::string_view from = "2024年5月1日") {
        windows->inModalWindow("按钮10", WindowId::Price, [&] {
            windows->type(customer);
            windows->press(Key::Enter);
            windows->retype(from);
            windows->press(Key::Enter);
            windows->type(price);
            windows->press(Key::Enter);
        });
    }

    testing::TempDir dir;
    std::unique_ptr<WindowsUnderTest> windows = windowsUnderTest(dir.path());
};

}  // namespace songhuo::window_cases
