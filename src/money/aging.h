// What a customer owes, by age: how old each part of it is at a date,
// counted from the date of the amount it comes from (a delivery's booked
// date, an opening balance's date), in four bands: 0 to 30 days, 31 to 60,
// 61 to 90, and more than 90.
//
// Payments settle the oldest amounts first: a payment line does not say
// which delivery it was for, and oldest first is how a customer's account
// is commonly reckoned. It follows that what stays owed is always the
// youngest amounts, whatever the dates of the payments, so only their sum
// is needed:
//   - a correction (a payment with a minus sign) takes back part of a
//     payment: the amounts that payment settled are owed again, the most
//     recently settled first, which is just the paid sum made smaller;
//   - a negative amount (goods taken back, an opening balance corrected)
//     lowers what is owed as a payment does, so it settles the oldest
//     amounts first too;
//   - where corrections take back more than was ever paid, the excess is
//     no delivery's: it is owed from the date of the last correction.
// Where the customer is in credit, nothing is owed at any age.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "money/calendar.h"
#include "money/money.h"

namespace songhuo {

struct DatedAmount {
    Date date;
    Fen amount = 0;
};

inline constexpr int kAgeBands = 4;  // 30天内, 31–60天, 61–90天, 90天以上
using AgeBands = std::array<Fen, kAgeBands>;

// The band of an amount this many days old; 0 for 0..30 days (and for an
// amount dated after the day asked about).
int ageBand(long days);

// The owed amounts by band at the date: the amounts (dated up to it), less
// paid (payments less corrections up to it), the oldest settled first as
// above. The bands add up to the amounts less paid where that is above
// zero; all are zero otherwise.
AgeBands ageOwed(std::vector<DatedAmount> amounts, Fen paid, std::optional<Date> lastCorrection, Date at);

}  // namespace songhuo
