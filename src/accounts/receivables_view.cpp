/*
 * Turns the receivables figures into a table for the report window and into CSV text. Both are put
 * together from the same heading, column and row functions, which work in GBK, and are converted
 * to UTF-8 only at the end, so window and CSV show the same cells. Cells belong to their columns
 * by position alone: a column added, moved or dropped needs the same change in the rows, the total
 * and the alignment. A typed date is parsed here too, and the figures for a date are loaded in one
 * session of the files.
 */
#include "accounts/receivables_view.h"

#include <algorithm>

#include "accounts/kept_accounts.h"
#include "forms/runtime.h"
#include "platform/csv.h"
#include "platform/numbers.h"

namespace songhuo {

std::vector<Text> receivablesColumns(const Receivables& r) {
    std::vector<Text> columns{"客户"_gbk,     "应收金额"_gbk,   "30天内"_gbk,     "31–60天"_gbk, "61–90天"_gbk,
                              "90天以上"_gbk, "预存余额"_gbk,   "最后收款日"_gbk, "距今天数"_gbk, "未计价送货"_gbk};
    // The optional columns come last, in the order addHeld fills them, so the positions of the
    // first ten never move.
    if (r.containers) columns.insert(columns.end(), {"在外桶数"_gbk, "押金"_gbk});
    if (r.ticketsLeft) columns.push_back("水票余"_gbk);
    return columns;
}

namespace {

// Nothing for a count of 0, in the total's row as well, unlike the money there.
Text unpricedCount(int n) { return n == 0 ? Text{} : numberToText(std::int64_t{n}) + "笔"_gbk; }
// An age or a balance of nothing is left empty, so that what is owed and
// for how long stands out; the row of the total shows every figure.
Text amountOrEmpty(Fen fen) { return fen == 0 ? Text{} : yuanGroupedText(fen); }

Text countText(std::int64_t n) { return numberToText(n); }

// The containers' and the tickets' cells, where the table has their
// columns: empty for a row without them, every figure in the total's.
void addHeld(std::vector<Text>& cells, const Receivables& r, const std::optional<ContainerFigures>& containers,
             const std::optional<std::int64_t>& tickets, bool total) {
    if (r.containers) {
        // A row without figures still gets its empty cells, or the tickets' cell would slide under
        // the containers' columns. A count of 0 held is written as 0, while a deposit of 0 is left
        // empty except in the total.
        cells.push_back(containers ? countText(containers->held) : Text{});
        cells.push_back(containers ? (total ? yuanGroupedText(containers->deposit) : amountOrEmpty(containers->deposit))
                                   : Text{});
    }
    if (r.ticketsLeft) cells.push_back(tickets ? countText(*tickets) : Text{});
}

}  // namespace

std::vector<std::vector<Text>> receivablesRows(const Receivables& r) {
    std::vector<std::vector<Text>> rows;
    rows.reserve(r.rows.size() + 1);
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const Receivable& row = r.rows[i];
        std::vector<Text>& cells = rows.emplace_back();
        cells.push_back(row.customer);
        // One signed balance feeds two columns: -6500 fen gives 0 here and 65.00 under 预存余额, and
        // 5250 fen gives 52.50 here and an empty cell there.
        cells.push_back(yuanGroupedText(std::max<Fen>(row.owed, 0)));
        for (const Fen age : row.byAge) cells.push_back(amountOrEmpty(age));
        cells.push_back(amountOrEmpty(std::max<Fen>(-row.owed, 0)));
        cells.push_back(row.lastPayment ? dateText(*row.lastPayment) : Text{});
        cells.push_back(row.daysSincePayment ? numberToText(std::int64_t{*row.daysSincePayment}) : Text{});
        cells.push_back(unpricedCount(row.unpriced));
        // held runs parallel to rows by index; a row beyond its end counts as holding nothing.
        const HeldBeside held = i < r.held.size() ? r.held[i] : HeldBeside{};
        addHeld(cells, r, held.containers, held.ticketsLeft, false);
    }
    std::vector<Text>& total = rows.emplace_back();
    total.push_back("合计"_gbk);
    total.push_back(yuanGroupedText(r.total));
    for (const Fen age : r.byAge) total.push_back(yuanGroupedText(age));
    total.push_back(yuanGroupedText(r.credit));
    // The last payment's date and the days since have no total, but their cells must be there to
    // keep the count in its column.
    total.insert(total.end(), {Text{}, Text{}, unpricedCount(r.unpriced)});
    addHeld(total, r, r.containers, r.ticketsLeft, true);
    return rows;
}

std::vector<Text> receivablesHeading(const Receivables& r) {
    std::vector<Text> lines{"应收款"_gbk, "日期："_gbk + dateText(r.date)};
    if (r.unpriced != 0) lines.push_back("有"_gbk + numberToText(std::int64_t{r.unpriced}) + "笔送货未定价，未计入应收金额。"_gbk);
    return lines;
}

ReportView receivablesView(const Receivables& r) {
    ReportView view;
    view.windowTitle = std::string(receivables_captions::kWindowTitle) + " - " + decodeGbk(dateText(r.date));
    for (const Text& line : receivablesHeading(r)) view.headingLines.push_back(decodeGbk(line));
    view.headingLine = view.headingLines[0] + "    " + view.headingLines[1];
    // The third heading line exists only where some delivery has no price, so its presence decides
    // whether there is a note.
    if (view.headingLines.size() > 2) {
        view.note = view.headingLines[2];
        view.noteLines = 1;
    }
    for (const Text& column : receivablesColumns(r)) {
        // Everything but the name and the date of the last payment.
        view.rightAligned.push_back(view.columns.size() != 0 && view.columns.size() != 7);
        // Added after the alignment above, which takes the size of columns as the index of this
        // one.
        view.columns.push_back(decodeGbk(column));
    }
    for (const std::vector<Text>& row : receivablesRows(r)) {
        std::vector<std::string>& cells = view.rows.emplace_back();
        for (const Text& cell : row) cells.push_back(decodeGbk(cell));
    }
    return view;
}

std::string receivablesCsv(const Receivables& r) {
    auto utf8 = [](const std::vector<Text>& cells) {
        CsvRecord record;
        for (const Text& cell : cells) record.push_back(csvTextField(decodeGbk(cell)));
        return csvLine(record) + "\r\n";
    };
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8.
    std::string csv(kUtf8Bom);
    for (const Text& line : receivablesHeading(r)) csv += utf8({line});
    csv += utf8(receivablesColumns(r));
    for (const std::vector<Text>& row : receivablesRows(r)) csv += utf8(row);
    return csv;
}

std::string receivablesFileName(const Receivables& r, std::string_view suffix) {
    return "应收款-" + decodeGbk(dateText(r.date)) + "." + std::string(suffix);
}

// Gives the date, or the message to show in GBK. Only plain spaces are trimmed from the ends.
std::variant<Date, Text> receivablesDate(std::string_view dateUtf8) {
    std::string_view trimmed = dateUtf8;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    if (trimmed.empty()) return "请先填写日期。"_gbk;
    // Text that GBK cannot hold gets the same message as a malformed date.
    const std::optional<Text> text = encodeGbk(trimmed);
    const std::optional<Date> date = text ? parseDate(*text) : std::nullopt;
    if (!date) return "日期应写成“2024年5月7日”的样子，并且是日历上有的一天。"_gbk;
    return *date;
}

Receivables loadReceivables(Runtime& rt, Date date) {
    StagedFiles files = rt.stageFiles();
    return buildReceivables(files, rt.runDirectory(), keptAccounts(rt), date);
}

}  // namespace songhuo
