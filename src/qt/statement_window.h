// The window of a customer's statement (对账单) for a month: the customer
// and the month to look up, the statement as a table with its heading and
// its notes in red (the log and the ledger disagreeing, deliveries without
// a price), printed, saved as PDF and saved as CSV as every report window
// (report_window.h), and copied or saved as a picture for the customer's
// phone. With money where the customer has accounts.
#pragma once

#include <QString>

#include <optional>

#include "delivery/delivery_log.h"
#include "qt/report_window.h"
#include "statement/statement.h"

class QLineEdit;
class QPushButton;

namespace songhuo {

class StatementWindow : public ReportWindow {
public:
    explicit StatementWindow(Runtime& runtime, QWidget* parent = nullptr);

    // Fills the boxes and shows the statement they name.
    void lookUp(const QString& customer, const QString& yearMonth);
    const Statement& statement() const { return state_.statement(); }

private:
    const ReportWindowState& state() const override { return state_; }
    void refresh();
    // The row chosen in the table, once a statement is shown.
    std::optional<std::size_t> selectedRow() const;

    StatementWindowState state_;
    QLineEdit* customer_;
    QLineEdit* month_;
    QPushButton* deliveryNote_;
    QPushButton* copyPicture_;
    QPushButton* savePicture_;
};

}  // namespace songhuo
