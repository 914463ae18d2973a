/*
 * Opens a window that shows one month's figures as a chart, beside two text boxes and a button.
 * lookUp writes a caller's values into the boxes and refresh reads them back from there, so the
 * button and outside callers share one path. The result is kept in chart_, and the chart's child
 * window draws from it through the object pointer stored when that child is created. create has to
 * run before anything uses the controls, since they are found by id under window_.
 */
#include "win32/month_chart_window.h"

#include <commctrl.h>

#include "accounts/report_window_state.h"
#include "forms/runtime.h"
#include "statement/operations.h"
#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32/month_chart_drawing.h"
#include "win32/report_controls.h"
#include "win32/report_windows.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

namespace c = chart_captions;

constexpr wchar_t kWindowClass[] = L"SonghuoMonthChartWindow";
constexpr wchar_t kChartClass[] = L"SonghuoMonthChart";

}  // namespace

MonthChartWindow& MonthChartWindow::show(Runtime& runtime) {
    return showOne([&] {
        auto* w = new MonthChartWindow(runtime);
        w->create();
        return w;
    });
}

MonthChartWindow::MonthChartWindow(Runtime& runtime) : runtime_(runtime) {}

MonthChartWindow::~MonthChartWindow() = default;

void MonthChartWindow::create() {
    // The static runs the registration once per process, since registering the same class name
    // again would fail. The chart's class starts as a copy of the frame's and changes just what
    // differs.
    static const bool registered = [] {
        WNDCLASSEXW kind = ownedWindowClass<MonthChartWindow>(kWindowClass);
        WNDCLASSEXW chart = kind;
        chart.lpfnWndProc = chartProcedure;
        chart.hbrBackground = nullptr;  // the drawing fills it
        chart.hIcon = nullptr;
        chart.lpszClassName = kChartClass;
        return RegisterClassExW(&kind) != 0 && RegisterClassExW(&chart) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, widen(c::kWindowTitle).c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 960, 520, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // The dpi is asked of the window itself, so it is created at unscaled figures first and then
    // resized, keeping its position.
    const UINT d = dpiOf(window_);
    const RECT frame = frameAround({0, 0, scaled(960, d), scaled(520, d)}, WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, d);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    font_ = Font(kDefaultFont, d);

    // Both labels get id 0, and layOut tells them apart by their order alone, so this one has to
    // be created before the customer's.
    createControl(window_, L"STATIC", c::kYearMonth, SS_LEFT | SS_CENTERIMAGE, 0, font_.get());
    enterLooksUp(createControl(window_, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, kYearMonth, font_.get(), WS_EX_CLIENTEDGE),
                 kLookUp);
    createControl(window_, L"STATIC", c::kCustomer, SS_LEFT | SS_CENTERIMAGE, 0, font_.get());
    HWND customer =
        createControl(window_, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, kCustomer, font_.get(), WS_EX_CLIENTEDGE);
    enterLooksUp(customer, kLookUp);
    SendMessageW(customer, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(widen(c::kCustomerHint).c_str()));
    createControl(window_, L"BUTTON", c::kLookUp, BS_PUSHBUTTON | WS_TABSTOP, kLookUp, font_.get());
    // For a child window the menu argument carries its id, which control(kChart) looks up. It
    // starts with no size, and layOut below gives it one.
    CreateWindowExW(0, kChartClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChart)), GetModuleHandleW(nullptr), this);
    layOut();
}

// As the Qt window's layout: the boxes in a row at the top, the chart
// taking the rest.
void MonthChartWindow::layOut() {
    const UINT d = dpiOf(window_);
    RECT client{};
    GetClientRect(window_, &client);
    const int gap = scaled(9, d), row = scaled(24, d), label = scaled(48, d), month = scaled(120, d),
              button = scaled(80, d);
    HWND labels[2] = {nullptr, nullptr};
    int n = 0;
    for (HWND child = GetWindow(window_, GW_CHILD); child && n < 2; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 0) labels[n++] = child;
    }
    int x = gap;
    MoveWindow(labels[0], x, gap, label, row, TRUE);
    x += label;
    MoveWindow(control(kYearMonth), x, gap, month, row, TRUE);
    x += month + gap;
    MoveWindow(labels[1], x, gap, label, row, TRUE);
    x += label;
    // The customer box takes what the row leaves. With the unscaled figures and a client 960 wide,
    // x is 234 here, the box gets 960 - 234 - 18 - 80 = 628, and the button ends at 951, one gap
    // from the edge. A narrow client would give a negative width, hence the 0.
    const int customerWidth = std::max(0, static_cast<int>(client.right) - x - 2 * gap - button);
    MoveWindow(control(kCustomer), x, gap, customerWidth, row, TRUE);
    x += customerWidth + gap;
    MoveWindow(control(kLookUp), x, gap - scaled(1, d), button, row + scaled(2, d), TRUE);
    const int top = gap + row + gap;
    MoveWindow(control(kChart), gap, top, std::max(0, static_cast<int>(client.right) - 2 * gap),
               std::max(0, static_cast<int>(client.bottom) - top - gap), TRUE);
}

void MonthChartWindow::lookUp(std::string_view yearMonthUtf8, std::string_view customerUtf8) {
    setControlText(control(kYearMonth), yearMonthUtf8);
    setControlText(control(kCustomer), customerUtf8);
    refresh();
}

void MonthChartWindow::refresh() {
    std::optional<MonthChartView> found =
        lookUpMonthChart(runtime_, controlText(control(kCustomer)), controlText(control(kYearMonth)));
    // Without a result the chart, the title and the drawing stay as they were.
    if (!found) return;
    chart_ = std::move(found);
    setControlText(window_, chart_->windowTitle);
    InvalidateRect(control(kChart), nullptr, FALSE);
}

// The chart's own window: drawn off screen, then put on it at once.
LRESULT CALLBACK MonthChartWindow::chartProcedure(HWND chart, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        // Until this is stored self is null, and the checks below pass such messages on. This one
        // goes on to DefWindowProcW too, whose answer lets the creation continue.
        SetWindowLongPtrW(chart, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    auto* self = reinterpret_cast<MonthChartWindow*>(GetWindowLongPtrW(chart, GWLP_USERDATA));
    // Claims the background as erased, so that no blank shows between two paintings.
    if (message == WM_ERASEBKGND) return 1;
    // The drawing is fitted to the whole client area, so a new size makes all of it stale, beyond
    // any strip newly uncovered.
    if (message == WM_SIZE) InvalidateRect(chart, nullptr, FALSE);
    // Drawn into a given device context too, as for a picture of the window.
    if (message == WM_PRINTCLIENT && self) {
        RECT client{};
        GetClientRect(chart, &client);
        if (self->chart_) drawMonthChart(reinterpret_cast<HDC>(w), client, *self->chart_, dpiOf(chart));
        return 0;
    }
    if (message == WM_PAINT && self) {
        paintOffScreen(chart, [self, chart](HDC dc, const RECT& client) {
            if (self->chart_) {
                drawMonthChart(dc, client, *self->chart_, dpiOf(chart));
            } else {
                // Before the first chart nothing else would cover the area, as the class has no
                // background brush.
                FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            }
        });
        return 0;
    }
    return DefWindowProcW(chart, message, w, l);
}

LRESULT MonthChartWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_SIZE:
            layOut();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            const UINT d = dpiOf(window_);
            limits->ptMinTrackSize = {scaled(480, d), scaled(300, d)};
            return 0;
        }
        case WM_COMMAND:
            // Edit boxes send WM_COMMAND too, with other codes in the high word; those go on to
            // DefWindowProcW.
            if (HIWORD(w) == BN_CLICKED && LOWORD(w) == kLookUp) {
                refresh();
                return 0;
            }
            break;
        case WM_DPICHANGED:
            followDpiChange(window_, w, l, font_);
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, w, l);
}

void showMonthChartWindow(Runtime& runtime, std::string_view yearMonthUtf8, std::string_view customerUtf8) {
    MonthChartWindow::show(runtime).lookUp(yearMonthUtf8, customerUtf8);
}

}  // namespace songhuo
