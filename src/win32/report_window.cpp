/*
 * The common part of a report's window, from its creation to printing and saving. A look-up in the
 * derived class ends in showReport, which fills the list from the state's ReportView, enables the
 * buttons and calls layOut; that places the controls and has setColumns fit the columns. handle
 * sends clicks to printing, saving or the derived class's hooks. Paper and PDF both go through
 * printPagesOn, while CSV is text the state already holds. create has to follow construction,
 * since it relies on virtual methods.
 */
#include "win32/report_window.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "forms/runtime.h"
#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32/print_and_save.h"
#include "win32/report_controls.h"
#include "win32/delivery_note_window.h"
#include "win32/printed_pages.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

namespace c = statement_captions;

constexpr wchar_t kWindowClass[] = L"SonghuoReportWindow";
constexpr std::string_view kNoPdfPrinter = "保存为PDF（本机没有PDF打印机）";

}  // namespace

// The PDF printer is looked for once, here: the button's caption, width and enabled state all rest
// on this answer while the window lives.
ReportWindow::ReportWindow(Runtime& runtime, Names names)
    : runtime_(runtime), names_(names), pdfPrinter_(findPdfPrinter()) {}

ReportWindow::~ReportWindow() = default;

UINT ReportWindow::dpi() const { return dpiOf(window_); }

void ReportWindow::create(int width, int height) {
    // Runs at the first report window; the class then serves the later ones, as a second
    // registration under the same name would fail.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW kind = ownedWindowClass<ReportWindow>(kWindowClass);
        return RegisterClassExW(&kind) != 0;
    }();
    (void)registered;
    // Passing this lets ownedWindowProcedure set window_ during WM_NCCREATE, so messages sent
    // while the window is being created can already use it.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, widen(names_.title).c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                              this);
    const UINT d = dpi();
    // The DPI is known once the window exists, so it is sized a second time, now with the frame
    // around the wanted client area: 860 x 560 becomes a client area of 1290 x 840 at 144 DPI.
    const RECT frame =
        frameAround({0, 0, scaled(width, d), scaled(height, d)}, WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, d);
    // The resize can send WM_SIZE and so run layOut before there are any controls; it has to cope
    // with null handles and a report without columns.
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Needed before createBoxes, which hands this font to its controls.
    font_ = Font(kDefaultFont, d);

    // The Tab key follows the order of creation: the boxes first, then the list, then the buttons.
    createBoxes();
    createControl(window_, L"STATIC", "", SS_LEFT | SS_NOPREFIX, kHeading, font_.get());
    HWND note = createControl(window_, L"STATIC", "", SS_LEFT | SS_NOPREFIX, kNote, font_.get());
    ShowWindow(note, SW_HIDE);

    HWND list = createControl(window_, WC_LISTVIEWW, "", LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_TABSTOP,
                              kList, font_.get(), WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);

    // The three buttons start disabled, and showReport enables them once there is something to
    // print or save.
    createControl(window_, L"BUTTON", c::kPrint, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kPrint, font_.get());
    createControl(window_, L"BUTTON", pdfPrinter_.empty() ? kNoPdfPrinter : c::kSavePdf,
                  BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSavePdf, font_.get());
    createControl(window_, L"BUTTON", c::kSaveCsv, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSaveCsv, font_.get());
    layOut();
}

void ReportWindow::place(HWND control, int x, int y, int w, int h) const {
    // In a narrow window the computed width can fall below zero.
    MoveWindow(control, x, y, std::max(w, 0), h, TRUE);
}

// As the Qt window's layout: the boxes in a row at the top, the heading and
// the note under them, the list taking the rest, the buttons at the bottom
// right.
void ReportWindow::layOut() {
    const UINT d = dpi();
    RECT client{};
    GetClientRect(window_, &client);
    const int gap = scaled(9, d), row = scaled(24, d), width = client.right;
    layOutBoxes(gap, row, width);

    // At 96 DPI the heading stands at 42, and the note, or the list where there is no note, at 66.
    int y = gap + row + gap;
    place(control(kHeading), gap, y, width - 2 * gap, scaled(20, d));
    y += scaled(20, d) + gap / 2;
    HWND note = control(kNote);
    // Also false while the window itself is hidden, so the note gets its room from a layout made
    // once the window is shown.
    if (IsWindowVisible(note)) {
        // As many lines as the note needs at this width.
        const std::wstring text = widen(controlText(note));
        HDC dc = GetDC(note);
        const HGDIOBJ old = SelectObject(dc, font_.get());
        RECT r{0, 0, width - 2 * gap, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(note, dc);
        place(note, gap, y, width - 2 * gap, r.bottom);
        y += r.bottom + gap / 2;
    }
    const int buttonsTop = client.bottom - gap - scaled(28, d);
    place(control(kList), gap, y, width - 2 * gap, buttonsTop - gap - y);
    // After the list is placed, since the columns are fitted to its new inner width.
    setColumns();

    int left = gap;
    for (const Control id : {kOwnAction, kSecondOwnAction, kThirdOwnAction}) {
        HWND own = control(id);
        // Buttons the report did not create take no room.
        if (!own) continue;
        place(own, left, buttonsTop, scaled(110, d), scaled(28, d));
        left += scaled(110, d) + gap;
    }
    int right = width - gap;
    // Placed from the right edge leftwards, so 保存为CSV… stands outermost. The PDF button is 230
    // wide where it has to hold the longer caption saying there is no PDF printer.
    for (const Control id : {kSaveCsv, kSavePdf, kPrint}) {
        const int w = scaled(id == kSavePdf && pdfPrinter_.empty() ? 230 : 110, d);
        place(control(id), right - w, buttonsTop, w, scaled(28, d));
        right -= w + gap;
    }
}

// Each column as wide as its widest cell, and the room left over shared out
// in the same proportion, as the Qt table does; where the cells need more
// than the list's width, the room between them gives way first, down to a
// quarter of itself, and only beyond that the list scrolls sideways rather
// than clip them (the receivables with the columns of what the customers
// hold are a little wider than the list at first).
// A row label wider than its column (本月送货金额 under 日期) is not
// measured: it stands in a row whose other cells are mostly empty.
void ReportWindow::setColumns() {
    const ReportView& view_ = view();
    HWND list = control(kList);
    const int count = static_cast<int>(view_.columns.size());
    if (count == 0) return;
    const int padding = scaled(16, dpi());
    std::vector<int> natural(static_cast<std::size_t>(count), 0);
    // Widens natural where a cell needs more and never narrows it; cells beyond the last column
    // are ignored. The list view returns the bare text's width, so the padding is added here.
    auto measure = [&](const std::vector<std::string>& cells) {
        for (int c = 0; c < count && c < static_cast<int>(cells.size()); ++c) {
            const std::wstring text = widen(cells[static_cast<std::size_t>(c)]);
            natural[static_cast<std::size_t>(c)] =
                std::max(natural[static_cast<std::size_t>(c)],
                         static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                                       reinterpret_cast<LPARAM>(text.c_str()))) +
                             padding);
        }
    };
    measure(view_.columns);
    for (const auto& row : view_.rows) {
        // Rows whose figures stand far to the right carry a label, not a date.
        const bool labelled = row.size() > 2 && row[1].empty() && row[2].empty();
        if (!labelled) {
            measure(row);
        } else {
            std::vector<std::string> figures(row);
            // With its label blanked, the row still counts for its figures, and its first cell
            // asks for no more than the padding.
            figures[0].clear();
            measure(figures);
        }
    }
    RECT inside{};
    GetClientRect(list, &inside);
    int total = 0;
    for (const int n : natural) total += n;
    // Shared by running sums, so that the widths add up to the list's exactly.
    const int texts = total - count * padding;
    // Three columns with texts of 100, 60 and 40 need 248 with 16 of padding each. In a list 224
    // wide they still fit with at least 4 each (212), so the spare 24 gives 8 to each: 108, 68 and
    // 48.
    const bool closer = total > inside.right && texts + count * (padding / 4) <= inside.right;
    int before = 0;
    for (int c = 0; c < count; ++c) {
        const int n = natural[static_cast<std::size_t>(c)];
        int width = n;
        if (total < inside.right) {
            // Three columns of 50 in a list 200 wide get 67, 66 and 67; rounding each alone would
            // give 201 and bring up a scroll bar.
            width = MulDiv(before + n, inside.right, total) - MulDiv(before, inside.right, total);
        } else if (closer) {
            const int room = inside.right - texts;
            width = n - padding + MulDiv(c + 1, room, count) - MulDiv(c, room, count);
        }
        ListView_SetColumnWidth(list, c, width);
        before += n;
    }
}

void ReportWindow::showReport() {
    const ReportView& view_ = view();
    setControlText(control(kHeading), view_.headingLine);
    setControlText(control(kNote), view_.note);
    ShowWindow(control(kNote), view_.note.empty() ? SW_HIDE : SW_SHOWNA);

    HWND list = control(kList);
    // No repainting while the list is emptied and refilled.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    // Takes the first column until none is left, as the next report may have other columns.
    while (ListView_DeleteColumn(list, 0)) {
    }
    for (std::size_t i = 0; i < view_.columns.size(); ++i) {
        std::wstring head = widen(view_.columns[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        // rightAligned must have an entry for each column; the index is not checked.
        column.fmt = view_.rightAligned[i] ? LVCFMT_RIGHT : LVCFMT_LEFT;
        // A passing width: layOut below sets the real one through setColumns.
        column.cx = scaled(100, dpi());
        column.pszText = head.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t r = 0; r < view_.rows.size(); ++r) {
        for (std::size_t col = 0; col < view_.rows[r].size(); ++col) {
            std::wstring text = widen(view_.rows[r][col]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.iSubItem = static_cast<int>(col);
            item.pszText = text.data();
            // The first cell creates the row, and the others fill in its further columns.
            if (col == 0) {
                SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            } else {
                SendMessageW(list, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
            }
        }
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    EnableWindow(control(kPrint), TRUE);
    EnableWindow(control(kSavePdf), !pdfPrinter_.empty());
    EnableWindow(control(kSaveCsv), TRUE);
    setControlText(window_, view_.windowTitle);
    // After the note has been shown or hidden, because its height decides where the list begins.
    layOut();
    // Emptying the list dropped the selection, so the report is told once the new rows stand.
    selectionChanged();
}

void ReportWindow::print() {
    const std::vector<PageLayout>& pages = state().report().pages;
    // The printer settings are taken from the first page, so there must be one.
    if (pages.empty()) return;
    const std::string title = view().windowTitle;
    printThroughDialog(runtime_, window_, printerSettingsFor({}, pages.front()), [&](HDC dc, const std::wstring& output) {
        return printPagesOn(dc, output, title, pages, {});
    }, names_.printFailed);
}

bool ReportWindow::saveCsv(const std::wstring& path) {
    // 0 means written; another value is the error passed on to the operator.
    const DWORD error = saveWholeFile(path, state().report().csv);
    if (error != 0) tellSaveFailed(runtime_, path, error);
    return error == 0;
}

bool ReportWindow::savePdf(const std::wstring& path) {
    const std::vector<PageLayout>& pages = state().report().pages;
    const std::string title = view().windowTitle;
    // Without pages there is no first page to take settings from, so empty ones are passed.
    const DWORD error = printToPdf(pdfPrinter_, pages.empty() ? std::vector<BYTE>{} : printerSettingsFor(pdfPrinter_, pages.front()),
                                   path, [&](HDC dc, const std::wstring& output) {
                                       return printPagesOn(dc, output, title, pages, {});
                                   });
    if (error != 0) tellSaveFailed(runtime_, path, error);
    return error == 0;
}

void ReportWindow::askAndSave(bool pdf) {
    const std::string_view suffix = pdf ? "pdf" : "csv";
    const std::optional<std::wstring> path = askWhereToSave(window_, names_.saveDialogTitle,
                                                            pdf ? c::kPdfFiles : c::kCsvFiles, suffix,
                                                            state().offeredName(suffix));
    // No path was chosen, so nothing is written.
    if (!path) return;
    if (pdf) {
        // The result can be dropped here, as both save methods report a failure themselves.
        savePdf(*path);
    } else {
        saveCsv(*path);
    }
}

LRESULT ReportWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            layOut();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            // Windows sends this message before WM_NCCREATE too, but ownedWindowProcedure leaves
            // that one to the default, so window_ is set by the time it gets here.
            limits->ptMinTrackSize = {scaled(480, dpi()), scaled(300, dpi())};
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(l) == control(kNote)) {
                const auto dc = reinterpret_cast<HDC>(w);
                SetTextColor(dc, RGB(255, 0, 0));
                SetBkMode(dc, TRANSPARENT);
                // A system brush, which must not be deleted; it gives the note the same background
                // as the window.
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        case WM_COMMAND:
            // Other notices from the controls, such as each change to an edit box's text, stop
            // here. Enter in a box passes, as enterProcedure sends it as a click.
            if (HIWORD(w) != BN_CLICKED) break;
            switch (LOWORD(w)) {
                case kLookUp: refresh(); return 0;
                case kPrint: if (state().shown()) print(); return 0;
                case kSavePdf: if (state().shown()) askAndSave(true); return 0;
                case kSaveCsv: if (state().shown()) askAndSave(false); return 0;
                case kOwnAction:
                case kSecondOwnAction:
                case kThirdOwnAction: ownAction(LOWORD(w)); return 0;
                default:
                    // An id the report does not take goes on to the default handling.
                    if (command(LOWORD(w))) return 0;
                    break;
            }
            break;
        case WM_NOTIFY: {
            const auto* note = reinterpret_cast<const NMHDR*>(l);
            // Moving the selection sends this more than once, for the row left and the row
            // entered, so selectionChanged has to bear repeated calls.
            if (note->idFrom == kList && note->code == LVN_ITEMCHANGED) selectionChanged();
            break;
        }
        case WM_DPICHANGED:
            followDpiChange(window_, w, l, font_);
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace songhuo
