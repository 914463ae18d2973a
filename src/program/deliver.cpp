// 数量增加, and Enter in the quantity box: the delivery, then beside the
// totals what the customer now owes. The accounts stand above the delivery
// bookkeeping, so the two meet here, in the program, and not inside the
// delivery.
#include "accounts/operations.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "program/handlers.h"

namespace songhuo {

void deliverQuantity(Runtime& rt) {
    rt.setText(main_window::标签21, {});  // shows after a delivery recorded, and only then
    if (!recordDelivery(rt)) return;
    const Globals::Delivery& booked = *rt.globals.lastDelivery;
    rt.setText(main_window::标签21, owedAfterDelivery(rt, booked.customer, booked.date));
}

}  // namespace songhuo
