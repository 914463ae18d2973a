/*
 * Supplies the receivables report's own row of controls and turns their clicks into look-ups. The
 * chosen list is kept in state_ and the date in its edit box; refresh hands both to state_.lookUp,
 * and the base window shows the result. Callers enter through showReceivablesWindow, which opens
 * or reuses the one window before looking up.
 */
#include "win32/receivables_window.h"

#include "accounts/receivables_view.h"
#include "accounts/report_window_state.h"
#include "forms/runtime.h"
#include "win32/dpi.h"
#include "win32/report_controls.h"
#include "win32/report_windows.h"

namespace songhuo {
namespace {

namespace r = receivables_captions;

}  // namespace

ReceivablesWindow& ReceivablesWindow::show(Runtime& runtime) {
    return showOne([&] {
        // Held by the window, not by the caller: ownedWindowProcedure deletes it on WM_NCDESTROY.
        // create is a separate step because it calls the virtual createBoxes, which needs a
        // finished object.
        auto* w = new ReceivablesWindow(runtime);
        // Wide enough for its ten columns of figures side by side.
        w->create(860, 560);
        return w;
    });
}

ReceivablesWindow::ReceivablesWindow(Runtime& runtime)
    : ReportWindow(runtime, {r::kWindowTitle, r::kSaveDialogTitle, "打印应收款失败。"}) {}

ReceivablesWindow::~ReceivablesWindow() = default;

void ReceivablesWindow::createBoxes() {
    // Id 0 marks the label: layOutBoxes finds it by that, so no other direct child may have it.
    createControl(window_, L"STATIC", r::kDate, SS_LEFT | SS_CENTERIMAGE, 0, font_.get());
    enterLooksUp(createControl(window_, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, kDate, font_.get(), WS_EX_CLIENTEDGE),
                 kLookUp);
    createControl(window_, L"BUTTON", statement_captions::kLookUp, BS_PUSHBUTTON | WS_TABSTOP, kLookUp, font_.get());
    for (const auto& [caption, id] : {std::pair{r::kListReceivables, kListReceivables},
                                      std::pair{r::kListContainers, kListContainers},
                                      std::pair{r::kListTickets, kListTickets}}) {
        createControl(window_, L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, id, font_.get());
    }
}

bool ReceivablesWindow::command(int id) {
    if (id != kListReceivables && id != kListContainers && id != kListTickets) return false;
    // Chosen before the look-up, so the choice stays even where the date then cannot be read.
    state_.choose(id == kListContainers ? ReportList::Containers
                  : id == kListTickets  ? ReportList::Tickets
                                        : ReportList::Receivables);
    refresh();
    return true;
}

void ReceivablesWindow::layOutBoxes(int y, int row, int) {
    const UINT d = dpi();
    const int gap = scaled(9, d), label = scaled(48, d), box = scaled(160, d), button = scaled(80, d);
    HWND labelControl = nullptr;
    for (HWND child = GetWindow(window_, GW_CHILD); child && !labelControl; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 0) labelControl = child;
    }
    place(labelControl, gap, y, label, row);
    place(control(kDate), gap + label, y, box, row);
    place(control(kLookUp), gap + label + box + gap, y - scaled(1, d), button, row + scaled(2, d));
    // At 96 DPI the date box starts at 57, its button at 226 and the list buttons at 315, 399 and
    // 483.
    int x = gap + label + box + gap + button + gap;
    for (const int id : {kListReceivables, kListContainers, kListTickets}) {
        place(control(id), x, y - scaled(1, d), button, row + scaled(2, d));
        x += button + scaled(4, d);
    }
}

void ReceivablesWindow::lookUp(std::string_view dateUtf8, ReportList list) {
    state_.choose(list);
    // refresh reads the date back from the box, so the text must be set first.
    setControlText(control(kDate), dateUtf8);
    refresh();
}

// A date that cannot be read leaves the receivables shown before as they were.
void ReceivablesWindow::refresh() {
    if (state_.lookUp(runtime_, controlText(control(kDate)))) {
        showReport();
    } else {
        SetFocus(control(kDate));
    }
}

void showReceivablesWindow(Runtime& runtime, std::string_view dateUtf8, ReportList list) {
    ReceivablesWindow::show(runtime).lookUp(dateUtf8, list);
}

}  // namespace songhuo
