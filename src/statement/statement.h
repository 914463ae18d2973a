// The statement (对账单) of one customer for one month: every delivery of
// the month from the delivery log, with its date, time and quantity, the
// daily sums, the month total and the running total from the ledger.
//
// The log and the ledger usually agree: the log's quantities for the month
// add up to the ledger's month total. Where they do not (months recorded
// before the log existed, files edited by hand), the ledger is the book the
// business has always kept, so its month total is what the statement
// prints, and it says so in one line. The figures shown must still add up
// to that total, so each day is then taken from where it can be trusted:
//   - a day whose last logged quantity is the ledger's day entry (the ledger
//     keeps the last quantity of each day) shows its logged deliveries;
//   - any other day that the ledger has shows the ledger's day entry;
//   - a day only the log knows is not in the books and is left out;
//   - whatever of the month total these days do not account for (earlier
//     deliveries of a day that the ledger keeps only in the month total,
//     hand edits) shows as one line of its own.
// Taking the log for whole days where it matches keeps every delivery it
// knows of in view, even in the month the log began; putting the rest in
// one visible line, instead of silently scaling or dropping figures, is what
// makes the listed figures add up to the printed total in every case.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

struct StatementDelivery {
    Text time;      // the clock when it was recorded; empty for a ledger day entry
    Text quantity;  // as typed (log) or as stored (ledger)
    std::int64_t amount = 0;
};

struct StatementDay {
    Text date;  // 2024年5月7日
    bool fromLedger = false;  // the ledger's day entry stands for the day
    std::vector<StatementDelivery> deliveries;
    std::int64_t sum = 0;
};

struct Statement {
    Text customer;
    Text yearMonth;
    std::vector<StatementDay> days;  // by day of the month
    // The part of the month total that no day above shows: nonzero only
    // where the log and the ledger disagree.
    std::int64_t unlisted = 0;
    std::int64_t monthTotal = 0;
    Text runningTotal;       // the ledger's, as stored
    Text discrepancyNote;    // one line; empty where the log and ledger agree
};

// Reads the month's delivery log and the customer's ledger.
Statement buildStatement(StagedFiles& files, const Path& folder, const Text& customer, const Text& yearMonth);

// The statement as a table of rows of four cells (日期, 时间, 数量, 日合计),
// GBK: the column heads, a row per delivery with the day's sum on the day's
// last row, the unlisted part, the month total and the running total. The
// window, the print-out and the CSV all show these same rows.
using StatementRow = std::vector<Text>;
StatementRow statementColumns();
std::vector<StatementRow> statementRows(const Statement& s);
// The lines above the table: title, customer, month, and the note if any.
std::vector<Text> statementHeading(const Statement& s);

// The statement as a CSV file (platform/csv.h): the heading lines, one
// field each, then the table. UTF-8 with a byte-order mark. A cell that a
// spreadsheet would run as a formula is written as text (csvTextField).
std::string statementCsv(const Statement& s);

// The day of the month that a date text names, from the text after the
// year-month: 7 for 2024年5月7日 in 2024年5月; 0 where it is no such day.
int dayOfMonth(const Text& date, const Text& yearMonth);

}  // namespace songhuo
