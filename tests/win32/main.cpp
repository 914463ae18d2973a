// The Win32 window tests: real windows under Wine, which needs an X display
// for them (CTest runs them on a virtual one, xvfb-run). Without a display
// they are skipped, saying why, with CTest's code for a skipped test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool windowsCanBeMade() {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!probe) return false;
    DestroyWindow(probe);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!windowsCanBeMade()) {
        std::puts("SKIPPED: no window can be made here (Wine needs an X display: run under xvfb-run)");
        return 77;
    }
    return RUN_ALL_TESTS();
}
