#include "shell/win32/report_windows.h"

#include "shell/win32/month_chart_window.h"
#include "shell/win32/statement_window.h"

namespace songhuo {

bool handleReportWindowKeys(MSG& msg) {
    for (HWND window : {StatementWindow::open() ? StatementWindow::open()->handle() : nullptr,
                        MonthChartWindow::open() ? MonthChartWindow::open()->handle() : nullptr}) {
        // Enter in the boxes is theirs (it looks up); the dialog manager
        // takes Tab, Shift+Tab and the rest of a dialog's keys.
        if (window && (msg.hwnd == window || IsChild(window, msg.hwnd)) &&
            !(msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) && IsDialogMessageW(window, &msg)) {
            return true;
        }
    }
    return false;
}

}  // namespace songhuo
