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

#include "platform/runtime.h"
#include "shell/qt/gbk_text.h"
#include "statement/operations.h"

namespace songhuo {
namespace {

QString rowHtml(const std::vector<Text>& cells, const char* tag) {
    QString html = "<tr>";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Figures to the right, as on any bill.
        const char* align = i >= 2 ? " align=\"right\"" : "";
        html += QString("<%1%2>%3</%1>").arg(tag, align, fromGbk(cells[i]).toHtmlEscaped());
    }
    return html + "</tr>";
}

// Why a file could not be saved, in words for the operator.
QString describe(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::PermissionsError: return "没有读写权限";
        case QFileDevice::OpenError: return "无法在该文件夹中创建文件";
        case QFileDevice::WriteError: return "写入失败，磁盘可能已满";
        default: return "系统错误";
    }
}

// The folder the operator last saved a statement into, while the program
// runs.
QString& lastSaveFolder() {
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

}  // namespace

StatementWindow::StatementWindow(Runtime& runtime, QWidget* parent)
    : QWidget(parent, Qt::Window), runtime_(runtime), printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName("StatementWindow");
    setWindowTitle("对账单");
    resize(640, 560);

    customer_ = new QLineEdit;
    customer_->setObjectName("customer");
    month_ = new QLineEdit;
    month_->setObjectName("yearMonth");
    month_->setMaximumWidth(120);
    auto* lookUpButton = new QPushButton("查看");
    lookUpButton->setObjectName("lookUp");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel("客户："));
    boxes->addWidget(customer_, 1);
    boxes->addWidget(new QLabel("年月："));
    boxes->addWidget(month_);
    boxes->addWidget(lookUpButton);

    heading_ = new QLabel;
    heading_->setObjectName("heading");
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

    print_ = new QPushButton("打印…");
    print_->setObjectName("print");
    pdf_ = new QPushButton("保存为PDF…");
    pdf_->setObjectName("savePdf");
    csv_ = new QPushButton("保存为CSV…");
    csv_->setObjectName("saveCsv");
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    for (QPushButton* b : {print_, pdf_, csv_}) {
        b->setEnabled(false);
        actions->addWidget(b);
    }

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
            [this] { askAndSave("PDF 文件 (*.pdf)", "pdf", &StatementWindow::savePdf); });
    connect(csv_, &QPushButton::clicked, this,
            [this] { askAndSave("CSV 文件 (*.csv)", "csv", &StatementWindow::saveCsv); });
}

StatementWindow::~StatementWindow() { delete printer_; }

void StatementWindow::lookUp(const QString& customer, const QString& yearMonth) {
    customer_->setText(customer);
    month_->setText(yearMonth);
    refresh();
}

// The boxes are checked as the main window's are; a statement that cannot
// be looked up leaves the one shown before as it was.
void StatementWindow::refresh() {
    const auto texts = lookUpTexts(customer_->text().toStdString(), month_->text().toStdString(), true);
    if (const Text* problem = std::get_if<Text>(&texts)) {
        runtime_.showMessage(*problem, 0, "错误"_gbk);
        return;
    }
    statement_ = loadStatement(runtime_, std::get<LookUp>(texts).customer, std::get<LookUp>(texts).yearMonth);
    shown_ = true;

    const std::vector<Text> heading = statementHeading(statement_);
    heading_->setText(fromGbk(heading[0]) + "    " + fromGbk(heading[1]) + "    " + fromGbk(heading[2]));
    note_->setText(fromGbk(statement_.discrepancyNote));
    note_->setVisible(!statement_.discrepancyNote.empty());

    const StatementRow columns = statementColumns();
    const std::vector<StatementRow> rows = statementRows(statement_);
    table_->clear();
    table_->setColumnCount(static_cast<int>(columns.size()));
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        table_->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(fromGbk(columns[c])));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(fromGbk(rows[r][c]));
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    for (QPushButton* b : {print_, pdf_, csv_}) b->setEnabled(true);
    setWindowTitle("对账单 - " + fromGbk(statement_.customer) + " - " + fromGbk(statement_.yearMonth));
}

// The statement as a document: the heading lines, the note in red, the
// table with a frame. Paper and PDF get the same.
void StatementWindow::showDocument(QTextDocument& document) const {
    const std::vector<Text> heading = statementHeading(statement_);
    QString html = "<h2>" + fromGbk(heading[0]).toHtmlEscaped() + "</h2>";
    for (std::size_t i = 1; i < heading.size(); ++i) {
        const bool note = i == 3;
        html += QString("<p%1>%2</p>").arg(note ? " style=\"color:#c00000\"" : "", fromGbk(heading[i]).toHtmlEscaped());
    }
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">";
    html += rowHtml(statementColumns(), "th");
    for (const StatementRow& row : statementRows(statement_)) html += rowHtml(row, "td");
    html += "</table>";
    QFont font = QApplication::font();
    font.setPointSize(11);
    document.setDefaultFont(font);
    document.setHtml(html);
}

void StatementWindow::printOn(QPrinter& printer) const {
    QTextDocument document;
    showDocument(document);
    document.print(&printer);
}

void StatementWindow::print() {
    QPrintDialog dialog(printer_, this);
    dialog.setWindowTitle("打印对账单");
    if (dialog.exec() == QDialog::Accepted) printOn(*printer_);
}

bool StatementWindow::savePdf(const QString& path) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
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
    const std::string csv = statementCsv(statement_);
    return saveFile(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

bool StatementWindow::saveFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    tellSaveFailed(path, describe(file.error()));
    return false;
}

void StatementWindow::tellSaveFailed(const QString& path, const QString& reason) {
    const QString text = "保存文件“" + QFileInfo(path).fileName() + "”失败：" + reason + "。";
    runtime_.host().showMessage(text.toStdString(), 0, "错误");
}

void StatementWindow::askAndSave(const QString& filter, const QString& suffix,
                                 bool (StatementWindow::*save)(const QString&)) {
    const QString name = "对账单-" + fromGbk(statement_.customer) + "-" + fromGbk(statement_.yearMonth) + "." + suffix;
    QString path = QFileDialog::getSaveFileName(this, "保存对账单", QDir(saveDialogFolder()).filePath(name), filter);
    if (path.isEmpty()) return;
    lastSaveFolder() = QFileInfo(path).absolutePath();
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) path += "." + suffix;
    (this->*save)(path);
}

}  // namespace songhuo
