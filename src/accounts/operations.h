// The accounts as the operator reaches them: the buttons of MainWindow's
// group 账款.
#pragma once

#include <cstdint>
#include <optional>

#include "accounts/account_book.h"
#include "delivery/delivery_input.h"
#include "delivery/delivery_log.h"
#include "platform/staged_files.h"
#include "platform/text.h"
#include "statement/statement.h"

namespace songhuo {

class Runtime;

// What the customer owes after a delivery of the quantity booked on the
// date (2024年5月7日), for the label beside the totals: "应收：52.50", a
// balance in its favour "预存余额：65.00", or where this delivery used such
// a balance up "预存已用完，欠：12.50" (owedLine), at the later of today and
// that date; empty where the customer has no price on that date.
// Read in the delivery's own session, once it is saved, under its lock.
// ticketsUsed: the units of it that tickets paid for, which are not priced.
OwedLine owedAfterDelivery(Runtime& rt, StagedFiles& files, const Text& customer, const Text& bookedDate,
                           const Text& quantity, std::int64_t ticketsUsed = 0);

// What a delivery books beside its goods (containers/bookings.h), in its
// session before its commit (recordDelivery's alongside): returned is the
// empties taken back. A return of more containers than the customer holds
// is refused, naming the box 收回 and the count held. ticketsUsed: how many
// of its units tickets paid for.
std::optional<FileError> bookDeliveryMoves(Runtime& rt, StagedFiles& files, const LoggedDelivery& line,
                                           std::int64_t returned, std::optional<InputRejection>& refused,
                                           std::int64_t& ticketsUsed);
// The containers and tickets the customer holds after a delivery booked on
// the date, for the lines beside the totals: "在外 3 桶，押金 90.00" and
// "水票余 17 张"; each empty for a customer without them.
struct HeldAfterDelivery {
    Text containers, tickets;
};
HeldAfterDelivery movementsAfterDelivery(Runtime& rt, StagedFiles& files, const Text& customer,
                                         const Text& bookedDate);

// What the customer owes today, for the same label after 查询 shows the
// customer's ledger: "应收：52.50" or "预存余额：65.00"; empty where the
// customer has no accounts (no price, payment or opening balance).
OwedLine owedToday(Runtime& rt, const Text& customer);
// The main window's label beside the totals with what the customer owes,
// red for a debt; the empty line (and no customer) clears it.
void showOwed(Runtime& rt, const Text& customer, const OwedLine& owed);

// The statement window's figures: the customer's month, with its money
// where the customer has accounts; in one read of the folder under its lock.
Statement loadStatement(Runtime& rt, const Text& customer, const Text& yearMonth);

// 收款…: the window that records a payment or an opening balance.
void openPaymentWindow(Runtime& rt);
// 单价…: the window that sets a customer's price from a date, the default
// price, and the business's name and telephone.
void openPriceWindow(Runtime& rt);
// 回桶/押金…: empties back without a delivery, deposits received and
// refunded, the opening count, and the containers' settings.
void openContainerWindow(Runtime& rt);
// 水票…: prepaid tickets sold, given back, or held before.
void openTicketWindow(Runtime& rt);
// 应收款: the receivables window, at today's date.
void openReceivables(Runtime& rt);
// 送货单…: the delivery note of the delivery just recorded, in a preview
// from which it is printed or saved as PDF.
void printDeliveryNote(Runtime& rt);

}  // namespace songhuo
