// What only the Win32 host knows of the seam: the clock, the screen (at the
// system's DPI) and the run directory as Windows gives them, and the
// progress bar drawn while an operation holds the events up. The seam's
// events, modal waits, messages, choices and geometry are
// window_cases/host_seam_test.cpp's.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "forms/form_builders.h"
#include "support/files.h"
#include "forms/runtime.h"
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

// The system's dialogs answered as the operator answers them: a folder or a
// file's name typed in, or Cancel.
TEST_F(HostTest, TheFolderAndSaveDialogsGiveWhatTheOperatorChose) {
    TempDir dir;
    const fs::path folder = dir / "月结对账单";
    fs::create_directory(folder);
    const auto cancel = [](HWND dialog) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };

    std::optional<fs::path> chosen;
    {
        DialogAnswerer answer([&](HWND dialog) { typeFileName(dialog, folder); });
        chosen = host.chooseFolder("选择保存PDF的文件夹");
        EXPECT_TRUE(answer.answered());
    }
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(fs::equivalent(*chosen, folder));
    {
        DialogAnswerer answer(cancel);
        EXPECT_EQ(host.chooseFolder("选择保存PDF的文件夹"), std::nullopt);
        EXPECT_TRUE(answer.answered());
    }

    // The name offered in the box; the suffix added to a name typed without.
    std::string offered;
    {
        DialogAnswerer answer([&](HWND dialog) {
            offered = textOf(saveDialogNameBox(dialog));
            typeFileName(dialog, folder / "东街饭店");
        });
        chosen = host.chooseFileToSave("保存对账单", "PDF 文件", "pdf", "东街饭店-2024年5月.pdf");
    }
    EXPECT_EQ(offered, "东街饭店-2024年5月.pdf");
    EXPECT_EQ(chosen, folder / "东街饭店.pdf");
    {
        DialogAnswerer answer(cancel);
        EXPECT_EQ(host.chooseFileToSave("保存对账单", "PDF 文件", "pdf", "全部.pdf"), std::nullopt);
    }
}

// A window with a progress bar, a button and a timer that count what ran.
int clicks = 0, ticks = 0;
void countClick(Runtime&) { ++clicks; }
void countTick(Runtime&) { ++ticks; }
constexpr ControlId kBar{WindowId::MonthStatements, "进度条1"};
constexpr ControlId kButton{WindowId::MonthStatements, "按钮1"};
const ControlForm kProgressControls[] = {
    form_builders::progressBar(kBar, form_builders::kTop, {16, 16, 300, 20}),
    form_builders::button(kButton, form_builders::kTop, {16, 48, 100, 28}, "打印…", 1, countClick),
    {.name = "时钟1", .kind = ControlKind::Timer, .stored = {0, 0, 0, 0}, .onTick = countTick, .intervalMs = 1},
};
const WindowForm kProgressWindow{WindowId::MonthStatements, "全部对账单", {100, 100, 340, 90}, true, nullptr, nullptr,
                                 kProgressControls};

// The operation goes on in the handler that sets the bar: the bar and the
// windows are painted there and then, while the click that came meanwhile,
// and the timer, wait until the handler has returned.
TEST_F(HostTest, AProgressBarIsDrawnAtOnceWhileInputWaits) {
    Runtime rt{host};
    FormWindow* w = host.show(kProgressWindow);
    ASSERT_TRUE(w);
    HWND bar = w->control(kBar.name);
    ASSERT_TRUE(bar);
    EXPECT_EQ(classOf(bar), std::wstring(PROGRESS_CLASSW));
    EXPECT_EQ(host.text(kBar), "0/0") << "nothing shown as done before the operation";
    pump(50);

    clicks = ticks = 0;
    HWND button = w->control(kButton.name);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const struct {
        int value, maximum;
        const char* shown;
    } steps[] = {{0, 12, "0/12"}, {3, 12, "3/12"}, {12, 12, "12/12"}, {1, 1, "1/1"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        InvalidateRect(w->handle(), nullptr, TRUE);  // uncovered meanwhile
        Sleep(5);
        host.setProgress(kBar, step.value, step.maximum);
        EXPECT_EQ(host.text(kBar), step.shown);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), step.value);
        EXPECT_FALSE(GetUpdateRect(bar, nullptr, FALSE)) << "the bar waits to be drawn";
        EXPECT_FALSE(GetUpdateRect(w->handle(), nullptr, FALSE)) << "the window waits to be painted";
    }
    EXPECT_EQ(clicks, 0) << "the click ran in the middle of the operation";
    EXPECT_EQ(ticks, 0) << "the timer ran in the middle of the operation";
    pump(50);
    EXPECT_EQ(clicks, 1) << "the click waited, not lost";
    EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace songhuo
