// A report's window: a row of boxes to look the report up by (each report
// its own), the heading, the notes in red, the report as a table, and 打印…
// (the print dialog), 保存为PDF… and 保存为CSV…. What it shows, prints and
// saves are the same rows (statement/statement_view.h's ReportView). The
// statement (对账单) and the receivables (应收款) are both such windows.
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "accounts/report_window_state.h"

class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace songhuo {

class Runtime;

class ReportWindow : public QWidget {
public:
    ~ReportWindow() override;

    // The report as printed, on any printer (a PDF printer in tests).
    void printOn(QPrinter& printer) const;
    // Whole files or nothing: each is written beside its target and renamed
    // over it. False, with the reason told the operator, where it failed.
    bool savePdf(const QString& path);
    bool saveCsv(const QString& path);

    // The report's pages as printed and saved (accounts/report_pages.h).
    const std::vector<PageLayout>& pages() const { return state().report().pages; }

    // The printer that the print button hands to the print dialog.
    QPrinter& printer() { return *printer_; }

protected:
    // printDialogTitle and saveDialogTitle name the report in the dialogs.
    ReportWindow(Runtime& runtime, std::string_view printDialogTitle, std::string_view saveDialogTitle,
                 QWidget* parent);
    // The row at the top, for the report's own boxes and its look-up button.
    QHBoxLayout* boxes() const { return boxes_; }
    // A button of the report's own, left of 打印… in the bottom row.
    void addAction(QPushButton* button);
    QTableWidget* table() const { return table_; }
    // What the window holds (accounts/report_window_state.h), each report its own.
    virtual const ReportWindowState& state() const = 0;
    // Shows the report the state now holds.
    void showReport();

    void resizeEvent(QResizeEvent* event) override;

    Runtime& runtime_;

private:
    void fitColumns();
    void print();
    void askAndSave(const QString& filter, const QString& suffix, bool (ReportWindow::*save)(const QString&));
    bool saveFile(const QString& path, const QByteArray& bytes);

    const ReportView& view() const { return state().report().view; }

    std::string printDialogTitle_, saveDialogTitle_;
    QHBoxLayout* boxes_;
    QHBoxLayout* actions_;
    QLabel* heading_;
    QLabel* note_;
    QTableWidget* table_;
    QPushButton* print_;
    QPushButton* pdf_;
    QPushButton* csv_button_;
    QPrinter* printer_;
};

}  // namespace songhuo
