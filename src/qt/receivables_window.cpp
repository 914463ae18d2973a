/*
 * Puts a date box, a look-up button and three list buttons on top of the shared report window.
 * Each of them, and lookUp() for callers, ends in refresh(), which hands the date text to state_.
 * Where the look-up succeeds, the base's showReport() redraws the window from that same state_,
 * which it reaches through state().
 */
#include "qt/receivables_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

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
    // What the window lists: the receivables, 桶账 or 水票.
    for (const auto& [name, caption, list] :
         {std::tuple{"listReceivables", receivables_captions::kListReceivables, ReportList::Receivables},
          std::tuple{"listContainers", receivables_captions::kListContainers, ReportList::Containers},
          std::tuple{"listTickets", receivables_captions::kListTickets, ReportList::Tickets}}) {
        auto* button = new QPushButton(qs(caption));
        button->setObjectName(name);
        boxes()->addWidget(button);
        // The lambda takes its own copy of list, since the loop's value is gone by the time of a
        // click. The list is chosen before refresh(), because the look-up itself is given only the
        // date.
        connect(button, &QPushButton::clicked, this, [this, list = list] {
            state_.choose(list);
            refresh();
        });
    }
    boxes()->addStretch(1);

    connect(lookUpButton, &QPushButton::clicked, this, &ReceivablesWindow::refresh);
    connect(date_, &QLineEdit::returnPressed, this, &ReceivablesWindow::refresh);
}

// Setting the box's text does not send returnPressed, so the look-up has to be run here by hand.
void ReceivablesWindow::lookUp(const QString& date, ReportList list) {
    state_.choose(list);
    date_->setText(date);
    refresh();
}

// A date that cannot be read leaves the receivables shown before as they were.
void ReceivablesWindow::refresh() {
    if (state_.lookUp(runtime_, date_->text().toStdString())) {
        showReport();
    } else {
        // The cursor goes back to the date, ready for it to be corrected.
        date_->setFocus();
    }
}

}  // namespace songhuo
