#include "statement/statement_delivery.h"

#include <algorithm>

namespace songhuo {

std::optional<LoggedDelivery> deliveryOfRow(const Statement& s, std::size_t row) {
    const std::vector<StatementRow> rows = statementRows(s);
    if (row >= rows.size()) return std::nullopt;
    auto shows = [](const StatementRow& cells, const Text& text) {
        return std::find(cells.begin(), cells.end(), text) != cells.end();
    };
    std::size_t next = 0;  // the first row not yet taken by a delivery
    for (const StatementDay& day : s.days) {
        if (day.fromLedger) continue;  // no log line: no time, nothing to name it by
        for (const StatementDelivery& d : day.deliveries) {
            std::size_t r = next;
            while (r < rows.size() && !(shows(rows[r], d.time) && shows(rows[r], d.quantity))) {
                ++r;
            }
            if (r == rows.size()) return std::nullopt;
            if (r == row) return LoggedDelivery{day.date, d.time, s.customer, d.quantity};
            if (r > row) return std::nullopt;
            next = r + 1;
        }
    }
    return std::nullopt;
}

}  // namespace songhuo
