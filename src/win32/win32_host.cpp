#include "win32/win32_host.h"

#include <cstdio>
#include <cstdlib>

#include "forms/runtime.h"
#include "win32/delivery_note_window.h"
#include "win32/dpi.h"
#include "win32/page_picture.h"
#include "win32/print_and_save.h"
#include "win32/printed_pages.h"
#include "win32/report_windows.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

constexpr wchar_t kMessageClass[] = L"SonghuoHostMessages";
// To the host's hidden window: dones are waiting; the events came round.
constexpr UINT kDonesWaiting = WM_APP;
constexpr UINT kWakeUp = WM_APP + 1;

}  // namespace

Win32Host::Win32Host(std::filesystem::path dataFolder)
    : FormWindowsHost([this] { PostMessageW(messages_, kDonesWaiting, 0, 0); }), dataFolder_(std::move(dataFolder)) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &Win32Host::messageProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kMessageClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    messages_ = CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(messages_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Host::~Win32Host() {
    // Work handed over is finished first (a backup half-written is none);
    // the dones not yet run go with the host, since the runtime they would
    // tell may be gone.
    stopBackgroundWork();
    windows_.clear();
    destroyed_.clear();
    SetWindowLongPtrW(messages_, GWLP_USERDATA, 0);
    DestroyWindow(messages_);
}

FormWindow* Win32Host::window(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

FormWindow* Win32Host::build(const WindowForm& form) {
    if (!runtime_) {
        std::fputs("no runtime attached to the host\n", stderr);
        std::abort();
    }
    destroyWindow(form.id);
    auto w = std::make_unique<FormWindow>(form, *runtime_);
    const WindowId id = form.id;
    w->onClosed = [this, id] {
        if (id == first_) {
            firstClosed_ = true;
            wake();
        } else {
            destroyWindow(id);  // a closed window is gone
        }
    };
    FormWindow* built = w.get();
    windows_[id] = std::move(w);
    return built;
}

FormWindow* Win32Host::show(const WindowForm& form) {
    FormWindow* w = build(form);
    w->show();
    return w;
}

void Win32Host::loadFirstWindow(const WindowForm& form) {
    FormWindow* w = build(form);
    first_ = form.id;
    firstClosed_ = false;
    if (form.visible) w->show();
    if (form.onCreated) form.onCreated(*runtime_);
}

void Win32Host::processEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

namespace {

// One message through, from a loop of the host's: false once the queue
// says the thread is to end.
bool dispatchOne() {
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return false;
    if (handleReportWindowKeys(msg)) return true;  // Tab among the statement's or chart's controls
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

}  // namespace

void Win32Host::runMessageLoop() {
    if (!first_ || firstClosed_ || !window(*first_)) return;
    while (!firstClosed_ && dispatchOne()) collectDestroyed();
}

void Win32Host::loadWindow(const WindowForm& form, bool modal) {
    FormWindow* w = build(form);
    // A modal window takes every input of the program's other windows.
    std::vector<HWND> disabled;
    if (modal) {
        for (auto& [id, other] : windows_) {
            if (other.get() != w && IsWindowEnabled(other->handle())) {
                EnableWindow(other->handle(), FALSE);
                disabled.push_back(other->handle());
            }
        }
    }
    w->show();
    if (form.onCreated) form.onCreated(*runtime_);
    if (modal && window(form.id) == w) {
        bool closed = false;
        modalWaits_[form.id] = &closed;
        while (!closed && dispatchOne()) collectDestroyed();
        modalWaits_.erase(form.id);
    }
    for (HWND h : disabled) {
        if (IsWindow(h)) EnableWindow(h, TRUE);
    }
    // A window shown while the modal one was up (the main window, after the
    // login) could not be activated then: it is now, with its focus.
    for (HWND h : disabled) {
        if (IsWindow(h) && IsWindowVisible(h) && GetActiveWindow() != h) {
            SetForegroundWindow(h);
            SetActiveWindow(h);
            break;
        }
    }
}

void Win32Host::destroyWindow(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    std::unique_ptr<FormWindow> w = std::move(it->second);
    windows_.erase(it);
    w->hide();
    if (auto wait = modalWaits_.find(id); wait != modalWaits_.end()) *wait->second = true;
    // A handler of the window may be running: the window goes once it has
    // returned and the events come round again.
    destroyed_.push_back(std::move(w));
    wake();
}

void Win32Host::collectDestroyed() {
    std::erase_if(destroyed_, [](const std::unique_ptr<FormWindow>& w) { return !w->busy(); });
}

void Win32Host::wake() { PostMessageW(messages_, kWakeUp, 0, 0); }

void Win32Host::setVisible(WindowId id, bool visible) {
    FormWindow* w = window(id);
    if (!w) return;
    if (visible) w->show();
    else w->hide();
}

void Win32Host::setGeometry(WindowId id, Geometry what, int pixels) {
    if (FormWindow* w = window(id)) w->setGeometry(what, pixels);
}

void Win32Host::setGeometry(ControlId id, Geometry what, int pixels) {
    if (FormWindow* w = window(id.window)) w->setGeometry(id.name, what, pixels);
}

// A one-line box that the program moves the focus into has its text
// selected, as Tab would leave it: the quantity box keeps the last quantity,
// and the next one typed must replace it, not run on from it (10 then 05
// must not become 1005).
void Win32Host::setFocus(ControlId id) {
    if (FormWindow* w = window(id.window)) w->focus(id.name);
}

void Win32Host::setEnabled(ControlId id, bool enabled) {
    if (FormWindow* w = window(id.window)) {
        if (HWND c = w->control(id.name)) EnableWindow(c, enabled);
    }
}

HWND Win32Host::messageOwner() const {
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active)) return active;
    for (WindowId id : kMessageOwners) {
        FormWindow* w = window(id);
        if (w && IsWindowVisible(w->handle())) return w->handle();
    }
    return nullptr;
}

void Win32Host::showMessage(std::string_view textUtf8, int style, std::string_view titleUtf8) {
    // The icon bits of the style as they are; the button is always OK, in
    // the system's own language.
    const UINT type = MB_OK | static_cast<UINT>(style & MB_ICONMASK);
    HWND owner = messageOwner();
    MessageBoxW(owner, widen(textUtf8).c_str(), widen(titleUtf8).c_str(), type | (owner ? 0 : MB_TASKMODAL));
}

void Win32Host::showStatement(std::string_view customer, std::string_view yearMonth) {
    if (runtime_) showStatementWindow(*runtime_, customer, yearMonth);
}

void Win32Host::showMonthChart(std::string_view yearMonth, std::string_view customer) {
    if (runtime_) showMonthChartWindow(*runtime_, yearMonth, customer);
}

void Win32Host::showDeliveryNote(const PrintedPage& page) {
    if (runtime_) DeliveryNoteWindow::show(*runtime_).showPage(page);
}

void Win32Host::showReceivables(std::string_view date, ReportList list) {
    if (runtime_) showReceivablesWindow(*runtime_, date, list);
}

std::optional<std::filesystem::path> Win32Host::chooseFileToOpen(std::string_view title, std::string_view kind,
                                                                 std::string_view pattern) {
    std::optional<std::wstring> chosen = askWhichToOpen(GetActiveWindow(), title, kind, pattern);
    if (!chosen) return std::nullopt;
    return std::filesystem::path(*chosen);
}

std::optional<std::filesystem::path> Win32Host::chooseFileToSave(std::string_view title, std::string_view kind,
                                                                 std::string_view suffix,
                                                                 std::string_view offeredName) {
    std::optional<std::wstring> chosen = askWhereToSave(messageOwner(), title, kind, suffix, offeredName);
    if (!chosen) return std::nullopt;
    return std::filesystem::path(*chosen);
}

std::optional<std::filesystem::path> Win32Host::chooseFolder(std::string_view title) {
    std::optional<std::wstring> chosen = askWhichFolder(messageOwner(), title);
    if (!chosen) return std::nullopt;
    return std::filesystem::path(*chosen);
}

void Win32Host::paintWindows() {
    MSG msg;
    // Messages sent from other threads are taken by any look at the queue.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (IsWindowVisible(window)) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            return TRUE;
        },
        0);
}

// The operation runs on in the handler that set the bar: the windows are
// painted now, a window uncovered meanwhile too, and the system sees the
// program answer; the operator's keys and clicks wait in the queue until the
// handler is done.
void Win32Host::setProgress(ControlId bar, int value, int maximum) {
    if (FormWindow* w = window(bar.window)) w->setProgress(bar.name, value, maximum);
    paintWindows();
}

namespace {

// The paper the pages are laid out for, all alike: that of the first.
PageLayout paperOf(const std::vector<PageLayout>& pages) {
    if (!pages.empty()) return pages.front();
    PageLayout a4;
    a4.paper = Paper::A4Portrait;
    a4.width = 210;
    a4.height = 297;
    return a4;
}

std::string fileNameOf(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

bool Win32Host::printPages(std::string_view title, const std::vector<PageLayout>& pages, const PagesDone& pageDone) {
    if (!runtime_) return false;
    const std::string name(title);
    return printThroughDialog(
        *runtime_, messageOwner(), printerSettingsFor({}, paperOf(pages)),
        [&](HDC dc, const std::wstring& output) { return printPagesOn(dc, output, name, pages, pageDone); },
        "打印“" + name + "”失败。");
}

bool Win32Host::savePagesAsPdf(const std::filesystem::path& path, std::string_view title,
                               const std::vector<PageLayout>& pages, const PagesDone& pageDone) {
    if (!runtime_) return false;
    const std::wstring pdfPrinter = findPdfPrinter();
    if (pdfPrinter.empty()) {
        showMessage("保存文件“" + fileNameOf(path) + "”失败：本机没有PDF打印机（Microsoft Print to PDF）。", 0,
                    "错误");
        return false;
    }
    const std::string name(title);
    const DWORD error =
        printToPdf(pdfPrinter, printerSettingsFor(pdfPrinter, paperOf(pages)), path.wstring(),
                   [&](HDC dc, const std::wstring& output) { return printPagesOn(dc, output, name, pages, pageDone); });
    if (error != 0) tellSaveFailed(*runtime_, path.wstring(), error);
    return error == 0;
}

bool Win32Host::savesPdf() const { return !findPdfPrinter().empty(); }
bool Win32Host::copyPicture(const std::vector<PageLayout>& pages) {
    if (putPictureOnClipboard(messageOwner(), drawPicture(pages))) return true;
    showMessage("无法复制图片：剪贴板正被其他程序使用，请稍后再试。", 0, "错误");
    return false;
}

bool Win32Host::savePicture(const std::filesystem::path& path, const std::vector<PageLayout>& pages) {
    if (!runtime_) return false;
    const std::string png = pngOf(drawPicture(pages));
    if (png.empty()) {
        showMessage("保存文件“" + fileNameOf(path) + "”失败：无法生成图片。", 0, "错误");
        return false;
    }
    const DWORD error = saveWholeFile(path.wstring(), png);
    if (error != 0) tellSaveFailed(*runtime_, path.wstring(), error);
    return error == 0;
}

// In pixels at 96 DPI, as every figure the forms and operations work in.
int Win32Host::screenHeight() const { return unscaled(GetSystemMetrics(SM_CYSCREEN), dpiOf(nullptr)); }

DateTime Win32Host::now() const {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return DateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::filesystem::path Win32Host::runDirectory() const {
    if (!dataFolder_.empty()) return dataFolder_;
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length < file.size()) {
            file.resize(length);
            break;
        }
        file.resize(file.size() * 2);
    }
    return std::filesystem::path(file).parent_path();
}


LRESULT CALLBACK Win32Host::messageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host && (message == kDonesWaiting || message == kWakeUp)) {
        host->collectDestroyed();
        if (message == kDonesWaiting) host->runDones();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace songhuo
