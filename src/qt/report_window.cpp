/*
 * Builds the frame that the report windows share and turns the report held by a derived window's
 * state into a table, printed pages, a PDF or a CSV file. A derived window adds its own boxes,
 * looks a report up into its state and then calls showReport(), which fills the table and enables
 * the output buttons. Printing and saving read the state again and not the table, so screen and
 * files agree only if showReport() follows each successful look-up. Both kinds of file are made in
 * memory first and go through saveFile().
 */
#include "qt/report_window.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/runtime.h"
#include "qt/delivery_note_window.h"
#include "qt/page_documents.h"
#include "qt/save_files.h"

namespace songhuo {
namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

// Nothing in this constructor may call state() or view(): state() is pure virtual and the derived
// part that holds the report is not built yet. The lambdas connected below reach it only on a
// click.
ReportWindow::ReportWindow(Runtime& runtime, std::string_view printDialogTitle, std::string_view saveDialogTitle,
                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      runtime_(runtime),
      printDialogTitle_(printDialogTitle),
      saveDialogTitle_(saveDialogTitle),
      printer_(new QPrinter(QPrinter::HighResolution)) {
    namespace c = statement_captions;
    boxes_ = new QHBoxLayout;

    heading_ = new QLabel;
    heading_->setObjectName("heading");
    // Plain text keeps Qt from guessing at markup, so a heading with angle brackets in it shows as
    // it is written.
    heading_->setTextFormat(Qt::PlainText);
    note_ = new QLabel;
    note_->setObjectName("note");
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    QPalette red = note_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    note_->setPalette(red);
    note_->hide();

    table_ = new QTableWidget;
    table_->setObjectName("table");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    print_ = new QPushButton(qs(c::kPrint));
    print_->setObjectName("print");
    pdf_ = new QPushButton(qs(c::kSavePdf));
    pdf_->setObjectName("savePdf");
    csv_button_ = new QPushButton(qs(c::kSaveCsv));
    csv_button_->setObjectName("saveCsv");
    actions_ = new QHBoxLayout;
    actions_->addStretch(1);
    // There is nothing to print or save before the first report; showReport() enables these three
    // and they stay enabled from then on.
    for (QPushButton* b : {print_, pdf_, csv_button_}) {
        b->setEnabled(false);
        actions_->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    // The rows become part of the window's layout here, before a derived constructor runs, so
    // widgets added later through boxes() or addAction() get the window as parent and are deleted
    // with it.
    layout->addLayout(boxes_);
    layout->addWidget(heading_);
    layout->addWidget(note_);
    layout->addWidget(table_, 1);
    layout->addLayout(actions_);

    connect(print_, &QPushButton::clicked, this, &ReportWindow::print);
    connect(pdf_, &QPushButton::clicked, this,
            [this] { askAndSave(qs(c::kPdfFiles) + " (*.pdf)", "pdf", &ReportWindow::savePdf); });
    connect(csv_button_, &QPushButton::clicked, this,
            [this] { askAndSave(qs(c::kCsvFiles) + " (*.csv)", "csv", &ReportWindow::saveCsv); });
}

// QPrinter is not a QObject, so no parent deletes it.
ReportWindow::~ReportWindow() { delete printer_; }

// Goes in before the stretch at the far left, so of several added buttons the last one added
// stands first.
void ReportWindow::addAction(QPushButton* button) { actions_->insertWidget(0, button); }

void ReportWindow::showReport() {
    const ReportView& view_ = view();
    heading_->setText(QString::fromStdString(view_.headingLine));
    note_->setText(QString::fromStdString(view_.note));
    note_->setVisible(!view_.note.empty());

    // Clears the headers and cells of the last report, which may have had other columns.
    table_->clear();
    table_->setColumnCount(static_cast<int>(view_.columns.size()));
    table_->setRowCount(static_cast<int>(view_.rows.size()));
    for (std::size_t c = 0; c < view_.columns.size(); ++c) {
        table_->setHorizontalHeaderItem(static_cast<int>(c),
                                        new QTableWidgetItem(QString::fromStdString(view_.columns[c])));
    }
    for (std::size_t r = 0; r < view_.rows.size(); ++r) {
        for (std::size_t c = 0; c < view_.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(view_.rows[r][c]));
            // rightAligned is indexed by column, so it needs an entry for each cell of a row.
            if (view_.rightAligned[c]) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Comes after the cells are filled, since the widths are measured from them.
    fitColumns();
    for (QPushButton* b : {print_, pdf_, csv_button_}) b->setEnabled(true);
    setWindowTitle(QString::fromStdString(view_.windowTitle));
}

// Four columns share the width alike, as the statement of quantities always
// has. Wider tables (the statement with money has seven) give each column
// what its cells need and share what is left in the same proportion, so
// that the figures are never cut off; where the window is too narrow for
// them, the table scrolls sideways.
void ReportWindow::fitColumns() {
    const ReportView& view_ = view();
    QHeaderView* header = table_->horizontalHeader();
    if (view_.columns.size() <= 4) {
        header->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }
    // Under Stretch the header sets the widths itself and resizeSection() would not hold. The mode
    // is set on each call because the next report may have a different number of columns.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // Measures afresh, or the widths widened by the last fit would be taken for what the cells
    // need.
    header->resizeSections(QHeaderView::ResizeToContents);
    std::vector<int> natural;
    int total = 0;
    for (int c = 0; c < table_->columnCount(); ++c) {
        natural.push_back(header->sectionSize(c));
        total += natural.back();
    }
    const int room = table_->viewport()->width();
    for (int c = 0; c < table_->columnCount(); ++c) {
        const int n = natural[static_cast<std::size_t>(c)];
        // With needs of 500 pixels in all and room for 700, a column needing 100 gets 100 * 700 /
        // 500 = 140. Division rounds down, so a few pixels may stay free at the right. Where the
        // needs fill or exceed the room, each column keeps its own width.
        header->resizeSection(c, total > 0 && total < room ? n * room / total : n);
    }
}

void ReportWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before the first look-up there are no columns to fit.
    if (state().shown()) fitColumns();
}

// Paper and PDF get the same pages, laid out below the windows.
void ReportWindow::printOn(QPrinter& printer) const {
    const std::vector<PageLayout>& pages = state().report().pages;
    if (!pages.empty()) setPaper(printer, pages.front());
    printer.setFullPage(true);
    drawPages(printer, pages, [](std::size_t) {});
}

void ReportWindow::print() {
    if (!state().shown()) return;
    const std::vector<PageLayout>& pages = state().report().pages;
    // Paper and full page are set before the dialog opens, so that it starts from the report's
    // paper. The same printer_ serves each print of this window.
    if (!pages.empty()) setPaper(*printer_, pages.front());
    printer_->setFullPage(true);
    QPrintDialog dialog(printer_, this);
    dialog.setWindowTitle(qs(printDialogTitle_));
    if (dialog.exec() == QDialog::Accepted) drawPages(*printer_, pages, [](std::size_t) {});
}

bool ReportWindow::savePdf(const QString& path) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer lives in a block of its own, so that it is finished and destroyed before the
        // buffer's bytes are read.
        QPdfWriter writer(&pdf);
        // showReport() has set the window's title from the report, and the PDF takes it over.
        writer.setTitle(windowTitle());
        writer.setCreator("送货明细");
        const std::vector<PageLayout>& pages = state().report().pages;
        if (!pages.empty()) setPaper(writer, pages.front());
        writer.setResolution(300);
        drawPages(writer, pages, [](std::size_t) {});
    }
    return saveFile(path, pdf.data());
}

bool ReportWindow::saveCsv(const QString& path) {
    return saveFile(path, QByteArray::fromStdString(state().report().csv));
}

bool ReportWindow::saveFile(const QString& path, const QByteArray& bytes) {
    return saveWholeFile(runtime_, path, bytes);
}

// save is the member that writes the file, savePdf or saveCsv. Its result is not looked at here,
// because a failed write has already been told to the operator.
void ReportWindow::askAndSave(const QString& filter, const QString& suffix, bool (ReportWindow::*save)(const QString&)) {
    if (!state().shown()) return;
    const QString name = QString::fromStdString(state().offeredName(suffix.toStdString()));
    const QString path =
        QFileDialog::getSaveFileName(this, qs(saveDialogTitle_), QDir(saveDialogFolder()).filePath(name), filter);
    // An empty path means that the dialog was cancelled; the remembered folder then stays as it
    // was.
    if (path.isEmpty()) return;
    rememberSaveFolder(path);
    (this->*save)(QString::fromStdString(withSuffix(path.toStdString(), suffix.toStdString())));
}

}  // namespace songhuo
