/*
 * Works out the lines a delivery books, checks container and ticket lines against the customer's
 * balances, and stages them for the operation's commit. The balances come from KeptMovements,
 * which has to be brought up to date first. Staging checks no balance, so containerMoveRefusal or
 * ticketMoveRefusal has to be asked before it.
 */
#include "containers/bookings.h"

#include <algorithm>

#include "money/payment_log.h"

namespace songhuo {
namespace {

Text count(std::int64_t n) { return Text(std::to_string(n)); }

// The latest of all dates: after every line.
Date afterAll() { return Date{9999, 12, 31}; }

}  // namespace

DeliveryMoves deliveryMoves(const KeptMovements& kept, const Text& customer, const Text& date, const Text& time,
                            std::int64_t quantity, std::int64_t returned) {
    DeliveryMoves moves;
    // Without this setting no container line is made, whatever returned says.
    if (kept.settings().usedBy(customer)) {
        moves.containers = ContainerMove{date, time, customer, ContainerItem::Delivery, quantity, returned, 0, {}};
    }
    const std::optional<Date> on = parseDate(date);
    if (on && quantity > 0) {
        // Of 10 tickets held on a back-dated delivery's day, later lines may have used 8: only the
        // 2 left after all lines can go, or the balance would end below zero.
        const std::int64_t left =
            std::min(kept.ticketsAt(customer, *on).left, kept.ticketsAt(customer, afterAll()).left);
        // With 3 tickets left, a delivery of 5 uses 3 and the other 2 units go without; a balance
        // of zero or less makes no ticket line.
        const std::int64_t used = std::min(left, quantity);
        if (used > 0) moves.tickets = TicketMove{date, time, customer, TicketItem::Use, used, 0, 0, {}, {}};
    }
    return moves;
}

std::optional<Text> containerMoveRefusal(const KeptMovements& kept, const ContainerMove& m) {
    const std::optional<Date> on = parseDate(m.date);
    if (!on) return std::nullopt;
    const ContainerFigures then = kept.containersAt(m.customer, *on), now = kept.containersAt(m.customer, afterAll());
    const std::int64_t held = std::min(then.held, now.held);
    const Text& name = kept.settings().name;
    // Only a line that lowers the count can be refused, so an even swap passes even where the
    // count is below zero already. With 2 held, 1 out and 4 back, 2 + 1 - 4 = -1 is refused, and
    // the message names 2 + 1 = 3 as the most to take back.
    if (m.out - m.back < 0 && held + m.out - m.back < 0) {
        return m.customer + "现有 "_gbk + count(std::max<std::int64_t>(held, 0)) + " "_gbk + name + "，收回不能多于 "_gbk +
               count(std::max<std::int64_t>(held + m.out, 0)) + " "_gbk + name + "。"_gbk;
    }
    const Fen deposit = std::min(then.deposit, now.deposit);
    if (m.deposit < 0 && deposit + m.deposit < 0) {
        return m.customer + "的押金只有 "_gbk + yuanText(std::max<Fen>(deposit, 0)) + "，不能退 "_gbk +
               yuanText(-m.deposit) + "。"_gbk;
    }
    return std::nullopt;
}

std::optional<Text> ticketMoveRefusal(const KeptMovements& kept, const TicketMove& m) {
    const std::optional<Date> on = parseDate(m.date);
    // Sales and opening lines take no tickets away, so they are let through, as is a line whose
    // date does not parse.
    if (!on || (m.item != TicketItem::Refund && m.item != TicketItem::Use) || m.count <= 0) return std::nullopt;
    const std::int64_t left = std::min(kept.ticketsAt(m.customer, *on).left, kept.ticketsAt(m.customer, afterAll()).left);
    if (m.count <= left) return std::nullopt;
    return m.customer + "只有 "_gbk + count(std::max<std::int64_t>(left, 0)) + " 张水票，不能退 "_gbk + count(m.count) +
           " 张。"_gbk;
}

std::optional<FileError> stageDeliveryMoves(StagedFiles& files, const Path& folder, const DeliveryMoves& moves,
                                            const KeptMovements* looked) {
    // An empty size means the month file cannot be taken as it was last looked at.
    auto sizeLooked = [&](const Path& log) {
        return looked ? looked->appendableSize(files, log) : std::nullopt;
    };
    if (moves.containers) {
        const Path log = logPathOf(folder, *moves.containers);
        if (auto problem = stageContainerMove(files, folder, *moves.containers, sizeLooked(log))) return problem;
    }
    if (moves.tickets) {
        const Path log = logPathOf(folder, *moves.tickets);
        if (auto problem = stageTicketMove(files, folder, *moves.tickets, sizeLooked(log))) return problem;
    }
    return std::nullopt;
}

std::optional<FileError> stageTicketBooking(StagedFiles& files, const Path& folder, const TicketMove& m) {
    if (auto problem = stageTicketMove(files, folder, m)) return problem;
    // A sale on account stages no payment, nor does a zero amount or an empty way. A sale for
    // 150.00 is staged as +150.00, a refund of it as -150.00.
    const bool paid = (m.item == TicketItem::Sale || m.item == TicketItem::Refund) && m.amount != 0 &&
                      !m.way.empty() && m.way != onAccountWay();
    if (!paid) return std::nullopt;
    const Text remark = m.item == TicketItem::Sale ? "水票"_gbk : "退水票"_gbk;
    const PaymentEntry payment{m.date, m.time, m.customer, m.item == TicketItem::Sale ? m.amount : -m.amount, m.way,
                               m.remark.empty() ? remark : remark + "："_gbk + m.remark};
    return stagePaymentEntry(files, folder, payment);
}

Text containerFiguresText(const ContainerFigures& f, const Text& name) {
    Text text = "在外 "_gbk + count(f.held) + " "_gbk + name + "，押金 "_gbk + yuanText(f.deposit);
    if (f.beyondDeposit > 0) text += "，欠"_gbk + name + " "_gbk + count(f.beyondDeposit);
    return text;
}

Text ticketsLeftText(std::int64_t left) { return "水票余 "_gbk + count(left) + " 张"_gbk; }

}  // namespace songhuo
