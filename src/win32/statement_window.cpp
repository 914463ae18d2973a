/*
 * Shows one customer's statement for a month and lets the operator open a delivery's note or take
 * the statement as a picture. lookUp writes its arguments into the two boxes, and refresh reads
 * them back from there, asks state_ for the statement and updates the report only if that
 * succeeds. state_ also decides when the note and picture buttons are enabled, so refresh and
 * selectionChanged only pass its answer on to the controls.
 */
#include "win32/statement_window.h"

#include <commctrl.h>

#include "accounts/report_window_state.h"
#include "forms/runtime.h"
#include "statement/statement_view.h"
#include "win32/dpi.h"
#include "win32/report_controls.h"
#include "win32/report_windows.h"

namespace songhuo {
namespace {

namespace c = statement_captions;

}  // namespace

StatementWindow& StatementWindow::show(Runtime& runtime) {
    return showOne([&] {
        auto* w = new StatementWindow(runtime);
        // Wide enough for the seven columns of a statement with money, and
        // for the buttons at its foot where the PDF printer's is the wide one.
        w->create(860, 560);
        return w;
    });
}

StatementWindow::StatementWindow(Runtime& runtime)
    : ReportWindow(runtime, {c::kWindowTitle, c::kSaveDialogTitle, "打印对账单失败。"}) {}

StatementWindow::~StatementWindow() = default;

void StatementWindow::createBoxes() {
    createControl(window_, L"STATIC", c::kCustomer, SS_LEFT | SS_CENTERIMAGE, 0, font_.get());
    // Enter here acts as 查看; handleReportWindowKeys leaves that key to an Edit control.
    enterLooksUp(createControl(window_, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, kCustomer, font_.get(), WS_EX_CLIENTEDGE),
                 kLookUp);
    createControl(window_, L"STATIC", c::kYearMonth, SS_LEFT | SS_CENTERIMAGE, 0, font_.get());
    enterLooksUp(createControl(window_, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, kYearMonth, font_.get(), WS_EX_CLIENTEDGE),
                 kLookUp);
    createControl(window_, L"BUTTON", c::kLookUp, BS_PUSHBUTTON | WS_TABSTOP, kLookUp, font_.get());
    // Starts disabled, as the two picture buttons do, since nothing has been looked up yet;
    // selectionChanged enables this one, refresh the other two.
    createControl(window_, L"BUTTON", "送货单…", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kDeliveryNote,
                  font_.get());
    createControl(window_, L"BUTTON", "复制为图片", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kCopyPicture,
                  font_.get());
    createControl(window_, L"BUTTON", "保存为图片…", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSavePicture,
                  font_.get());
}

void StatementWindow::layOutBoxes(int y, int row, int width) {
    const UINT d = dpi();
    const int gap = scaled(9, d);
    HWND labels[2] = {nullptr, nullptr};
    int n = 0;
    // Both labels have id 0, so only their order among the children tells them apart: the
    // customer's must come first.
    for (HWND child = GetWindow(window_, GW_CHILD); child && n < 2; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 0) labels[n++] = child;
    }
    const int label = scaled(48, d), month = scaled(120, d), button = scaled(80, d);
    int x = gap;
    place(labels[0], x, y, label, row);
    x += label;
    // The customer box takes what the fixed parts leave. At 96 DPI a width of 800 gives 800 - 57 -
    // 9 - 48 - 120 - 80 - 27 = 459, and the button then ends at 782, two gaps short of the edge.
    const int customerWidth = width - x - gap - label - month - button - 3 * gap;
    place(control(kCustomer), x, y, customerWidth, row);
    x += customerWidth + gap;
    place(labels[1], x, y, label, row);
    x += label;
    place(control(kYearMonth), x, y, month, row);
    x += month + gap;
    place(control(kLookUp), x, y - scaled(1, d), button, row + scaled(2, d));
}

void StatementWindow::lookUp(std::string_view customerUtf8, std::string_view yearMonthUtf8) {
    setControlText(control(kCustomer), customerUtf8);
    setControlText(control(kYearMonth), yearMonthUtf8);
    refresh();
}

// The boxes are checked as the main window's are; a statement that cannot
// be looked up leaves the one shown before as it was.
void StatementWindow::refresh() {
    if (!state_.lookUp(runtime_, controlText(control(kCustomer)), controlText(control(kYearMonth)))) return;
    showReport();
    for (const int id : {kCopyPicture, kSavePicture}) EnableWindow(control(id), state_.pictureAllowed());
}

std::optional<std::size_t> StatementWindow::selectedRow() const {
    // Starting from -1 searches from the first row. The answer is -1 when no row is selected,
    // which must not reach the cast to an unsigned index.
    const auto row = static_cast<int>(
        SendMessageW(control(kList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0) return std::nullopt;
    return static_cast<std::size_t>(row);
}

void StatementWindow::selectionChanged() {
    EnableWindow(control(kDeliveryNote), state_.deliveryNoteAllowed(selectedRow()));
}

void StatementWindow::ownAction(int id) {
    switch (id) {
        // The selection is read afresh at the press and may be empty; state_ is given it either
        // way.
        case kDeliveryNote: state_.deliveryNote(runtime_, selectedRow()); break;
        case kCopyPicture: state_.copyPicture(runtime_); break;
        case kSavePicture: state_.savePicture(runtime_); break;
        default: break;
    }
}

void showStatementWindow(Runtime& runtime, std::string_view customerUtf8, std::string_view yearMonthUtf8) {
    StatementWindow::show(runtime).lookUp(customerUtf8, yearMonthUtf8);
}

}  // namespace songhuo
