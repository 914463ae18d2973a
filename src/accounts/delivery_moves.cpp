// A delivery's containers and tickets, booked with its goods in the one
// commit of the delivery, and the figures shown after it.
#include <algorithm>

#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "containers/bookings.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/numbers.h"

namespace songhuo {

std::optional<FileError> bookDeliveryMoves(Runtime& rt, StagedFiles& files, const LoggedDelivery& line,
                                           std::int64_t returned, std::optional<InputRejection>& refused,
                                           std::int64_t& ticketsUsed) {
    ticketsUsed = 0;
    // The logs as they stand under the delivery's lock: nothing of them is
    // staged yet. The rest of the accounts is looked at after the commit,
    // for what the customer then owes, as for any delivery.
    const KeptMovements& moves = keptAccounts(rt).movementsChecked(files, rt.runDirectory());
    const DeliveryMoves booked =
        deliveryMoves(moves, line.customer, line.date, line.time, toInteger(line.quantity), returned);
    if (booked.containers) {
        if (std::optional<Text> why = containerMoveRefusal(moves, *booked.containers)) {
            refused = InputRejection{main_window::编辑框18, *why};
            return std::nullopt;
        }
    }
    if (booked.tickets) ticketsUsed = booked.tickets->count;
    return stageDeliveryMoves(files, rt.runDirectory(), booked, &moves);
}

HeldAfterDelivery movementsAfterDelivery(Runtime& rt, StagedFiles& files, const Text& customer,
                                         const Text& bookedDate) {
    const std::optional<Date> booked = parseDate(bookedDate);
    if (!booked) return {};
    KeptAccounts& kept = keptAccounts(rt);
    kept.update(files, rt.runDirectory());
    const KeptMovements& moves = kept.movements();
    const Date at = std::max(dateOf(rt.now()), *booked);
    HeldAfterDelivery held;
    if (moves.settings().usedBy(customer) || moves.hasContainerLines(customer)) {
        held.containers = containerFiguresText(moves.containersAt(customer, at), moves.settings().name);
    }
    if (moves.hasTicketLines(customer)) held.tickets = ticketsLeftText(moves.ticketsAt(customer, at).left);
    return held;
}

}  // namespace songhuo
