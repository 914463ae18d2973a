// The window of a customer's statement (对账单) for a month: the customer
// and the month to look up, the statement as a table with its heading and,
// where the log and the ledger disagree, the note in red; and from there the
// statement printed (the print dialog), saved as PDF and saved as CSV. What
// it shows, prints and saves are the same rows (statement/statement.h).
#pragma once

#include <QString>
#include <QWidget>

#include "delivery/delivery_log.h"
#include "statement/statement.h"
#include "statement/statement_view.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTextDocument;

namespace songhuo {

class Runtime;

class StatementWindow : public QWidget {
public:
    explicit StatementWindow(Runtime& runtime, QWidget* parent = nullptr);
    ~StatementWindow() override;

    // Fills the boxes and shows the statement they name.
    void lookUp(const QString& customer, const QString& yearMonth);
    const Statement& statement() const { return statement_; }

    // The statement as printed, on any printer (a PDF printer in tests).
    void printOn(QPrinter& printer) const;
    // Whole files or nothing: each is written beside its target and renamed
    // over it. False, with the reason told the operator, where it failed.
    bool savePdf(const QString& path);
    bool saveCsv(const QString& path);

    // The printer that the print button hands to the print dialog.
    QPrinter& printer() { return *printer_; }

private:
    void refresh();
    void print();
    void askAndSave(const QString& filter, const QString& suffix, bool (StatementWindow::*save)(const QString&));
    bool saveFile(const QString& path, const QByteArray& bytes);
    void showDocument(QTextDocument& document) const;
    void tellSaveFailed(const QString& path, SaveFailure why);

    Runtime& runtime_;
    Statement statement_;
    bool shown_ = false;  // a statement has been looked up
    QLineEdit* customer_;
    QLineEdit* month_;
    QLabel* heading_;
    QLabel* note_;
    QTableWidget* table_;
    QPushButton* print_;
    QPushButton* pdf_;
    QPushButton* csv_;
    QPrinter* printer_;

    // 送货单…: the delivery note of the delivery in the selected row
    // (statement/statement_delivery.h); disabled on any other row.
    void deliveryNoteOfSelectedRow();
    std::optional<LoggedDelivery> selectedDelivery() const;
    QPushButton* deliveryNote_;
};

}  // namespace songhuo
