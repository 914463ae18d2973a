/*
 * Shows one laid-out page to scale, prints it through the system's dialog or saves it through a
 * PDF printer. showPage() hands the page to state_, and from there the preview, printOn() and the
 * printer settings read the chosen paper's layout back, so they stay in step. drawPage() draws it
 * from millimetres at whatever scale the caller gives. The bar is measured from its captions:
 * bar() gives the widths, widenForTheBar() makes room for them and layOut() places the controls,
 * so captions and the box's visibility must be set before those run.
 */
#include "win32/delivery_note_window.h"

#include <commctrl.h>
#include <objbase.h>  // before commdlg.h: the print dialog's COM types
#include <commdlg.h>
#include <shlobj.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forms/runtime.h"
#include "statement/statement_view.h"
#include "win32/dpi.h"
#include "win32/print_and_save.h"
#include "win32/printed_pages.h"
#include "win32/report_controls.h"
#include "win32/statement_window.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

constexpr wchar_t kWindowClass[] = L"SonghuoDeliveryNoteWindow";
constexpr wchar_t kPreviewClass[] = L"SonghuoDeliveryNotePreview";
constexpr std::string_view kSavePdfCaption = "保存为PDF…";
constexpr std::string_view kNoPdfPrinter = "保存为PDF（本机没有PDF打印机）";

// Rounds to the nearest pixel, so a thin measure can come out as 0: 0.1 mm at 3.78 pixels per mm
// is 0.378. Callers that need something visible take at least 1.
int px(double mm, double pixelsPerMm) { return static_cast<int>(std::lround(mm * pixelsPerMm)); }

// Asks twice: the first call fails but gives the length in characters, terminating zero included,
// the second fills the buffer. The zero is then cut off. Empty where there is no default printer.
std::wstring defaultPrinter() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) return {};
    name.resize(std::wcslen(name.c_str()));
    return name;
}

}  // namespace

// Leaves the device context as it found it: colours and background mode come back with RestoreDC,
// and each pen or font is selected out again before it is deleted, since GDI objects must not be
// deleted while selected.
void drawPage(HDC dc, const PageLayout& page, double pixelsPerMm, POINT origin) {
    const int savedState = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    LOGFONTW face = logFontOf(kDefaultFont, 96);
    for (const PageItem& item : page.items) {
        const int left = origin.x + px(item.x, pixelsPerMm), top = origin.y + px(item.y, pixelsPerMm);
        // The far edge is rounded from the sum, not from the width alone, so items that share an
        // edge in millimetres share it in pixels. At 1.5 pixels per mm, x 1 and width 1 give 2 to
        // 3; a width rounded by itself would end at 4.
        const int right = origin.x + px(item.x + item.width, pixelsPerMm);
        const int bottom = origin.y + px(item.y + item.height, pixelsPerMm);
        if (item.kind == PageItem::Kind::Line) {
            // For a line, width and height are the way from its start to its end, so one of them
            // is 0 for a level or upright line.
            HPEN pen = CreatePen(PS_SOLID, std::max(1, px(item.lineWidth, pixelsPerMm)), RGB(0, 0, 0));
            const HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, left, top, nullptr);
            LineTo(dc, right, bottom);
            SelectObject(dc, old);
            DeleteObject(pen);
            continue;
        }
        if (item.text.empty()) continue;
        // Points to millimetres to pixels: 12 points are 4.23 mm, at 23.62 pixels per mm (600 DPI)
        // 100 pixels. The minus sign asks for the height of the characters without the leading
        // above them. It replaces the height that came with the default font, so the 96 given
        // there has no effect on it.
        face.lfHeight = -std::max(1, px(item.points * 25.4 / 72, pixelsPerMm));
        face.lfWidth = 0;
        face.lfWeight = item.bold ? FW_BOLD : FW_NORMAL;
        HFONT font = CreateFontIndirectW(&face);
        const HGDIOBJ old = SelectObject(dc, font);
        const std::wstring text = widen(item.text);
        RECT box{left, top, right, bottom};
        const UINT align = item.align == Align::Center ? DT_CENTER : item.align == Align::Right ? DT_RIGHT : DT_LEFT;
        // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an & in the
        // text from becoming an underline. Text too long for its box is clipped to it.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    RestoreDC(dc, savedState);
}

// Takes the driver's own defaults, changes the paper in them and lets the driver merge the result.
// An empty vector means that no settings could be had.
std::vector<BYTE> printerSettingsFor(const std::wstring& printerName, const PageLayout& page) {
    std::wstring name = printerName.empty() ? defaultPrinter() : printerName;
    HANDLE printer = nullptr;
    if (name.empty() || !OpenPrinterW(name.data(), &printer, nullptr)) return {};
    std::vector<BYTE> settings;
    // With no mode given the call returns the bytes needed, the driver's private part included, so
    // more than sizeof(DEVMODEW) is usual. A failure is negative, which is why the comparison
    // below is made in signed LONG.
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size >= static_cast<LONG>(sizeof(DEVMODEW))) {
        settings.resize(static_cast<std::size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
        if (DocumentPropertiesW(nullptr, printer, name.data(), mode, nullptr, DM_OUT_BUFFER) == IDOK) {
            // A length, width or form name left from the defaults could override the paper size
            // chosen here, so their flags go first; the 241×140 form sets two of them again.
            mode->dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
            mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
            // The form is not among the lying papers: its width of 241 mm is already the longer
            // side, and turning it would swap the two.
            const bool lying = page.paper == Paper::A5Landscape || page.paper == Paper::A4Landscape;
            mode->dmOrientation = lying ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            switch (page.paper) {
                case Paper::Form241x140:
                    // A size of the user's, in tenths of a millimetre, fed at its width.
                    mode->dmPaperSize = DMPAPER_USER;
                    mode->dmPaperWidth = 2410;
                    mode->dmPaperLength = 1400;
                    mode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
                    break;
                case Paper::A5Landscape: mode->dmPaperSize = DMPAPER_A5; break;
                case Paper::A4Portrait:
                case Paper::A4Landscape: mode->dmPaperSize = DMPAPER_A4; break;
            }
            // The driver takes what it can of them into its own part.
            std::vector<BYTE> merged(settings.size());
            if (DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(merged.data()), mode,
                                    DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK) {
                // Taken only on success. Where the driver refuses the merge, the settings edited
                // above are still returned; that is why it writes into a buffer of its own.
                settings = std::move(merged);
            }
        } else {
            // The buffer was sized but not filled, so it must not reach a caller as settings.
            settings.clear();
        }
    }
    ClosePrinter(printer);
    return settings;
}

DeliveryNoteWindow& DeliveryNoteWindow::show(Runtime& runtime) {
    // Construction and create() are separate steps because CreateWindowExW sends messages to the
    // window, with this object as their target, before it returns.
    return showOne([&] {
        auto* w = new DeliveryNoteWindow(runtime);
        w->create();
        return w;
    });
}

// The PDF printer is looked up once for each window, so the button's caption, its enabled state
// and savePdf() go by the same answer.
DeliveryNoteWindow::DeliveryNoteWindow(Runtime& runtime) : runtime_(runtime), pdfPrinter_(findPdfPrinter()) {}

DeliveryNoteWindow::~DeliveryNoteWindow() = default;

void DeliveryNoteWindow::create() {
    // A window class can be registered only once in a process, so the static runs this for the
    // first window alone. The preview's class is a copy with its own procedure and no background
    // brush, as it paints its whole area itself.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW kind = ownedWindowClass<DeliveryNoteWindow>(kWindowClass);
        WNDCLASSEXW preview = kind;
        preview.lpfnWndProc = previewProcedure;
        preview.hIcon = nullptr;
        preview.hbrBackground = nullptr;
        preview.lpszClassName = kPreviewClass;
        return RegisterClassExW(&kind) != 0 && RegisterClassExW(&preview) != 0;
    }();
    (void)registered;
    // The DPI is known only once the window exists, so it is created at the plain figures and then
    // resized for a client area of 820 by 560 at 96 DPI, which is 1230 by 840 at 144.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"送货单", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 820, 560, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    const UINT d = dpiOf(window_);
    const RECT frame = frameAround({0, 0, scaled(820, d), scaled(560, d)}, WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, d);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font_ = Font(kDefaultFont, d);

    // Its id of 0 is how layOut() finds the label again; no other child may have that id.
    createControl(window_, L"STATIC", "纸张：", SS_LEFT | SS_CENTERIMAGE, 0, font_.get());
    // Without CBS_SORT the entries keep the order they are added in, which lets the selected index
    // serve as the index of the paper.
    createControl(window_, WC_COMBOBOXW, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kPaper, font_.get());
    createControl(window_, L"BUTTON", "", BS_AUTOCHECKBOX | WS_TABSTOP, kChoice, font_.get());
    createControl(window_, L"BUTTON", "打印…", BS_PUSHBUTTON | WS_TABSTOP, kPrint, font_.get());
    createControl(window_, L"BUTTON", pdfPrinter_.empty() ? kNoPdfPrinter : kSavePdfCaption,
                  BS_PUSHBUTTON | WS_TABSTOP | (pdfPrinter_.empty() ? WS_DISABLED : 0), kSavePdf, font_.get());
    createControl(window_, L"BUTTON", "关闭", BS_PUSHBUTTON | WS_TABSTOP, kClose, font_.get());
    // The picture buttons start disabled; showPage() enables them where the page allows a picture.
    createControl(window_, L"BUTTON", "复制为图片", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kCopyPicture,
                  font_.get());
    createControl(window_, L"BUTTON", "保存为图片…", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSavePicture,
                  font_.get());
    HWND preview = CreateWindowExW(WS_EX_CLIENTEDGE, kPreviewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreview)), GetModuleHandleW(nullptr),
                                   nullptr);
    // Messages sent while the preview was being created found no object here, so
    // previewProcedure() must bear a null pointer.
    SetWindowLongPtrW(preview, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Needs the controls, since it measures their captions. It may change nothing and so cause no
    // WM_SIZE, hence the explicit layOut().
    widenForTheBar();
    layOut();
}

// The caption's width in the window's font, in pixels.
int DeliveryNoteWindow::captionWidth(HWND control) const {
    const std::wstring text = widen(controlText(control));
    HDC dc = GetDC(control);
    // A fresh device context holds the system font, so without this the width would be measured in
    // the wrong one.
    const HGDIOBJ old = SelectObject(dc, font_.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// The bar's controls from the left: the label, the paper, the box (where
// the page offers one); and 打印…, 保存为PDF…, 关闭 from the right. Each as
// wide as its caption needs (the PDF button's is long where it says there
// is no PDF printer), so that none lies over another.
DeliveryNoteWindow::Bar DeliveryNoteWindow::bar() const {
    const UINT d = dpiOf(window_);
    Bar b;
    b.gap = scaled(9, d);
    b.label = scaled(48, d);
    b.paper = scaled(260, d);
    HWND choice = control(kChoice);
    // The box itself and the room between it and its caption.
    // (Its own style: the window itself may not be shown yet.)
    const bool shown = choice && (GetWindowLongPtrW(choice, GWL_STYLE) & WS_VISIBLE) != 0;
    // 0 stands for no box; the sums here and in layOut() then leave out its gap too.
    b.choice = shown ? captionWidth(choice) + scaled(24, d) : 0;
    // layOut() places the buttons by index, so this order must match the one there.
    for (const Control id : {kPrint, kSavePdf, kClose}) {
        const int least = scaled(id == kClose ? 80 : 110, d);
        b.buttons.push_back(std::max(least, captionWidth(control(id)) + scaled(24, d)));
    }
    // At 96 DPI without the box: 9 + 48 + 260 + 9 = 326. Buttons at their least widths of 110, 110
    // and 80 add 327 with their gaps, 653 in all.
    b.width = b.gap + b.label + b.paper + b.gap + (b.choice > 0 ? b.choice + b.gap : 0);
    for (const int w : b.buttons) b.width += w + b.gap;
    return b;
}

// The window at least as wide as its bar.
void DeliveryNoteWindow::widenForTheBar() {
    RECT client{};
    GetClientRect(window_, &client);
    const int wanted = bar().width;
    // Only ever widens; a window the user has made larger keeps its size.
    if (static_cast<int>(client.right) >= wanted) return;
    RECT frame{};
    GetWindowRect(window_, &frame);
    // Adding the client area's shortfall to the outer width leaves the frame out of the reckoning:
    // a client 700 wide and a bar of 760 add 60.
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + wanted - client.right, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Every control drawn again where it now stands, none left half drawn
    // where it stood.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// As the Qt window: the paper choice and the buttons in a row at the top,
// the preview taking the rest.
void DeliveryNoteWindow::layOut() {
    const UINT d = dpiOf(window_);
    RECT client{};
    GetClientRect(window_, &client);
    const Bar b = bar();
    const int gap = b.gap, row = scaled(26, d);
    auto place = [&](HWND control, int x, int y, int w, int h) { MoveWindow(control, x, y, std::max(w, 0), h, TRUE); };
    HWND label = nullptr;
    for (HWND child = GetWindow(window_, GW_CHILD); child && !label; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 0) label = child;
    }
    place(label, gap, gap, b.label, row);
    // A drop-down list's height is that of its list.
    place(control(kPaper), gap + b.label, gap, b.paper, row * 6);
    const int choiceLeft = 2 * gap + b.label + b.paper;
    place(control(kChoice), choiceLeft, gap, b.choice, row);
    // From the right edge; where the window is narrower than the bar (never
    // below its least width), on from the box rather than over it.
    int buttonsWidth = 0;
    for (const int w : b.buttons) buttonsWidth += w + gap;
    // buttonsWidth counts a gap after the last button, which becomes the right margin. With a
    // client 820 wide and 327 for the buttons they start at 493.
    int x = std::max(static_cast<int>(client.right) - buttonsWidth, choiceLeft + (b.choice > 0 ? b.choice + gap : 0));
    const Control order[] = {kPrint, kSavePdf, kClose};
    for (std::size_t i = 0; i < b.buttons.size(); ++i) {
        place(control(order[i]), x, gap - scaled(1, d), b.buttons[i], row + scaled(2, d));
        x += b.buttons[i] + gap;
    }
    // The pictures' buttons at the foot, right.
    const int foot = client.bottom - gap - row - scaled(2, d);
    int right = client.right - gap;
    // Placed from the right edge inwards, so the first named stands outermost.
    for (const Control id : {kSavePicture, kCopyPicture}) {
        const int w = std::max(scaled(110, d), captionWidth(control(id)) + scaled(24, d));
        place(control(id), right - w, foot, w, row + scaled(2, d));
        right -= w + gap;
    }
    const int top = gap + row + gap;
    place(control(kPreview), gap, top, client.right - 2 * gap, foot - gap - top);
    // The sheet is scaled to the whole area, so after a change of size none of the old drawing
    // fits.
    InvalidateRect(control(kPreview), nullptr, TRUE);
}

void DeliveryNoteWindow::showPage(const PrintedPage& page) {
    HWND paper = control(kPaper);
    // Comes first: all that follows reads the page and the chosen paper from state_.
    state_.show(page);
    SendMessageW(paper, CB_RESETCONTENT, 0, 0);
    for (const PageLayout& p : state_.page().papers) {
        SendMessageW(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(p.paperName).c_str()));
    }
    // Neither this nor BM_SETCHECK below sends the notification a user's own choice would, so
    // filling the controls does not run back into handle().
    SendMessageW(paper, CB_SETCURSEL, static_cast<WPARAM>(state_.chosenIndex()), 0);
    HWND choice = control(kChoice);
    const std::optional<PageChoice>& offered = state_.page().choice;
    setControlText(choice, offered ? offered->caption : std::string());
    SendMessageW(choice, BM_SETCHECK, offered && offered->ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Caption and visibility must be settled before widenForTheBar(), as bar() reads both.
    ShowWindow(choice, offered ? SW_SHOW : SW_HIDE);
    setControlText(window_, state_.page().title);
    for (const Control id : {kCopyPicture, kSavePicture}) EnableWindow(control(id), state_.pictureAllowed());
    widenForTheBar();
    layOut();
    InvalidateRect(control(kPreview), nullptr, TRUE);
}

// The sheet, white on grey, as large as the area lets it be.
void DeliveryNoteWindow::drawPreview(HDC dc, const RECT& area) const {
    HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
    FillRect(dc, &area, grey);
    DeleteObject(grey);
    const PageLayout& page = chosen();
    // A page without a width leaves the plain grey, and the division below is spared a zero.
    if (page.width <= 0) return;
    // Pixels per millimetre, the tighter of the two directions, with 12 pixels of grey left on
    // each side. A page of 210 by 148 mm in an area of 844 by 524 gets min(3.90, 3.38), a sheet of
    // 709 by 500.
    const double scale = std::min((area.right - area.left - 24.0) / page.width, (area.bottom - area.top - 24.0) / page.height);
    // The area is no larger than its margins.
    if (scale <= 0) return;
    const int w = px(page.width, scale), h = px(page.height, scale);
    const RECT sheet{(area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2, 0, 0};
    const RECT paper{sheet.left, sheet.top, sheet.left + w, sheet.top + h};
    FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawPage(dc, page, scale, {paper.left, paper.top});
}

int DeliveryNoteWindow::printOn(HDC dc, const std::wstring& output) const {
    return printPagesOn(dc, output, state_.page().title, {chosen()}, nullptr);
}

void DeliveryNoteWindow::print() {
    // The empty name starts the dialog from the default printer's settings; the printing itself
    // goes to the device context handed back.
    printThroughDialog(runtime_, window_, printerSettingsFor({}, chosen()),
                       [this](HDC dc, const std::wstring& output) { return printOn(dc, output); }, "打印送货单失败。");
}

bool DeliveryNoteWindow::savePdf(const std::wstring& path) {
    const std::vector<BYTE> settings = pdfPrinter_.empty() ? std::vector<BYTE>{} : printerSettingsFor(pdfPrinter_, chosen());
    // Called without a PDF printer too, so that this case is reported through the same error path.
    const DWORD error = printToPdf(pdfPrinter_, settings, path,
                                   [this](HDC dc, const std::wstring& output) { return printOn(dc, output); });
    if (error != 0) tellSaveFailed(runtime_, path, error);
    return error == 0;
}

void DeliveryNoteWindow::askAndSavePdf() {
    // No path means the user cancelled. The result of savePdf() can be dropped, as it has told of
    // a failure itself.
    if (const auto path = askWhereToSave(window_, "保存送货单", "PDF 文件", "pdf", state_.offeredName())) savePdf(*path);
}

LRESULT CALLBACK DeliveryNoteWindow::previewProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<DeliveryNoteWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Here the caller supplies the device context in w, so the drawing goes straight to it,
    // without BeginPaint.
    if (self && message == WM_PRINTCLIENT) {
        RECT area{};
        GetClientRect(window, &area);
        self->drawPreview(reinterpret_cast<HDC>(w), area);
        return 0;
    }
    if (self && message == WM_PAINT) {
        paintOffScreen(window, [self](HDC dc, const RECT& area) { self->drawPreview(dc, area); });
        return 0;
    }
    // Claims the background as erased: drawPreview() fills the whole area, and erasing first would
    // only flicker.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, w, l);
}

LRESULT DeliveryNoteWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            layOut();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            // Never so narrow that the bar's controls would lie over each other.
            RECT frame{}, client{};
            GetWindowRect(window_, &frame);
            GetClientRect(window_, &client);
            const int least = std::max(scaled(640, dpiOf(window_)), bar().width);
            // The limit is for the whole window, so the frame's width is added: a bar of 653 and a
            // frame of 16 give 669. The height of 360 already includes the frame.
            limits->ptMinTrackSize = {least + (frame.right - frame.left) - client.right, scaled(360, dpiOf(window_))};
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(w) == kPaper && HIWORD(w) == CBN_SELCHANGE) {
                state_.choosePaper(static_cast<int>(SendMessageW(control(kPaper), CB_GETCURSEL, 0, 0)));
                InvalidateRect(control(kPreview), nullptr, TRUE);
                return 0;
            }
            // Must follow the test for the paper list, whose CBN_SELCHANGE is not BN_CLICKED and
            // would leave here.
            if (HIWORD(w) != BN_CLICKED) break;
            switch (LOWORD(w)) {
                case kPrint: print(); return 0;
                case kSavePdf: if (!pdfPrinter_.empty()) askAndSavePdf(); return 0;
                // Destroying the window runs its last messages before the call returns, so nothing
                // of this object is touched afterwards.
                case kClose: DestroyWindow(window_); return 0;
                case kCopyPicture: state_.copyPicture(runtime_); return 0;
                case kSavePicture: state_.savePicture(runtime_); return 0;
                // The box is an automatic one and has already changed when the click arrives, so
                // this reads the new state.
                case kChoice: state_.tick(IsDlgButtonChecked(window_, kChoice) == BST_CHECKED); return 0;
                default: break;
            }
            break;
        case WM_DPICHANGED:
            followDpiChange(window_, w, l, font_);
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, w, l);
}

}  // namespace songhuo
