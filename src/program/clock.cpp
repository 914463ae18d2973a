// The clock label, renewed at every tick of 时钟1. Redemptions copy its
// caption into the points log, so its form reaches stored data.
#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/handlers.h"

namespace songhuo {

void refreshClock(Runtime& rt) {
    rt.setText(main_window::标签17, "当前时间："_gbk + dateTimeToText(rt.now()));
}

}  // namespace songhuo
