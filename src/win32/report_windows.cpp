#include "win32/report_windows.h"

#include "win32/delivery_note_window.h"
#include "win32/month_chart_window.h"
#include "win32/receivables_window.h"
#include "win32/statement_window.h"

namespace songhuo {

bool handleReportWindowKeys(MSG& msg) {
    for (HWND window : {StatementWindow::open() ? StatementWindow::open()->handle() : nullptr,
                        MonthChartWindow::open() ? MonthChartWindow::open()->handle() : nullptr,
                        DeliveryNoteWindow::open() ? DeliveryNoteWindow::open()->handle() : nullptr,
                        ReceivablesWindow::open() ? ReceivablesWindow::open()->handle() : nullptr}) {
        if (!window || (msg.hwnd != window && !IsChild(window, msg.hwnd))) continue;
        // Enter in a box is the box's own (it looks up); on a button it
        // presses the button. The dialog manager takes Tab, Shift+Tab and
        // the rest of a dialog's keys.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            wchar_t kind[8] = {};
            GetClassNameW(msg.hwnd, kind, 8);
            if (lstrcmpiW(kind, L"Edit") == 0) return false;
            if (lstrcmpiW(kind, L"Button") == 0) {
                SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
                return true;
            }
        }
        return IsDialogMessageW(window, &msg);
    }
    return false;
}

}  // namespace songhuo
