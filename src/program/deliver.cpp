// 数量增加, and Enter in the quantity box: the delivery, then beside the
// totals what the customer now owes. The accounts stand above the delivery
// bookkeeping, so the two meet here, in the program, and not inside the
// delivery.
#include "accounts/operations.h"
#include "containers/container_settings.h"
#include "containers/movement_logs.h"
#include "delivery/delivery_input.h"
#include "delivery/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/file_system.h"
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

// What the delivery would book shows in 收回 before it is booked: for a
// customer whose deliveries go out in containers, as many empties back as
// the quantity sends, a swap, which costs the operator no key; where fewer
// or more come back, the count the operator types there, kept from then on
// whatever the quantity becomes, until the delivery is booked or the box is
// emptied. A customer without containers keeps an empty box, as it always
// had. The settings are read afresh each time, under the folder's lock:
// another copy of the program may have turned a customer's containers on. A
// business that uses none has no settings file, and its boxes are typed
// into without the folder's lock taken or a file read, as they always were.
// Under an operation's lock (a box set while it runs) the box is left as it
// is: taking the lock again would wait for itself.
void followQuantity(Runtime& rt) {
    Globals::ReturnedBox& box = rt.globals.returnedBox;
    if (box.typed || StagedFiles::lockHeldOnThisThread()) return;
    Text follows;
    const std::optional<Text> customer = rt.getText(m::编辑框1);
    const std::optional<Text> quantity = rt.getText(m::编辑框13);
    if (customer && !customer->empty() && quantity && parseCount(*quantity) &&
        fileStamp(containerSettingsPath(rt.runDirectory())).exists) {
        StagedFiles files = rt.stageFiles();
        if (readContainerSettings(files, rt.runDirectory()).usedBy(*customer)) follows = *quantity;
    }
    if (rt.getText(m::编辑框18) == follows) return;
    box.following = true;
    rt.setText(m::编辑框18, follows);
    box.following = false;
}

// A change that is not the quantity followed is the operator's: a count
// typed is kept; an emptied box follows the quantity again.
void returnedChanged(Runtime& rt) {
    Globals::ReturnedBox& box = rt.globals.returnedBox;
    if (!box.following) box.typed = !isEmptyBox(rt, m::编辑框18);
}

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
    // The next delivery's 收回 follows its quantity again.
    rt.setText(m::编辑框18, {});
    rt.globals.returnedBox.typed = false;
    // The containers on one line, the tickets on the next.
    rt.setText(m::标签23, held.containers.empty() ? held.tickets : held.containers);
    if (!held.containers.empty()) rt.setText(m::标签24, held.tickets);
    showOwed(rt, rt.globals.lastDelivery->customer, owed);
}

}  // namespace songhuo
