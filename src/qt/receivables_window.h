// The receivables window (应收款): a date to look up (today's when it
// opens), and what every customer owes at the end of it, largest first,
// with the total; printed, saved as PDF and saved as CSV as every report
// window (report_window.h).
#pragma once

#include <QString>

#include "accounts/account_book.h"
#include "qt/report_window.h"

class QLineEdit;

namespace songhuo {

class ReceivablesWindow : public ReportWindow {
public:
    explicit ReceivablesWindow(Runtime& runtime, QWidget* parent = nullptr);

    // Fills the date box and shows the list at that date (the receivables,
    // 桶账 or 水票), which later look-ups keep.
    void lookUp(const QString& date, ReportList list = ReportList::Receivables);
    const Receivables& receivables() const { return state_.receivables(); }

private:
    const ReportWindowState& state() const override { return state_; }
    void refresh();

    ReceivablesWindowState state_;
    QLineEdit* date_;
};

}  // namespace songhuo
