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
    // Read in the delivery's own session, still under its lock: the folder
    // is not locked (and looked over for what a crash left) a second time.
    OwedLine owed;
    const bool recorded = recordDelivery(rt, [&](StagedFiles& files) {
        const Globals::Delivery& booked = *rt.globals.lastDelivery;
        owed = owedAfterDelivery(rt, files, booked.customer, booked.date, booked.quantity);
    });
    if (!recorded) return;
    showOwed(rt, owed);
}

void showOwed(Runtime& rt, const OwedLine& owed) {
    // A debt in red, as the label's form has it; a balance in the
    // customer's favour is no warning.
    rt.host().setTextColor(main_window::标签21, owed.inCredit ? kBlack : kRed);
    rt.setText(main_window::标签21, owed.text);
}

}  // namespace songhuo
