// A test of operations on MainWindow: the in-memory host with the window
// open, a temporary data folder as run directory, a disk that can be made to
// fail, and vip.ini's path set as start-up sets it.
#pragma once

#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "program/forms.h"
#include "support/failing_disk.h"
#include "support/files.h"

namespace songhuo::testing {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        host.folder = dir.path();
        host.show(MainWindow);
        rt.globals.vipIniPath = dir / "vip.ini";
    }

    // The text a control shows, UTF-8.
    std::string shown(ControlId control) const { return host.text(control); }

    TempDir dir;
    MemoryHost host;
    FailingDisk disk;
    Runtime rt{host, disk};
};

}  // namespace songhuo::testing
