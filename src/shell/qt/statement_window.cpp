/*
 * Looks up one customer's statement for a month, shows it as a table, and prints it, saves it or
 * opens a delivery note from it. refresh is the one place that replaces statement_; the table, the
 * paper, the PDF and the CSV are all made from that member and not from the boxes or from each
 * other. Printing and PDF share showDocument, and both kinds of file go through askAndSave and
 * then saveFile. The print and save buttons stay disabled until a first look-up succeeds.
 */
#include "shell/qt/statement_window.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "accounts/delivery_note.h"
#include "platform/runtime.h"
#include "statement/operations.h"
#include "statement/statement_delivery.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

// Needs an entry in rightAligned for every cell. The text is escaped so that a "<" or "&" in a
// name stays text, and the three-argument arg() fills its places in one pass, so a "%1" inside a
// cell is not replaced.
QString rowHtml(const std::vector<std::string>& cells, const std::vector<bool>& rightAligned, const char* tag) {
    QString html = "<tr>";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char* align = rightAligned[i] ? " align=\"right\"" : "";
        html += QString("<%1%2>%3</%1>").arg(tag, align, QString::fromStdString(cells[i]).toHtmlEscaped());
    }
    return html + "</tr>";
}

// Why a file could not be saved, in the terms every host tells it in.
SaveFailure saveFailure(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::PermissionsError: return SaveFailure::NoPermission;
        case QFileDevice::OpenError: return SaveFailure::CannotCreate;
        case QFileDevice::WriteError: return SaveFailure::WriteFailed;
        default: return SaveFailure::Other;
    }
}

// The folder the operator last saved a statement into, while the program
// runs.
QString& lastSaveFolder() {
    // Shared by all statement windows. It is returned by reference because askAndSave assigns
    // through it.
    static QString folder;
    return folder;
}

// Where a save dialog starts: the folder last saved into, while it is
// there; else the user's documents folder (the XDG one: ~/文档, ~/Documents),
// where it exists; else the home folder. Never the working folder, which
// for a program started from the menu, or from a terminal in /, is no place
// for the operator's files.
QString saveDialogFolder() {
    if (!lastSaveFolder().isEmpty() && QFileInfo(lastSaveFolder()).isDir()) return lastSaveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

// A string_view need not end in a zero byte, so the length is passed along.
QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

// One printer is kept for the window's whole life, so what is chosen in the print dialog is still
// set the next time.
StatementWindow::StatementWindow(Runtime& runtime, QWidget* parent)
    : QWidget(parent, Qt::Window), runtime_(runtime), printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName("StatementWindow");
    namespace c = statement_captions;
    setWindowTitle(qs(c::kWindowTitle));
    resize(640, 560);

    customer_ = new QLineEdit;
    customer_->setObjectName("customer");
    month_ = new QLineEdit;
    month_->setObjectName("yearMonth");
    month_->setMaximumWidth(120);
    auto* lookUpButton = new QPushButton(qs(c::kLookUp));
    lookUpButton->setObjectName("lookUp");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(qs(c::kCustomer)));
    boxes->addWidget(customer_, 1);
    boxes->addWidget(new QLabel(qs(c::kYearMonth)));
    boxes->addWidget(month_);
    boxes->addWidget(lookUpButton);

    heading_ = new QLabel;
    heading_->setObjectName("heading");
    // By default a label guesses whether its text is rich text; plain text shows a customer's name
    // exactly as it is, even if it looks like markup.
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
    // The cells are only a copy of statement_; an edit here would reach neither the files nor the
    // paper.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    print_ = new QPushButton(qs(c::kPrint));
    print_->setObjectName("print");
    pdf_ = new QPushButton(qs(c::kSavePdf));
    pdf_->setObjectName("savePdf");
    csv_ = new QPushButton(qs(c::kSaveCsv));
    csv_->setObjectName("saveCsv");
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // Nothing has been looked up yet. Once enabled they stay so, because a refused look-up keeps
    // the earlier statement.
    for (QPushButton* b : {print_, pdf_, csv_}) {
        b->setEnabled(false);
        actions->addWidget(b);
    }

    deliveryNote_ = new QPushButton("送货单…");
    deliveryNote_->setObjectName("deliveryNote");
    deliveryNote_->setEnabled(false);
    // Placed before the stretch, so it sits at the left, apart from the three buttons at the
    // right.
    actions->insertWidget(0, deliveryNote_);
    // Asked again at each change of selection, since not every row stands for a delivery.
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { deliveryNote_->setEnabled(selectedDelivery().has_value()); });
    connect(deliveryNote_, &QPushButton::clicked, this, &StatementWindow::deliveryNoteOfSelectedRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(heading_);
    layout->addWidget(note_);
    layout->addWidget(table_, 1);
    layout->addLayout(actions);

    connect(lookUpButton, &QPushButton::clicked, this, &StatementWindow::refresh);
    connect(customer_, &QLineEdit::returnPressed, this, &StatementWindow::refresh);
    connect(month_, &QLineEdit::returnPressed, this, &StatementWindow::refresh);
    connect(print_, &QPushButton::clicked, this, &StatementWindow::print);
    connect(pdf_, &QPushButton::clicked, this,
            [this] { askAndSave(qs(c::kPdfFiles) + " (*.pdf)", "pdf", &StatementWindow::savePdf); });
    connect(csv_, &QPushButton::clicked, this,
            [this] { askAndSave(qs(c::kCsvFiles) + " (*.csv)", "csv", &StatementWindow::saveCsv); });
}

// QPrinter is not a QObject, so no parent would free it.
StatementWindow::~StatementWindow() { delete printer_; }

// Setting the text does not emit returnPressed, so the look-up has to be started here.
void StatementWindow::lookUp(const QString& customer, const QString& yearMonth) {
    customer_->setText(customer);
    month_->setText(yearMonth);
    refresh();
}

// The boxes are checked as the main window's are; a statement that cannot
// be looked up leaves the one shown before as it was.
void StatementWindow::refresh() {
    // Holds either a message for the operator or the checked pair. Returning before statement_ is
    // touched keeps the screen and what would be printed or saved the same.
    const auto texts = lookUpTexts(customer_->text().toStdString(), month_->text().toStdString(), true);
    if (const Text* problem = std::get_if<Text>(&texts)) {
        runtime_.showMessage(*problem, 0, "错误"_gbk);
        return;
    }
    // From here on, printing and saving use this copy. Typing another customer into the box
    // changes nothing in them until the next successful look-up.
    statement_ = loadStatement(runtime_, std::get<LookUp>(texts).customer, std::get<LookUp>(texts).yearMonth);
    shown_ = true;

    const StatementView view = statementView(statement_);
    heading_->setText(QString::fromStdString(view.headingLine));
    note_->setText(QString::fromStdString(view.note));
    note_->setVisible(!view.note.empty());

    // clear() drops the cells and headers but keeps the table's size, so both counts are set anew
    // for the new statement.
    table_->clear();
    table_->setColumnCount(static_cast<int>(view.columns.size()));
    table_->setRowCount(static_cast<int>(view.rows.size()));
    for (std::size_t c = 0; c < view.columns.size(); ++c) {
        table_->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(view.columns[c])));
    }
    // Row r of the table is row r of the view, in the same order. selectedDelivery relies on this,
    // so sorting or filtering the table would make it pick the wrong delivery. The table owns the
    // items given to it.
    for (std::size_t r = 0; r < view.rows.size(); ++r) {
        for (std::size_t c = 0; c < view.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(view.rows[r][c]));
            if (view.rightAligned[c]) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    for (QPushButton* b : {print_, pdf_, csv_}) b->setEnabled(true);
    setWindowTitle(QString::fromStdString(view.windowTitle));
}

// The statement as a document: the heading lines, the note in red, the
// table with a frame. Paper and PDF get the same.
void StatementWindow::showDocument(QTextDocument& document) const {
    // Built afresh from statement_, so column widths or a selection on screen have no effect on
    // the document. There must be at least one heading line.
    const StatementView view = statementView(statement_);
    QString html = "<h2>" + QString::fromStdString(view.headingLines[0]).toHtmlEscaped() + "</h2>";
    // The first line is the title, and the note is recognised by its position alone: with four
    // lines, the last is red; with three, none is. A line put in before it in headingLines would
    // move the colour to the wrong text.
    for (std::size_t i = 1; i < view.headingLines.size(); ++i) {
        const bool note = i == 3;
        html += QString("<p%1>%2</p>").arg(note ? " style=\"color:#c00000\"" : "",
                                            QString::fromStdString(view.headingLines[i]).toHtmlEscaped());
    }
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">";
    // The header goes through the same helper as the rows, so each caption is aligned like the
    // figures below it.
    html += rowHtml(view.columns, view.rightAligned, "th");
    for (const std::vector<std::string>& row : view.rows) html += rowHtml(row, view.rightAligned, "td");
    html += "</table>";
    // A size in points keeps the text equally large on paper and in the PDF, whatever their
    // resolutions.
    QFont font = QApplication::font();
    font.setPointSize(11);
    document.setDefaultFont(font);
    document.setHtml(html);
}

std::optional<LoggedDelivery> StatementWindow::selectedDelivery() const {
    // With several cells selected, the first in the list decides. The result is also empty when
    // deliveryOfRow finds no delivery for that row.
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (!shown_ || selected.isEmpty()) return std::nullopt;
    return deliveryOfRow(statement_, static_cast<std::size_t>(selected.front()->row()));
}

void StatementWindow::deliveryNoteOfSelectedRow() {
    const std::optional<LoggedDelivery> delivery = selectedDelivery();
    // The button is normally disabled in this case; the check keeps the dereference below valid
    // whatever the caller.
    if (!delivery) {
        // The host takes plain literals here, while runtime_.showMessage in refresh is given GBK
        // text; the two calls are not interchangeable.
        runtime_.host().showMessage("请先在表中选中一笔送货。", 0, "提示");
        return;
    }
    openDeliveryNote(runtime_, *delivery);
}

void StatementWindow::printOn(QPrinter& printer) const {
    QTextDocument document;
    showDocument(document);
    document.print(&printer);
}

void StatementWindow::print() {
    // The dialog writes the operator's choices into printer_ itself, which is why that same object
    // is then printed on. Cancelling prints nothing.
    QPrintDialog dialog(printer_, this);
    dialog.setWindowTitle(qs(statement_captions::kPrintDialogTitle));
    if (dialog.exec() == QDialog::Accepted) printOn(*printer_);
}

bool StatementWindow::savePdf(const QString& path) {
    // The PDF is first made whole in memory, so the target is touched only by saveFile, and a full
    // disk or a missing permission is reported the same way as for CSV.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the buffer is read, so nothing is left for it to
        // add. The buffer is declared outside because it must outlive the writer.
        QPdfWriter writer(&pdf);
        writer.setTitle(windowTitle());
        writer.setCreator("送货明细");
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QTextDocument document;
        showDocument(document);
        document.print(&writer);
    }
    return saveFile(path, pdf.data());
}

bool StatementWindow::saveCsv(const QString& path) {
    // Passed on by length as raw bytes, so the encoding statementCsv chose reaches the file
    // unchanged.
    const std::string csv = statementCsv(statement_);
    return saveFile(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

bool StatementWindow::saveFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The && chain stops at the first failure, and a short write counts as one. commit() is then
    // never reached, QSaveFile discards its temporary file, and a file already at the path keeps
    // its old contents.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    tellSaveFailed(path, saveFailure(file.error()));
    return false;
}

void StatementWindow::tellSaveFailed(const QString& path, SaveFailure why) {
    // Only the file's name is shown, without its folder.
    runtime_.host().showMessage(saveFailedMessage(QFileInfo(path).fileName().toStdString(), why), 0, "错误");
}

// One dialog serves both formats: save is the member to call with the chosen path, and suffix
// comes without its dot, such as "pdf". Its result is not used, because saveFile has already told
// the operator of a failure.
void StatementWindow::askAndSave(const QString& filter, const QString& suffix,
                                 bool (StatementWindow::*save)(const QString&)) {
    const QString name = QString::fromStdString(statementFileName(statement_, suffix.toStdString()));
    const QString path = QFileDialog::getSaveFileName(this, qs(statement_captions::kSaveDialogTitle),
                                                      QDir(saveDialogFolder()).filePath(name), filter);
    // An empty path means the dialog was cancelled; the remembered folder then stays as it was.
    if (path.isEmpty()) return;
    // Stored before saving, so the next dialog opens in this folder even if the save fails.
    lastSaveFolder() = QFileInfo(path).absolutePath();
    (this->*save)(QString::fromStdString(withSuffix(path.toStdString(), suffix.toStdString())));
}

}  // namespace songhuo
