#include "win32/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "forms/form_layout.h"
#include "forms/runtime.h"
#include "platform/input_modes.h"
#include "win32/dpi.h"
#include "win32/resources.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

constexpr wchar_t kWindowClass[] = L"SonghuoFormWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
// Subclass ids: one procedure for the boxes and buttons, one for the lists.
constexpr UINT_PTR kControlSubclass = 1;
constexpr UINT_PTR kListSubclass = 2;
// Room above and below the text of a row of the list of choices.
constexpr int kRowPadding = 6;

COLORREF colorOf(Rgb c) { return RGB(c.r, c.g, c.b); }

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

void registerWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        // The common controls a form can hold beyond the standard ones.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance();
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kWindowClass;
        wc.hIcon = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(SONGHUO_ICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(SONGHUO_ICON), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

std::wstring windowText(HWND h) {
    const int length = GetWindowTextLengthW(h);
    std::wstring s(static_cast<std::size_t>(length) + 1, L'\0');
    s.resize(static_cast<std::size_t>(GetWindowTextW(h, s.data(), length + 1)));
    return s;
}

// A lone LF breaks a line in the box as CR LF does.
std::wstring withCrLf(const std::wstring& s) {
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\n' && (i == 0 || s[i - 1] != L'\r')) out += L'\r';
        out += s[i];
    }
    return out;
}

bool isOneLineEdit(const ControlForm& c) { return c.kind == ControlKind::Edit && !c.multiLine; }

std::wstring clipboardLine(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    // A one-line box takes the first line of what is pasted.
    return text.substr(0, text.find_first_of(L"\r\n"));
}

}  // namespace

std::int32_t shiftState() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) + (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) +
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

FormWindow::FormWindow(const WindowForm& form, Runtime& runtime) : form_(form), runtime_(runtime) {
    registerWindowClass(&FormWindow::windowProc);
    clientWidth_ = clientWidth(form);
    clientHeight_ = form.stored.height;
    const UINT systemDpi = dpiOf(nullptr);
    window_ = CreateWindowExW(0, kWindowClass, widen(form.caption).c_str(), kWindowStyle,
                              scaled(form.stored.left, systemDpi), scaled(form.stored.top, systemDpi),
                              scaled(clientWidth_, systemDpi), scaled(clientHeight_, systemDpi), nullptr, nullptr,
                              instance(), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    build();
    layOut();
    building_ = false;
}

FormWindow::~FormWindow() {
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (auto& [color, b] : brushes_) DeleteObject(b);
}

void FormWindow::build() {
    controls_.reserve(form_.controls.size());
    for (const ControlForm& c : form_.controls) controls_.emplace_back(&c);
    for (Control& c : controls_) c.place = placeInWindow(form_, *c.form);
    // Bottom to top: each control made is put above those made before it.
    for (const ControlForm* f : stackingOrder(form_)) {
        for (Control& c : controls_) {
            if (c.form == f) create(c);
        }
    }
    UINT_PTR timerId = 1;
    for (Control& c : controls_) {
        if (c.form->kind != ControlKind::Timer) continue;
        // It ticks for as long as the window exists.
        c.timer = SetTimer(window_, timerId++, static_cast<UINT>(c.form->intervalMs), nullptr);
    }
    for (const ControlForm* f : tabChain(form_)) tabChain_.push_back(control(f->name));
    if (!tabChain_.empty()) lastFocus_ = tabChain_.front();
}

void FormWindow::create(Control& c) {
    const ControlForm& f = *c.form;
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    std::wstring caption = widen(f.caption);
    switch (f.kind) {
        case ControlKind::Edit:
            windowClass = L"EDIT";
            exStyle = WS_EX_CLIENTEDGE;
            if (f.multiLine) {
                style |= ES_MULTILINE | ES_AUTOVSCROLL | (f.verticalScrollBar ? WS_VSCROLL : 0);
            } else {
                style |= ES_AUTOHSCROLL;
            }
            if (f.mode == InputMode::ReadOnly) style |= ES_READONLY;
            if (f.mode == InputMode::Password) style |= ES_PASSWORD;
            caption.clear();
            break;
        case ControlKind::Label:
            // Qt-like labels: one line, centred in their height, '&' shown.
            style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
            break;
        case ControlKind::Button:
            windowClass = L"BUTTON";
            style |= BS_PUSHBUTTON;
            break;
        case ControlKind::GroupBox:
            windowClass = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Progress:
            windowClass = PROGRESS_CLASSW;
            caption.clear();
            break;
        case ControlKind::Squares:
            // Drawn by the window (WM_DRAWITEM) from its text, the rows.
            style |= SS_OWNERDRAW;
            caption.clear();
            break;
        case ControlKind::Timer: return;
    }
    if (f.tabOrder >= 0) style |= WS_TABSTOP;
    c.handle = CreateWindowExW(exStyle, windowClass, caption.c_str(), style, 0, 0, 0, 0, window_, nullptr,
                               instance(), nullptr);
    SetWindowPos(c.handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Empty until the program sets it going: no part of 100 shown as done.
    if (f.kind == ControlKind::Progress) SendMessageW(c.handle, PBM_SETRANGE32, 0, 0);
    if (f.kind == ControlKind::Edit) {
        if (f.mode == InputMode::Password) SendMessageW(c.handle, EM_SETPASSWORDCHAR, L'*', 0);
        if (f.maxLength > 0) SendMessageW(c.handle, EM_LIMITTEXT, static_cast<WPARAM>(f.maxLength), 0);
    }
    if (f.kind == ControlKind::Edit || f.kind == ControlKind::Button) {
        SetWindowSubclass(c.handle, &FormWindow::controlProc, kControlSubclass, reinterpret_cast<DWORD_PTR>(this));
    }
}

// Places and fonts for the window's DPI: at the start, and again when the
// window moves to a monitor of another scale.
void FormWindow::layOut() {
    const UINT d = dpi();
    if (d != fontDpi_) {
        defaultFont_ = Font(kDefaultFont, d);
        for (Control& c : controls_) {
            if (c.form->font) c.font = Font(*c.form->font, d);
        }
        fontDpi_ = d;
    }
    for (const Control& c : controls_) {
        if (!c.handle) continue;
        SendMessageW(c.handle, WM_SETFONT, reinterpret_cast<WPARAM>(c.font.get() ? c.font.get() : defaultFont_.get()),
                     FALSE);
        placeControl(c);
        if (c.list) {
            SendMessageW(c.list, WM_SETFONT, SendMessageW(c.handle, WM_GETFONT, 0, 0), FALSE);
            if (IsWindowVisible(c.list)) placeList(c);
        }
    }
    resizeClient();
    InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::placeControl(const Control& c) {
    const UINT d = dpi();
    SetWindowPos(c.handle, nullptr, scaled(c.place.left, d), scaled(c.place.top, d), scaled(c.place.width, d),
                 scaled(c.place.height, d), SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::resizeClient() {
    const UINT d = dpi();
    const RECT frame = frameAround(RECT{0, 0, scaled(clientWidth_, d), scaled(clientHeight_, d)}, kWindowStyle, 0, d);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT FormWindow::dpi() const { return dpiOf(window_); }

void FormWindow::show() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
}

void FormWindow::hide() { ShowWindow(window_, SW_HIDE); }

FormWindow::Control* FormWindow::find(std::string_view name) {
    for (Control& c : controls_) {
        if (c.form->name == name) return &c;
    }
    return nullptr;
}

const FormWindow::Control* FormWindow::find(std::string_view name) const {
    return const_cast<FormWindow*>(this)->find(name);
}

FormWindow::Control* FormWindow::find(HWND handle) {
    if (!handle) return nullptr;
    for (Control& c : controls_) {
        if (c.handle == handle) return &c;
    }
    return nullptr;
}

HWND FormWindow::control(std::string_view name) const {
    const Control* c = find(name);
    return c ? c->handle : nullptr;
}

const ControlForm* FormWindow::formOf(HWND handle) const {
    const Control* c = const_cast<FormWindow*>(this)->find(handle);
    return c ? c->form : nullptr;
}

std::optional<Rect> FormWindow::place(std::string_view name) const {
    const Control* c = find(name);
    return c ? std::optional<Rect>(c->place) : std::nullopt;
}

std::string FormWindow::text(std::string_view name) const {
    const Control* c = find(name);
    if (c && c->handle && c->form->kind == ControlKind::Progress) {
        const auto maximum = SendMessageW(c->handle, PBM_GETRANGE, FALSE, 0);
        const auto value = SendMessageW(c->handle, PBM_GETPOS, 0, 0);
        return std::to_string(value) + "/" + std::to_string(maximum);
    }
    return c && c->handle ? narrow(windowText(c->handle)) : std::string();
}

void FormWindow::setProgress(std::string_view name, int value, int maximum) {
    const Control* c = find(name);
    if (!c || !c->handle || c->form->kind != ControlKind::Progress) return;
    SendMessageW(c->handle, PBM_SETRANGE32, 0, maximum);
    SendMessageW(c->handle, PBM_SETPOS, static_cast<WPARAM>(value), 0);
    // Drawn now: the operation that sets it goes on without the events.
    RedrawWindow(c->handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void FormWindow::setText(std::string_view name, std::string_view utf8) {
    Control* c = find(name);
    if (!c || !c->handle) return;
    std::wstring s = widen(utf8);
    const ControlForm& f = *c->form;
    if (f.kind == ControlKind::Edit && f.multiLine) s = withCrLf(s);
    // A box with a length limit holds no more, whoever sets it.
    if (f.kind == ControlKind::Edit && f.maxLength > 0 && s.size() > static_cast<std::size_t>(f.maxLength)) {
        s.resize(static_cast<std::size_t>(f.maxLength));
    }
    // The same text again changes nothing, and tells no change handler of
    // one, as a Qt box does not.
    if (f.kind != ControlKind::Edit || windowText(c->handle) != s) SetWindowTextW(c->handle, s.c_str());
    if (isOneLineEdit(f)) {
        // The cursor after the text, nothing selected.
        SendMessageW(c->handle, EM_SETSEL, s.size(), static_cast<LPARAM>(s.size()));
    }
    if (f.kind == ControlKind::Squares) InvalidateRect(c->handle, nullptr, TRUE);
    if (f.kind == ControlKind::Label) {
        // A label draws no background of its own (captions may overlap):
        // the window clears what the old caption covered.
        RECT r;
        GetWindowRect(c->handle, &r);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        RedrawWindow(window_, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void FormWindow::setTextColor(std::string_view name, Rgb color) {
    Control* c = find(name);
    if (!c || !c->handle || c->form->kind != ControlKind::Label) return;
    c->textColor = color;
    // Drawn again over the window's background, as a new caption is.
    RECT r;
    GetWindowRect(c->handle, &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    RedrawWindow(window_, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void FormWindow::focus(std::string_view name) {
    Control* c = find(name);
    if (!c || !c->handle) return;
    lastFocus_ = c->handle;
    SetFocus(c->handle);
    if (isOneLineEdit(*c->form)) SendMessageW(c->handle, EM_SETSEL, 0, -1);
}

void FormWindow::setGeometry(Geometry what, int pixels) {
    const UINT d = dpi();
    RECT r;
    GetWindowRect(window_, &r);
    switch (what) {
        case Geometry::Left:
            SetWindowPos(window_, nullptr, scaled(pixels, d), r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case Geometry::Top:
            SetWindowPos(window_, nullptr, r.left, scaled(pixels, d), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case Geometry::Height:
            clientHeight_ = std::max(pixels, 0);
            resizeClient();
            break;
    }
}

void FormWindow::setGeometry(std::string_view name, Geometry what, int pixels) {
    Control* c = find(name);
    if (!c || !c->handle) return;
    int move = 0;
    switch (what) {
        case Geometry::Left: move = pixels - c->place.left; break;
        case Geometry::Top: move = pixels - c->place.top; break;
        case Geometry::Height: c->place.height = std::max(pixels, 0); break;
    }
    // A group box takes what it holds along.
    for (Control& other : controls_) {
        const bool held = &other == c || (c->form->kind == ControlKind::GroupBox && other.form->parent == c->form->name);
        if (!held || !move || !other.handle) continue;
        (what == Geometry::Left ? other.place.left : other.place.top) += move;
        placeControl(other);
    }
    placeControl(*c);
    InvalidateRect(window_, nullptr, TRUE);
}

// The list of choices: a child of the window above every control, never
// taking the focus, so that the box keeps every key; a click on a row is the
// only input it takes.
void FormWindow::showChoices(std::string_view box, const std::vector<std::string>& rowsUtf8, int highlighted) {
    Control* c = find(box);
    if (!c || !c->handle) return;
    if (rowsUtf8.empty()) {
        if (c->list) ShowWindow(c->list, SW_HIDE);
        return;
    }
    if (!c->list) {
        c->list = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, 0, 0, 0, 0, window_, nullptr, instance(),
                                  nullptr);
        SendMessageW(c->list, WM_SETFONT, SendMessageW(c->handle, WM_GETFONT, 0, 0), FALSE);
        SetWindowSubclass(c->list, &FormWindow::listProc, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
    }
    bool same = static_cast<std::size_t>(SendMessageW(c->list, LB_GETCOUNT, 0, 0)) == rowsUtf8.size();
    for (std::size_t i = 0; same && i < rowsUtf8.size(); ++i) {
        const auto length = SendMessageW(c->list, LB_GETTEXTLEN, i, 0);
        std::wstring row(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        row.resize(static_cast<std::size_t>(
            std::max<LRESULT>(SendMessageW(c->list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data())), 0)));
        same = row == widen(rowsUtf8[i]);
    }
    if (!same) {
        SendMessageW(c->list, WM_SETREDRAW, FALSE, 0);
        SendMessageW(c->list, LB_RESETCONTENT, 0, 0);
        for (const std::string& row : rowsUtf8) {
            SendMessageW(c->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(row).c_str()));
        }
        SendMessageW(c->list, WM_SETREDRAW, TRUE, 0);
    }
    SendMessageW(c->list, LB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
    placeList(*c);
    InvalidateRect(c->list, nullptr, TRUE);
}

void FormWindow::placeList(const Control& c) {
    // Rows as high as a line of the box, with room around the text.
    HDC dc = GetDC(c.list);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(c.handle, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(c.list, dc);
    const UINT d = dpi();
    const int rowHeight = tm.tmHeight + scaled(kRowPadding, d);
    SendMessageW(c.list, LB_SETITEMHEIGHT, 0, rowHeight);
    const int rows = static_cast<int>(SendMessageW(c.list, LB_GETCOUNT, 0, 0));
    const int border = 2 * GetSystemMetrics(SM_CYBORDER);
    SetWindowPos(c.list, HWND_TOP, scaled(c.place.left, d), scaled(c.place.top + c.place.height, d),
                 scaled(c.place.width, d), rowHeight * rows + border, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

std::optional<int> FormWindow::shownChoice(std::string_view box) const {
    const Control* c = find(box);
    if (!c || !c->list || !IsWindowVisible(c->list)) return std::nullopt;
    const auto row = SendMessageW(c->list, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

HWND FormWindow::choiceList(std::string_view box) const {
    const Control* c = find(box);
    return c ? c->list : nullptr;
}

void FormWindow::moveFocus(HWND from, bool backwards) {
    if (tabChain_.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(tabChain_.size());
    const auto at = std::find(tabChain_.begin(), tabChain_.end(), from) - tabChain_.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        const std::ptrdiff_t i = ((at + (backwards ? -step : step)) % n + n) % n;
        HWND next = tabChain_[static_cast<std::size_t>(i)];
        if (!IsWindowVisible(next) || !IsWindowEnabled(next)) continue;
        focus(formOf(next)->name);
        return;
    }
}

bool FormWindow::admits(const Control& c, UINT message, WPARAM wParam) const {
    std::wstring s = windowText(c.handle);
    DWORD start = 0, end = 0;
    SendMessageW(c.handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, static_cast<DWORD>(s.size()));
    end = std::clamp<DWORD>(end, start, static_cast<DWORD>(s.size()));
    const bool selection = start != end;
    switch (message) {
        case WM_CHAR:
            if (wParam == VK_BACK) {
                if (selection) s.erase(start, end - start);
                else if (start > 0) s.erase(start - 1, 1);
            } else if (wParam == 0x7F) {
                return false;  // Ctrl+Backspace: a word gone at once, unforeseeable here
            } else if (wParam >= 0x20) {
                s.replace(start, end - start, 1, static_cast<wchar_t>(wParam));
            }
            break;
        case WM_KEYDOWN:  // Delete
            if (GetKeyState(VK_SHIFT) < 0 || selection) s.erase(start, end - start);
            else if (start < s.size()) s.erase(start, 1);
            break;
        case WM_PASTE: s.replace(start, end - start, clipboardLine(window_)); break;
        case WM_CUT:
        case WM_CLEAR: s.erase(start, end - start); break;
        default: break;
    }
    return admitsIntegerEntry(narrow(s));
}

HBRUSH FormWindow::brush(Rgb color) {
    const std::uint32_t key = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    auto it = brushes_.find(key);
    if (it == brushes_.end()) it = brushes_.emplace(key, CreateSolidBrush(colorOf(color))).first;
    return it->second;
}

namespace {

// Counts the handlers running in the window for the time of one message.
class Running {
public:
    explicit Running(int& count) : count_(count) { ++count_; }
    ~Running() { --count_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& count_;
};

}  // namespace

namespace {

// The rows of 1 and 0 as large whole-pixel black squares as fit, centred on white.
void drawSquares(HDC dc, const RECT& r, const std::wstring& text) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    std::vector<std::wstring> rows;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of(L"\r\n", at);
        if (end == std::wstring::npos) end = text.size();
        if (end > at) rows.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (rows.empty()) return;
    const int n = static_cast<int>(rows.size());
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int module = std::max(1, std::min(width, height) / n);
    const int left = r.left + (width - module * n) / 2, top = r.top + (height - module * n) / 2;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            if (rows[y][x] != L'1') continue;
            const RECT square{left + x * module, top + y * module, left + (x + 1) * module, top + (y + 1) * module};
            FillRect(dc, &square, black);
        }
    }
}

}  // namespace

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    Running running(self->running_);
    return self->handle(message, wParam, lParam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            Control* c = find(reinterpret_cast<HWND>(lParam));
            if (!c) break;
            const UINT code = HIWORD(wParam);
            if (code == BN_CLICKED && c->form->kind == ControlKind::Button && c->form->onClick) {
                c->form->onClick(runtime_);
            } else if (code == EN_CHANGE && !building_ && c->form->onChange) {
                c->form->onChange(runtime_);
            }
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const Control* c = find(item->hwndItem);
            if (!c || c->form->kind != ControlKind::Squares) break;
            drawSquares(item->hDC, item->rcItem, windowText(item->hwndItem));
            return TRUE;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            const Control* c = find(reinterpret_cast<HWND>(lParam));
            if (!c) break;
            HDC dc = reinterpret_cast<HDC>(wParam);
            const ControlForm& f = *c->form;
            if (f.kind == ControlKind::Label) {
                // No background: the window's shows through, as under a Qt label.
                SetBkMode(dc, TRANSPARENT);
                const std::optional<Rgb> color = c->textColor ? c->textColor : f.textColor;
                SetTextColor(dc, color ? colorOf(*color) : GetSysColor(COLOR_WINDOWTEXT));
                return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
            }
            if (f.kind == ControlKind::Edit && (f.textColor || f.background)) {
                const LRESULT standard = DefWindowProcW(window_, message, wParam, lParam);
                if (f.textColor) SetTextColor(dc, colorOf(*f.textColor));
                if (!f.background) return standard;
                SetBkColor(dc, colorOf(*f.background));
                return reinterpret_cast<LRESULT>(brush(*f.background));
            }
            break;
        }
        case WM_TIMER:
            for (const Control& c : controls_) {
                if (c.timer == wParam && c.form->onTick) {
                    c.form->onTick(runtime_);
                    return 0;
                }
            }
            break;
        case WM_CLOSE:
            if (Handler h = form_.onCloseRequest) {
                h(runtime_);
                return 0;
            }
            hide();
            if (onClosed) onClosed();
            return 0;
        case WM_ACTIVATE:
            // Each window keeps its focused box while another one is active.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focused = GetFocus();
                if (find(focused)) lastFocus_ = focused;
            }
            break;
        case WM_SETFOCUS:
            if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            layOut();
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(control, &FormWindow::controlProc, kControlSubclass);
    FormWindow* window = reinterpret_cast<FormWindow*>(self);
    Control* c = window->find(control);
    if (!c) return DefSubclassProc(control, message, wParam, lParam);
    Running running(window->running_);
    return window->handleControl(*c, message, wParam, lParam);
}

// Key-down goes to the bound handler first; the key then takes its ordinary
// effect in the box, as the handlers neither consume nor pass it on. Enter
// is the one exception, in a box of several lines: there its handler has
// acted on it (the remarks box registers the member), and a line break left
// behind would be a stray empty line the operator never meant to type.
// Tab and Escape never reach an edit control as characters, nor Enter a box
// of one line or one whose handler has taken it: the control would beep at
// them, or put them in the text.
LRESULT FormWindow::handleControl(Control& c, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND h = c.handle;
    const ControlForm& f = *c.form;
    const bool integer = f.kind == ControlKind::Edit && f.mode == InputMode::Integer;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (f.onKeyDown) {
                f.onKeyDown(runtime_, static_cast<std::int32_t>(wParam), shiftState());
                if (!IsWindow(h)) return 0;
            }
            if (message == WM_KEYDOWN && wParam == VK_TAB) {
                moveFocus(h, GetKeyState(VK_SHIFT) < 0);
                return 0;
            }
            if (wParam == VK_RETURN && f.multiLine) return 0;
            if (integer && message == WM_KEYDOWN && wParam == VK_DELETE && !admits(c, message, wParam)) return 0;
            break;
        case WM_CHAR:
            if (wParam == L'\t' || wParam == 0x1B) return 0;
            // A box of several lines without a handler takes Enter as a line break.
            if ((wParam == L'\r' || wParam == L'\n') && (!f.multiLine || f.onKeyDown)) return 0;
            if (integer && !admits(c, message, wParam)) return 0;
            break;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
            if (integer && !admits(c, message, wParam)) return 0;
            break;
        case WM_KILLFOCUS:
            // The list goes with the box's focus.
            if (c.list) ShowWindow(c.list, SW_HIDE);
            break;
        default: break;
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(list, &FormWindow::listProc, kListSubclass);
    FormWindow* window = reinterpret_cast<FormWindow*>(self);
    for (Control& c : window->controls_) {
        if (c.list != list) continue;
        Running running(window->running_);
        return window->handleList(c, message, wParam, lParam);
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// The mouse alone works the list: a press highlights the row under it, its
// release on the same row chooses it. The list's own handling, which would
// take the focus from the box, never sees a click.
LRESULT FormWindow::handleList(Control& c, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto rowAt = [&] {
        const auto hit = SendMessageW(c.list, LB_ITEMFROMPOINT, 0, lParam);
        return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
    };
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            c.pressedRow = rowAt();
            if (c.pressedRow >= 0) SendMessageW(c.list, LB_SETCURSEL, static_cast<WPARAM>(c.pressedRow), 0);
            return 0;
        case WM_LBUTTONUP: {
            const int row = rowAt();
            const bool chosen = row >= 0 && row == c.pressedRow;
            c.pressedRow = -1;
            if (chosen && c.form->onChoose) c.form->onChoose(runtime_, row);
            return 0;
        }
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_KEYDOWN:
        case WM_CHAR:
            return 0;
        default: break;
    }
    return DefSubclassProc(c.list, message, wParam, lParam);
}

}  // namespace songhuo
