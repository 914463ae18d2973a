// Which delivery a row of the statement's table shows, for the statement
// window's 送货单…: the rows are statementRows(s), as the window lists them.
#pragma once

#include <cstddef>
#include <optional>

#include "delivery/delivery_log.h"
#include "statement/statement.h"

namespace songhuo {

// The delivery of the row, as its log line names it; nothing for a row that
// is no logged delivery (a ledger day entry, a total, any other line). A
// delivery's row is found by its cells, not by its place: the first row
// after the rows of the deliveries before it that shows its time recorded
// and its quantity; so the statement may gain rows of other kinds anywhere.
std::optional<LoggedDelivery> deliveryOfRow(const Statement& s, std::size_t row);

}  // namespace songhuo
