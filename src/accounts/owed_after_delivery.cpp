#include <algorithm>
#include <optional>

#include "accounts/account_book.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/numbers.h"

namespace songhuo {

OwedLine owedAfterDelivery(Runtime& rt, StagedFiles& files, const Text& customer, const Text& bookedDate,
                           const Text& quantity, std::int64_t ticketsUsed) {
    const std::optional<Date> booked = parseDate(bookedDate);
    if (!booked) return {};
    // From what earlier operations read of the payment files, checked
    // against them first: the figure costs the files that changed since.
    AccountBook book(files, rt.runDirectory(), keptAccounts(rt));
    const std::optional<Fen> price = book.prices().priceOn(customer, *booked);
    if (!price) return {};
    const Fen after = book.owedAt(customer, std::max(dateOf(rt.now()), *booked)).owed;
    // The delivery is in the figure (its booked date is not after the
    // date asked about), priced as the ledger adds its quantity up, but for
    // the units its tickets paid for.
    return owedLine(after - (toInteger(quantity) - ticketsUsed) * *price, after);
}

OwedLine owedToday(Runtime& rt, const Text& customer) {
    StagedFiles files = rt.stageFiles();
    AccountBook book(files, rt.runDirectory(), keptAccounts(rt));
    if (!book.hasAccounts(customer)) return {};
    const Fen owed = book.owedAt(customer, dateOf(rt.now())).owed;
    return owedLine(owed, owed);
}

void showOwed(Runtime& rt, const Text& customer, const OwedLine& owed) {
    // A debt in red, as the label's form has it; a balance in the
    // customer's favour is no warning.
    rt.host().setTextColor(main_window::标签21, owed.inCredit ? kBlack : kRed);
    rt.setText(main_window::标签21, owed.text);
    rt.globals.mainShown.owedOf = customer;
}

}  // namespace songhuo
