#include <algorithm>
#include <optional>

#include "accounts/account_book.h"
#include "accounts/kept_accounts.h"
#include "accounts/operations.h"
#include "forms/runtime.h"

namespace songhuo {

Text owedAfterDelivery(Runtime& rt, StagedFiles& files, const Text& customer, const Text& bookedDate) {
    const std::optional<Date> booked = parseDate(bookedDate);
    if (!booked) return {};
    // From what earlier operations read of the payment files, checked
    // against them first: the figure costs the files that changed since.
    AccountBook book(files, rt.runDirectory(), keptAccounts(rt));
    if (!book.prices().priceOn(customer, *booked)) return {};
    return "应收："_gbk + yuanText(book.owedAt(customer, std::max(dateOf(rt.now()), *booked)).owed);
}

}  // namespace songhuo
