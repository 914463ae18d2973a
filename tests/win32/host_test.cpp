// What only the Win32 host knows of the seam: the clock, the screen (at the
// system's DPI) and the run directory as Windows gives them. The seam's
// events, modal waits, messages, choices and geometry are
// window_cases/host_seam_test.cpp's.
#include <gtest/gtest.h>

#include "win32/dpi.h"
#include "win32_window.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

class HostTest : public ::testing::Test {
protected:
    TestWin32Host host;
};

TEST_F(HostTest, ClockScreenAndRunDirectoryComeFromTheSystem) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    const DateTime now = host.now();
    EXPECT_EQ(now.year, t.wYear);
    EXPECT_EQ(now.month, t.wMonth);
    EXPECT_EQ(host.screenHeight(), unscaled(GetSystemMetrics(SM_CYSCREEN), dpiOf(nullptr)));
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    Win32Host plain;
    EXPECT_EQ(plain.runDirectory(), std::filesystem::path(exe).parent_path());
    Win32Host chosen("C:\\data");
    EXPECT_EQ(chosen.runDirectory(), std::filesystem::path("C:\\data"));
}

}  // namespace
}  // namespace songhuo
