/*
 * Works in three stages: the build functions gather one row a customer with running totals, the
 * view functions turn such a list into cells of text, and the CSV function writes a view out. Only
 * the first stage is handed the files; the later ones work from the list or view given them, so
 * one built list serves the view and the file name alike. Cells stay GBK until the view is put
 * together, which decodes them to UTF-8.
 */
#include "accounts/holdings_view.h"

#include <algorithm>

#include "accounts/kept_accounts.h"
#include "money/money.h"
#include "platform/csv.h"
#include "platform/numbers.h"

namespace songhuo {
namespace {

Text count(std::int64_t n) { return numberToText(n); }

// The title comes as UTF-8, columns and cells as GBK. Nothing here compares a row's length with
// the columns, so callers must pass as many cells as headings, in the same order.
ReportView viewOf(std::string_view title, Date date, std::vector<Text> columns, std::vector<std::vector<Text>> rows) {
    ReportView view;
    const std::string day = decodeGbk(dateText(date));
    view.windowTitle = std::string(title) + " - " + day;
    view.headingLines = {std::string(title), "日期：" + day};
    view.headingLine = view.headingLines[0] + "    " + view.headingLines[1];
    for (const Text& column : columns) {
        // Asked before the column is added: the list is empty only for the first, so the names
        // stand left and the figures after them right.
        view.rightAligned.push_back(!view.columns.empty());
        view.columns.push_back(decodeGbk(column));
    }
    for (const std::vector<Text>& row : rows) {
        std::vector<std::string>& cells = view.rows.emplace_back();
        for (const Text& cell : row) cells.push_back(decodeGbk(cell));
    }
    return view;
}

}  // namespace

// The update comes before the movements are read, so that the figures follow the files as they now
// stand.
ContainerList buildContainerList(StagedFiles& files, const Path& folder, KeptAccounts& kept, Date date) {
    kept.update(files, folder);
    const KeptMovements& moves = kept.movements();
    ContainerList list;
    list.date = date;
    list.containerName = moves.settings().name;
    for (Text& customer : moves.containerCustomers()) {
        const ContainerFigures f = moves.containersAt(customer, date);
        // A customer with no containers but a deposit still held stays in the list; both must be
        // zero to drop out.
        if (f.held == 0 && f.deposit == 0) continue;
        list.total.held += f.held;
        list.total.deposit += f.deposit;
        // Summed from the customers' own figures, not worked out from the two totals: 3 for one
        // customer and 0 for another give 3, whatever deposit the second has.
        list.total.beyondDeposit += f.beyondDeposit;
        list.rows.push_back({std::move(customer), f});
    }
    std::sort(list.rows.begin(), list.rows.end(), [](const HeldContainers& a, const HeldContainers& b) {
        return a.figures.held != b.figures.held ? a.figures.held > b.figures.held : a.customer < b.customer;
    });
    return list;
}

TicketList buildTicketList(StagedFiles& files, const Path& folder, KeptAccounts& kept, Date date) {
    kept.update(files, folder);
    const KeptMovements& moves = kept.movements();
    TicketList list;
    list.date = date;
    for (Text& customer : moves.ticketCustomers()) {
        const TicketFigures f = moves.ticketsAt(customer, date);
        // Dropped only when no figure differs from zero: a customer who bought 10 and used 10 has
        // 0 left but keeps a row.
        if (f == TicketFigures{}) continue;
        list.total.bought += f.bought;
        list.total.used += f.used;
        list.total.refunded += f.refunded;
        list.total.left += f.left;
        list.rows.push_back({std::move(customer), f});
    }
    std::sort(list.rows.begin(), list.rows.end(), [](const HeldTickets& a, const HeldTickets& b) {
        return a.figures.left != b.figures.left ? a.figures.left > b.figures.left : a.customer < b.customer;
    });
    return list;
}

ReportView containerListView(const ContainerList& list) {
    const Text& name = list.containerName;
    std::vector<std::vector<Text>> rows;
    auto row = [&](const Text& who, const ContainerFigures& f) {
        rows.push_back({who, count(f.held), yuanGroupedText(f.deposit), count(f.beyondDeposit)});
    };
    for (const HeldContainers& h : list.rows) row(h.customer, h.figures);
    // Added after the sorted customers, so the sum stays the last row whatever its size.
    row("合计"_gbk, list.total);
    return viewOf(decodeGbk(name + "账"_gbk), list.date,
                  {"客户"_gbk, "在外"_gbk + name + "数"_gbk, "押金"_gbk, "欠"_gbk + name}, std::move(rows));
}

ReportView ticketListView(const TicketList& list) {
    std::vector<std::vector<Text>> rows;
    auto row = [&](const Text& who, const TicketFigures& f) {
        rows.push_back({who, count(f.bought), count(f.used), count(f.refunded), count(f.left)});
    };
    for (const HeldTickets& h : list.rows) row(h.customer, h.figures);
    row("合计"_gbk, list.total);
    return viewOf("水票", list.date, {"客户"_gbk, "购买"_gbk, "已用"_gbk, "退票"_gbk, "水票余"_gbk}, std::move(rows));
}

std::string reportViewCsv(const ReportView& view) {
    auto line = [](const std::vector<std::string>& cells) {
        CsvRecord record;
        for (const std::string& cell : cells) record.push_back(csvTextField(cell));
        return csvLine(record) + "\r\n";
    };
    // The mark must be the very first bytes, ahead of the headings.
    std::string csv(kUtf8Bom);
    for (const std::string& heading : view.headingLines) csv += line({heading});
    csv += line(view.columns);
    for (const std::vector<std::string>& row : view.rows) csv += line(row);
    return csv;
}

std::string containerListFileName(const ContainerList& list, std::string_view suffix) {
    return decodeGbk(list.containerName) + "账-" + decodeGbk(dateText(list.date)) + "." + std::string(suffix);
}

std::string ticketListFileName(const TicketList& list, std::string_view suffix) {
    return "水票-" + decodeGbk(dateText(list.date)) + "." + std::string(suffix);
}

}  // namespace songhuo
