/*
 * Adds a date box and a look-up button to the common report window; the button, Enter in the box
 * and lookUp all run refresh, which has state_ look the date up and then lets the base class draw
 * it.
 */
#include "qt/receivables_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/receivables_view.h"
#include "accounts/report_window_state.h"
#include "forms/runtime.h"

namespace songhuo {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

ReceivablesWindow::ReceivablesWindow(Runtime& runtime, QWidget* parent)
    : ReportWindow(runtime, receivables_captions::kPrintDialogTitle, receivables_captions::kSaveDialogTitle, parent) {
    setObjectName("ReceivablesWindow");
    setWindowTitle(qs(receivables_captions::kWindowTitle));
    resize(860, 560);  // wide enough for its ten columns of figures side by side

    date_ = new QLineEdit;
    date_->setObjectName("date");
    date_->setMaximumWidth(160);
    auto* lookUpButton = new QPushButton(qs(statement_captions::kLookUp));
    lookUpButton->setObjectName("lookUp");
    boxes()->addWidget(new QLabel(qs(receivables_captions::kDate)));
    boxes()->addWidget(date_);
    boxes()->addWidget(lookUpButton);
    boxes()->addStretch(1);

    connect(lookUpButton, &QPushButton::clicked, this, &ReceivablesWindow::refresh);
    connect(date_, &QLineEdit::returnPressed, this, &ReceivablesWindow::refresh);
}

void ReceivablesWindow::lookUp(const QString& date) {
    // Setting the text does not emit returnPressed, so refresh has to be called by hand.
    date_->setText(date);
    refresh();
}

// A date that cannot be read leaves the receivables shown before as they were.
void ReceivablesWindow::refresh() {
    // The look-up must come before showReport, which reads its result through the base class. When
    // it fails, the focus goes back to the box so that the date can be corrected.
    if (state_.lookUp(runtime_, date_->text().toStdString())) {
        showReport();
    } else {
        date_->setFocus();
    }
}

}  // namespace songhuo
