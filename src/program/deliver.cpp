// 数量增加, and Enter in the quantity box: the delivery, then beside the
// totals what the customer now owes. The accounts stand above the delivery
// bookkeeping, so the two meet here, in the program, and not inside the
// delivery.
#include "accounts/operations.h"
#include "containers/movement_logs.h"
#include "delivery/delivery_input.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "program/handlers.h"

namespace songhuo {

namespace m = main_window;

namespace {

// The empties taken back: as many as the delivery sends where the box 收回
// is left empty; a whole number otherwise.
std::optional<std::int64_t> returnedCount(Runtime& rt, const LoggedDelivery& line,
                                          std::optional<InputRejection>& refused) {
    if (isEmptyBox(rt, m::编辑框18)) return toInteger(line.quantity);
    const std::optional<Text> typed = rt.getText(m::编辑框18);
    const std::optional<std::int64_t> n = typed ? parseCount(*typed) : std::nullopt;
    if (!n) refused = InputRejection{m::编辑框18, "收回的数量必须是整数。"_gbk};
    return n;
}

}  // namespace

void deliverQuantity(Runtime& rt) {
    // Show after a delivery recorded, and only then.
    for (ControlId label : {m::标签21, m::标签23, m::标签24}) rt.setText(label, {});
    rt.globals.mainShown.owedOf.clear();
    // Read in the delivery's own session, still under its lock: the folder
    // is not locked (and looked over for what a crash left) a second time.
    OwedLine owed;
    HeldAfterDelivery held;
    std::int64_t ticketsUsed = 0;
    auto alongside = [&](StagedFiles& files, const LoggedDelivery& line, std::optional<InputRejection>& refused) {
        const std::optional<std::int64_t> returned = returnedCount(rt, line, refused);
        if (!returned) return std::optional<FileError>{};
        return bookDeliveryMoves(rt, files, line, *returned, refused, ticketsUsed);
    };
    const bool recorded = recordDelivery(
        rt,
        [&](StagedFiles& files) {
            const Globals::Delivery& booked = *rt.globals.lastDelivery;
            owed = owedAfterDelivery(rt, files, booked.customer, booked.date, booked.quantity, ticketsUsed);
            held = movementsAfterDelivery(rt, files, booked.customer, booked.date);
        },
        alongside);
    if (!recorded) return;
    rt.setText(m::编辑框18, {});
    // The containers on one line, the tickets on the next.
    rt.setText(m::标签23, held.containers.empty() ? held.tickets : held.containers);
    if (!held.containers.empty()) rt.setText(m::标签24, held.tickets);
    showOwed(rt, rt.globals.lastDelivery->customer, owed);
}

}  // namespace songhuo
