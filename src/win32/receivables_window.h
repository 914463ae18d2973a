// The receivables window (应收款): the date box and 查看 over the report
// window's heading, notes, list and buttons (report_window.h): what every
// customer owes at the end of the date, largest first, with the total.
#pragma once

#include <string_view>

#include "accounts/account_book.h"
#include "win32/report_window.h"

namespace songhuo {

class ReceivablesWindow : public ReportWindow, public OneOpen<ReceivablesWindow> {
public:
    static constexpr int kDate = kFirstBox;
    // What the window lists: the receivables, 桶账 or 水票.
    static constexpr int kListReceivables = kThirdOwnAction + 1, kListContainers = kThirdOwnAction + 2,
                         kListTickets = kThirdOwnAction + 3;

    // The open window, created where there is none, shown and in front.
    static ReceivablesWindow& show(Runtime& runtime);

    // Fills the date box and shows the list at that date (the receivables,
    // 桶账 or 水票), which later look-ups keep.
    void lookUp(std::string_view dateUtf8, ReportList list = ReportList::Receivables);
    const Receivables& receivables() const { return state_.receivables(); }

private:
    explicit ReceivablesWindow(Runtime& runtime);
    ~ReceivablesWindow() override;
    const ReportWindowState& state() const override { return state_; }
    void createBoxes() override;
    void layOutBoxes(int y, int row, int width) override;
    void refresh() override;
    bool command(int id) override;

    ReceivablesWindowState state_;
};

}  // namespace songhuo
