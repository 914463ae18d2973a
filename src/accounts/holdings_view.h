// The lists of what the customers hold beside their money, as the
// receivables window shows, prints and saves them (report_window_state.h):
// 桶账, every customer holding containers or a deposit at the end of a date,
// and 水票, every customer's tickets. The texts are made here once, GBK for
// the CSV and UTF-8 for the hosts, as the receivables' are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/kept_movements.h"
#include "money/calendar.h"
#include "platform/staged_files.h"
#include "statement/statement_view.h"

namespace songhuo {

class KeptAccounts;

struct HeldContainers {
    Text customer;
    ContainerFigures figures;
};
struct ContainerList {
    Date date;
    Text containerName;
    // Those holding the most first; equal ones by name.
    std::vector<HeldContainers> rows;
    ContainerFigures total;
};

struct HeldTickets {
    Text customer;
    TicketFigures figures;
};
struct TicketList {
    Date date;
    std::vector<HeldTickets> rows;  // the most left first; equal ones by name
    TicketFigures total;
};

// Every customer with containers or a deposit at the end of the date; every
// customer with a line of the tickets' log up to it.
ContainerList buildContainerList(StagedFiles& files, const Path& folder, KeptAccounts& kept, Date date);
TicketList buildTicketList(StagedFiles& files, const Path& folder, KeptAccounts& kept, Date date);

// 桶账: 客户, 在外桶数, 押金, 欠桶 (beyond what the deposit covers), then 合计.
// 水票: 客户, 购买 (sold, given free and held at the start), 已用, 退票,
// 水票余, then 合计. The heading: the title and 日期：2024年5月7日.
ReportView containerListView(const ContainerList& list);
ReportView ticketListView(const TicketList& list);
// The heading lines, one field each, then the table: UTF-8 with a
// byte-order mark, no cell a spreadsheet would run (csvTextField).
std::string reportViewCsv(const ReportView& view);
// 桶账-2024年5月7日.csv, 水票-2024年5月7日.csv.
std::string containerListFileName(const ContainerList& list, std::string_view suffix);
std::string ticketListFileName(const TicketList& list, std::string_view suffix);

}  // namespace songhuo
