// Stand-ins for the statement and chart windows until their Win32 windows
// exist: the operator is told, nothing else happens.
#include "platform/runtime.h"
#include "shell/win32/report_windows.h"

namespace songhuo {

void showStatementWindow(Runtime& runtime, std::string_view, std::string_view) {
    runtime.host().showMessage("对账单窗口在这一版中还没有。", 64, "提示");
}

void showMonthChartWindow(Runtime& runtime, std::string_view, std::string_view) {
    runtime.host().showMessage("统计图窗口在这一版中还没有。", 64, "提示");
}

}  // namespace songhuo
