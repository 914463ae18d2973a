/*
 * Spreads unpaid debt over four age bands: payments and negative amounts settle the oldest debts
 * first, and each remainder counts by its age in days.
 */
#include "money/aging.h"

#include <algorithm>

namespace songhuo {

// Upper bounds are inclusive: 30 days give band 0, 31 give band 1; negative days, a date still
// ahead, give 0.
int ageBand(long days) {
    if (days <= 30) return 0;
    if (days <= 60) return 1;
    if (days <= 90) return 2;
    return 3;
}

AgeBands ageOwed(std::vector<DatedAmount> amounts, Fen paid, std::optional<Date> lastCorrection, Date at) {
    // Negative amounts join the payments: what lowers the debt settles the
    // oldest of it.
    for (const DatedAmount& a : amounts) {
        if (a.amount < 0) paid -= a.amount;
    }
    std::erase_if(amounts, [](const DatedAmount& a) { return a.amount <= 0; });
    if (paid < 0) {
        // A payment total below zero is itself debt, dated at the last correction or else at the
        // reckoning day.
        amounts.push_back({lastCorrection.value_or(at), -paid});
        paid = 0;
    }
    std::stable_sort(amounts.begin(), amounts.end(),
                     [](const DatedAmount& a, const DatedAmount& b) { return a.date < b.date; });
    AgeBands bands{};
    const long today = dayNumber(at);
    for (const DatedAmount& a : amounts) {
        // With 50 paid against 30, then 40, the second keeps 20 owing.
        const Fen settled = std::min(paid, a.amount);
        paid -= settled;
        if (a.amount > settled) bands[ageBand(today - dayNumber(a.date))] += a.amount - settled;
    }
    return bands;
}

}  // namespace songhuo
