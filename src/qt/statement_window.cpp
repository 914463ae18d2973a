/*
 * Adds the customer and month boxes to the shared report window, with buttons for a delivery note
 * and for pictures of the statement. The look-up button, Enter in either box and lookUp() all lead
 * to refresh(), which has state_ look the statement up and then redraws. The added buttons only
 * pass the request on to state_, which also decides when they are enabled.
 */
#include "qt/statement_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "accounts/report_window_state.h"
#include "forms/runtime.h"

namespace songhuo {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

StatementWindow::StatementWindow(Runtime& runtime, QWidget* parent)
    : ReportWindow(runtime, statement_captions::kPrintDialogTitle, statement_captions::kSaveDialogTitle, parent) {
    setObjectName("StatementWindow");
    namespace c = statement_captions;
    setWindowTitle(qs(c::kWindowTitle));
    // Wide enough for the seven columns of a statement with money.
    resize(760, 560);

    customer_ = new QLineEdit;
    customer_->setObjectName("customer");
    month_ = new QLineEdit;
    month_->setObjectName("yearMonth");
    month_->setMaximumWidth(120);
    auto* lookUpButton = new QPushButton(qs(c::kLookUp));
    lookUpButton->setObjectName("lookUp");
    boxes()->addWidget(new QLabel(qs(c::kCustomer)));
    boxes()->addWidget(customer_, 1);
    boxes()->addWidget(new QLabel(qs(c::kYearMonth)));
    boxes()->addWidget(month_);
    boxes()->addWidget(lookUpButton);

    deliveryNote_ = new QPushButton("送货单…");
    deliveryNote_->setObjectName("deliveryNote");
    deliveryNote_->setEnabled(false);
    // Added before the picture buttons, so it ends up to the right of them.
    addAction(deliveryNote_);
    // Asked again on each change of selection, also when nothing is selected any more;
    // selectedRow() then gives no row.
    connect(table(), &QTableWidget::itemSelectionChanged, this,
            [this] {
                deliveryNote_->setEnabled(state_.deliveryNoteAllowed(selectedRow()));
            });
    // The row is read at the click and not kept from the selection, so it belongs to the table as
    // it stands.
    connect(deliveryNote_, &QPushButton::clicked, this, [this] { state_.deliveryNote(runtime_, selectedRow()); });

    // At the left of the bottom row, 复制为图片 first (each goes in first).
    savePicture_ = new QPushButton("保存为图片…");
    savePicture_->setObjectName("savePicture");
    copyPicture_ = new QPushButton("复制为图片");
    copyPicture_->setObjectName("copyPicture");
    for (QPushButton* b : {savePicture_, copyPicture_}) {
        b->setEnabled(false);
        addAction(b);
    }
    connect(copyPicture_, &QPushButton::clicked, this, [this] { state_.copyPicture(runtime_); });
    connect(savePicture_, &QPushButton::clicked, this, [this] { state_.savePicture(runtime_); });

    connect(lookUpButton, &QPushButton::clicked, this, &StatementWindow::refresh);
    connect(customer_, &QLineEdit::returnPressed, this, &StatementWindow::refresh);
    connect(month_, &QLineEdit::returnPressed, this, &StatementWindow::refresh);
}

// Filling the boxes starts no look-up, so both are set first and refresh() then runs once with the
// new pair.
void StatementWindow::lookUp(const QString& customer, const QString& yearMonth) {
    customer_->setText(customer);
    month_->setText(yearMonth);
    refresh();
}

// The boxes are checked as the main window's are; a statement that cannot
// be looked up leaves the one shown before as it was.
void StatementWindow::refresh() {
    if (!state_.lookUp(runtime_, customer_->text().toStdString(), month_->text().toStdString())) return;
    showReport();
    // Unlike printing and saving, which showReport() enables for good, pictures depend on the
    // statement, so this is asked after each look-up.
    for (QPushButton* b : {copyPicture_, savePicture_}) b->setEnabled(state_.pictureAllowed());
}

// With several cells selected, the row of the first item Qt returns counts. showReport() puts row
// r of the view into row r of the table, so the number also names the row in the state; sorting
// the table would break that.
std::optional<std::size_t> StatementWindow::selectedRow() const {
    const QList<QTableWidgetItem*> selected = table()->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return static_cast<std::size_t>(selected.front()->row());
}

}  // namespace songhuo
