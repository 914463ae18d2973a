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

    // The open window, created where there is none, shown and in front.
    static ReceivablesWindow& show(Runtime& runtime);

    // Fills the date box and shows the receivables at that date.
    void lookUp(std::string_view dateUtf8);
    const Receivables& receivables() const { return state_.receivables(); }

private:
    explicit ReceivablesWindow(Runtime& runtime);
    ~ReceivablesWindow() override;
    const ReportWindowState& state() const override { return state_; }
    void createBoxes() override;
    void layOutBoxes(int y, int row, int width) override;
    void refresh() override;

    ReceivablesWindowState state_;
};

}  // namespace songhuo
