// What the report windows hold and do, written once for every host: the
// look-up of their boxes, the report they then show, what 打印…, 保存为PDF…
// and 保存为CSV… take and offer, and the statement's 送货单… for the row
// chosen. A host makes the controls, reads its boxes into these, draws what
// they hold and hands their clicks on; a box at fault gets its "错误"
// message here, and the report shown before stays as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_book.h"
#include "forms/host.h"
#include "platform/page_layout.h"
#include "statement/month_chart_view.h"
#include "statement/statement.h"
#include "statement/statement_view.h"

namespace songhuo {

class Runtime;

// A report as the report window takes it: the table, the CSV its 保存为CSV…
// writes, and the name its save dialogs offer, without a suffix.
struct ShownReport {
    ReportView view;
    std::string csv;
    std::string fileStem;
    // The report on paper, as 打印… prints it and 保存为PDF… saves it
    // (accounts/report_pages.h), under the business's name and telephone.
    std::vector<PageLayout> pages;
};

// What every report window holds between the operator's clicks.
class ReportWindowState {
public:
    // A report has been looked up: until then the window shows an empty
    // table, and 打印…, 保存为PDF… and 保存为CSV… are disabled and do nothing.
    bool shown() const { return shown_; }
    const ShownReport& report() const { return report_; }
    // The file name a save dialog offers, "对账单-东街饭店-2024年5月.csv".
    std::string offeredName(std::string_view suffix) const;
    // 复制为图片 and 保存为图片…, enabled once a report is shown: its pages,
    // as 打印… prints them, one picture for the customer's phone (the host's
    // copyPicture and savePicture); saved through the system's save dialog,
    // offering "对账单-东街饭店-2024年5月.png".
    bool pictureAllowed() const { return shown(); }
    void copyPicture(Runtime& rt) const;
    void savePicture(Runtime& rt) const;

protected:
    void show(ShownReport report);

private:
    ShownReport report_;
    bool shown_ = false;
};

// The statement window: the customer's and the month's boxes, and 送货单…
class StatementWindowState : public ReportWindowState {
public:
    // 查看, or Enter in a box: the boxes checked as the main window's are.
    // True where a statement was looked up and is now report().
    bool lookUp(Runtime& rt, std::string_view customerUtf8, std::string_view yearMonthUtf8);
    const Statement& statement() const { return statement_; }
    // 送货单… is enabled on a row that is a delivery of the delivery log.
    bool deliveryNoteAllowed(std::optional<std::size_t> row) const;
    // 送货单… with the row chosen: the delivery note of that delivery, or
    // what the operator is told where the row is none.
    void deliveryNote(Runtime& rt, std::optional<std::size_t> row) const;

private:
    Statement statement_;
};

// The receivables window: the date box, today's date when it opens. It
// lists what every customer owes, or where chosen, the containers they hold
// (桶账) or their tickets (水票, accounts/holdings_view.h).
class ReceivablesWindowState : public ReportWindowState {
public:
    // What the next look-ups list.
    void choose(ReportList list) { list_ = list; }
    // False where the date is none: the host puts the focus back in it.
    bool lookUp(Runtime& rt, std::string_view dateUtf8);
    const Receivables& receivables() const { return receivables_; }

private:
    Receivables receivables_;
    ReportList list_ = ReportList::Receivables;
};

// The chart window's boxes: the customer may be left empty.
std::optional<MonthChartView> lookUpMonthChart(Runtime& rt, std::string_view customerUtf8,
                                               std::string_view yearMonthUtf8);

}  // namespace songhuo
