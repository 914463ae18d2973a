// What is booked of containers and tickets, and what is refused, below the
// windows: the delivery's lines beside its goods, a return or a deposit, a
// sale or a refund of tickets. Each stages its lines into the operation's
// session, to reach the disk with the rest of it or not at all; the
// figures they are checked against are those kept (kept_movements.h), as
// update() brought them up to the files under the operation's lock.
#pragma once

#include <cstdint>
#include <optional>

#include "containers/kept_movements.h"
#include "containers/movement_logs.h"
#include "platform/staged_files.h"

namespace songhuo {

// The lines a delivery of the quantity books beside its goods: for a
// customer whose deliveries go out in containers, the containers sent (the
// quantity) and the empties taken back (returned, which the operator left
// at the quantity for a swap); and where the customer holds tickets, one
// used per unit delivered, as many as it holds. A quantity below zero (goods
// taken back, a delivery corrected) uses no ticket.
struct DeliveryMoves {
    std::optional<ContainerMove> containers;
    std::optional<TicketMove> tickets;
};
DeliveryMoves deliveryMoves(const KeptMovements& kept, const Text& customer, const Text& date, const Text& time,
                            std::int64_t quantity, std::int64_t returned);

// Why the line cannot be booked, in words for the operator; nothing where
// it can: more containers back than the customer holds (its count named),
// a deposit refunded beyond the one held, tickets given back or used beyond
// those left. The figures are the customer's at the line's date and after
// all of its lines, whichever is less.
std::optional<Text> containerMoveRefusal(const KeptMovements& kept, const ContainerMove& move);
std::optional<Text> ticketMoveRefusal(const KeptMovements& kept, const TicketMove& move);

// Stages the lines; a ticket sale or refund whose way is a payment way also
// stages its payment (money/payment_log.h): the sale's price received, or a
// refund's money paid out as a payment with a minus sign, so that what the
// customer owes stays right.
// looked: the figures the moves were worked out from, checked in this hold
// of the lock: a month file they found as kept takes its line in place,
// unread (KeptMovements::appendableSize).
std::optional<FileError> stageDeliveryMoves(StagedFiles& files, const Path& folder, const DeliveryMoves& moves,
                                            const KeptMovements* looked = nullptr);
std::optional<FileError> stageTicketBooking(StagedFiles& files, const Path& folder, const TicketMove& move);

// The figures as a line of a window says them, the container's name as set:
// "在外 3 桶，押金 90.00" (with "，欠桶 1" where the deposit covers fewer),
// "水票余 17 张".
Text containerFiguresText(const ContainerFigures& f, const Text& containerName);
Text ticketsLeftText(std::int64_t left);

}  // namespace songhuo
