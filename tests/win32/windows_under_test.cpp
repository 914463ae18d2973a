// The Win32 windows as window_cases/ drives them, under Wine.
#include "window_cases/windows_under_test.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "forms/runtime.h"
#include "report_support.h"
#include "win32/delivery_note_window.h"
#include "win32/dpi.h"
#include "win32/print_and_save.h"
#include "win32/receivables_window.h"
#include "win32/statement_window.h"
#include "shown_controls.h"
#include "win32_window.h"

namespace songhuo::window_cases {
namespace {

// The work to do once a modal window is up, run from its own loop; false
// while the window is not there yet (it may come after a dialog of its own).
std::function<bool()>& modalWork() {
    // A TIMERPROC gets no argument of the caller's own, so the work travels through this static.
    // It is one slot: setting new work drops whatever still waited in it.
    static std::function<bool()> work;
    return work;
}

// Serves inModalWindow and clickAndLook. The timer goes on ticking while the work returns false,
// and stops once the work returns true or the slot is found empty.
void CALLBACK runModalWork(HWND, UINT, UINT_PTR id, DWORD) {
    // The slot is emptied before the work runs. The work may dispatch messages itself, and a tick
    // arriving then finds nothing and stops the timer instead of starting the same work a second
    // time.
    std::function<bool()> work = std::exchange(modalWork(), nullptr);
    if (!work || work()) {
        KillTimer(nullptr, id);
    } else {
        // Not ready yet: the work goes back for the next tick, with the counters it holds by
        // reference kept.
        modalWork() = std::move(work);
    }
}

// What soon runs, once the loop that waits is dispatching.
std::function<void()>& soonWork() {
    static std::function<void()> work;
    return work;
}

void CALLBACK runSoonWork(HWND, UINT, UINT_PTR id, DWORD) {
    // The timer stops before the work starts, because SetTimer repeats and the work may dispatch
    // messages long enough for another tick.
    KillTimer(nullptr, id);
    // Moved out first, so that the work may itself call soon() without overwriting the function
    // that is running.
    if (auto work = std::exchange(soonWork(), nullptr)) work();
}

using testing::MessageAnswerer;
using testing::Operator;

// Drives real windows by messages and simulated input. The main and modal windows are found
// through host_ by their WindowId, the reports and the delivery note through their classes' static
// open(). The pending work lives in the statics above and not in the object, so one piece of modal
// work can wait at a time.
class Win32Windows : public WindowsUnderTest {
public:
    // The folder is set in the body, so after runtime_ has been built from host_: the Runtime's
    // constructor runs before host_ has it.
    explicit Win32Windows(const std::filesystem::path& folder) { host_.folder = folder; }
    // The report windows stay open from one case to the next unless closed.
    ~Win32Windows() override {
        for (Report report : {Report::Statement, Report::Receivables}) {
            // DestroyWindow sends no WM_CLOSE, so whatever a window does on being closed by the
            // operator is passed over here.
            if (ReportWindow* w = open(report)) DestroyWindow(w->handle());
        }
        if (DeliveryNoteWindow* note = DeliveryNoteWindow::open()) DestroyWindow(note->handle());
        testing::pumpReportWindows();
        ::songhuo::pretendPdfPrinter(std::nullopt);
    }

    Host& host() override { return host_; }
    Runtime& runtime() override { return runtime_; }
    void setClock(const DateTime& now) override { host_.clock = now; }
    void show(const WindowForm& form) override { host_.show(form); }
    void soon(std::function<void()> work) override {
        soonWork() = std::move(work);
        // Without a window, SetTimer makes a new timer and picks its id; the callback gets that id
        // and kills by it. With two calls before a tick, the first timer runs the later work and
        // the second finds the slot empty.
        SetTimer(nullptr, 0, 10, runSoonWork);
    }
    void afterExitCallback(std::function<void()> report) override { host_.afterExitCallback = std::move(report); }

    void click(WindowId window, std::string_view control) override { Operator(host_, window).click(control); }
    // Keys go to whatever has the focus, in whichever window.
    void press(Key key, int held) override {
        Operator keys(host_, WindowId::Main);
        switch (key) {
            case Key::Enter: return keys.press(VK_RETURN, held);
            // Windows has one virtual key for both Enter keys, VK_RETURN. The last argument is
            // what tells the keypad's from the main one.
            case Key::KeypadEnter: return keys.press(VK_RETURN, held, true);
            case Key::Tab: return keys.press(VK_TAB, held);
            // The digits of the main row have no VK_ names; their key codes are the characters '0'
            // to '9'. The keypad's digits have codes of their own.
            case Key::Digit5: return keys.press('5', held);
            case Key::Keypad7: return keys.press(VK_NUMPAD7, held);
            case Key::Down: return keys.press(VK_DOWN, held);
            case Key::F5: return keys.press(VK_F5, held);
        }
    }
    void type(std::string_view utf8) override { Operator(host_, WindowId::Main).type(utf8); }
    void retype(std::string_view utf8) override { Operator(host_, WindowId::Main).retype(utf8); }
    // A modal window runs its own message loop inside the click that opens it, so the code after
    // the click waits until the window has closed. That is why the work is handed to a timer
    // beforehand.
    void inModalWindow(std::string_view button, WindowId id, const std::function<void()>& work) override {
        int looks = 0;
        modalWork() = [&] {
            FormWindow* w = host_.window(id);
            // The 1000th look that finds no window gives up. At 10 ms a tick that is ten seconds
            // at the least.
            if (!w && ++looks < 1000) return false;
            if (!w) {
                ADD_FAILURE() << "the window did not open";
                // True although it failed, since true is what stops the timer.
                return true;
            }
            work();
            // Looked up again because the work may have closed the window already. The message is
            // posted, not sent, so the modal loop handles it after this callback has returned.
            if (FormWindow* open = host_.window(id)) PostMessageW(open->handle(), WM_CLOSE, 0, 0);
            return true;
        };
        // Must come before the click, which may not return until the window is closed.
        SetTimer(nullptr, 0, 10, runModalWork);
        Operator(host_, WindowId::Main).click(button);
        testing::pump(50);
        EXPECT_EQ(host_.window(id), nullptr) << "closed";
    }

    void answerFileDialog(const std::filesystem::path& path) override {
        // The old answerer goes before the new one is made. Assignment alone would build the new
        // one first, and for a moment both would be there to answer a dialog.
        fileDialog_.reset();
        // The path is captured by value, as the answerer stays in fileDialog_ after this call has
        // returned.
        fileDialog_ = std::make_unique<testing::DialogAnswerer>(
            [path](HWND dialog) { testing::typeFileName(dialog, path); });
    }
    // The folder dialog has a box for the name as the open dialog has: the
    // folder's path typed there, then its OK button.
    void answerFolderDialog(const std::filesystem::path& folder) override {
        // Shares fileDialog_ with answerFileDialog, so the latest call of either decides what is
        // typed.
        fileDialog_.reset();
        fileDialog_ = std::make_unique<testing::DialogAnswerer>(
            [folder](HWND dialog) { testing::typeFileName(dialog, folder); });
    }
    bool savesPdf() const override { return !findPdfPrinter().empty(); }

    std::vector<ShownControl> controlsShown() const override { return testing::shownControls(); }
    // The look runs from a timer: in the loop of a modal window once it is
    // up and no dialog of the system's (a file to open, a message) is in
    // front of it, else after the click.
    void clickAndLook(WindowId window, std::string_view button, const std::function<void()>& look) override {
        // Windows already open, such as a report left from an earlier case, are noted here so that
        // they count neither as opened by the click nor as something to close.
        const std::vector<HWND> before = testing::programWindows();
        // Worked out afresh at each call: with A open before and A and B open now, it gives B.
        auto opened = [before] {
            std::vector<HWND> windows;
            for (HWND w : testing::programWindows()) {
                if (std::find(before.begin(), before.end(), w) == before.end()) windows.push_back(w);
            }
            return windows;
        };
        // #32770 is the window class of the system's dialog boxes, message boxes included. Only
        // visible ones of this thread count.
        auto dialogUp = [] {
            HWND dialog = nullptr;
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND w, LPARAM found) -> BOOL {
                    if (testing::classOf(w) != L"#32770" || !IsWindowVisible(w)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = w;
                    // FALSE ends the enumeration at the first match; TRUE above goes on to the
                    // next window.
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&dialog));
            return dialog != nullptr;
        };
        // Set by whichever path runs the look, the timer or the code after the click, so that it
        // runs once.
        bool looked = false;
        auto lookAndClose = [&] {
            looked = true;
            look();
            // The list is taken after the look, so windows the look itself opened are closed too.
            for (HWND w : opened()) PostMessageW(w, WM_CLOSE, 0, 0);
        };
        int ticks = 0;
        modalWork() = [&] {
            if (looked) return true;
            // The order of the tests matters: a tick is counted only when no dialog is up and a
            // new window exists. Four such ticks pass and the fifth looks, which gives the window
            // time to draw. A dialog in between pauses the count without resetting it.
            if (dialogUp() || opened().empty() || ++ticks < 5) return false;
            lookAndClose();
            return true;
        };
        SetTimer(nullptr, 0, 10, runModalWork);
        Operator(host_, window).click(button);
        testing::pump(50);
        if (!looked) {
            // The click opened nothing that the timer has looked at. Emptying the slot makes the
            // timer stop at its next tick and keeps it from looking as well.
            modalWork() = nullptr;
            // Waits for a dialog still in front, for 200 rounds at most; after that the look is
            // taken regardless.
            for (int i = 0; i < 200 && dialogUp(); ++i) testing::pump(10);
            lookAndClose();
        }
        // Lets the posted WM_CLOSE messages be handled before the caller goes on.
        testing::pump(50);
    }
    // An empty name stands for no printer at all. It is not the same as the nullopt the destructor
    // passes.
    bool pretendPdfPrinter(bool present) override {
        ::songhuo::pretendPdfPrinter(present ? std::wstring(L"Microsoft Print to PDF") : std::wstring());
        return true;
    }
    // Windows has no reader of PDF files to hand.
    std::optional<std::vector<std::string>> pdfPages(const std::filesystem::path&) const override {
        return std::nullopt;
    }
    void close(WindowId window) override {
        // Sent, not posted: the window has dealt with the message by the time this returns.
        if (FormWindow* w = host_.window(window)) SendMessageW(w->handle(), WM_CLOSE, 0, 0);
    }
    std::function<bool()> nativeWindowGone(WindowId window) const override {
        // The handle is read now because the FormWindow may no longer exist when the condition is
        // asked. For a window that is not open the handle is null, which IsWindow refuses, so the
        // condition holds at once.
        FormWindow* w = host_.window(window);
        HWND handle = w ? w->handle() : nullptr;
        return [handle] { return !IsWindow(handle); };
    }
    bool windowShown(WindowId window) const override {
        FormWindow* w = host_.window(window);
        return w && IsWindowVisible(w->handle());
    }
    bool takesInput(WindowId window) const override {
        FormWindow* w = host_.window(window);
        return w && IsWindowEnabled(w->handle());
    }
    // The window must stand at the screen's DPI where the suite set one:
    // places read back at 96 would prove nothing about the scaling.
    Place windowPlace(WindowId window) const override {
        FormWindow* w = host_.window(window);
        if (!w) return {};
        const UINT dpi = w->dpi();
        if (const auto expected = testing::expectedDpi()) {
            EXPECT_EQ(dpi, *expected) << "not at the screen's DPI";
        }
        RECT frame, client;
        GetWindowRect(w->handle(), &frame);
        GetClientRect(w->handle(), &client);
        // Left and top are the frame's, in screen coordinates. The third value is the height of
        // the client area without the title bar: a client rectangle starts at 0, so its bottom is
        // its height.
        return {unscaled(frame.left, dpi), unscaled(frame.top, dpi), unscaled(client.bottom, dpi)};
    }
    int controlHeight(WindowId window, std::string_view control) const override {
        FormWindow* w = host_.window(window);
        const auto place = w ? w->place(control) : std::nullopt;
        // -1, which no real control has as its height, tells that the window or the control is
        // missing.
        return place ? place->height : -1;
    }

    std::string shown(WindowId window, std::string_view control) const override {
        return host_.text({window, control});
    }
    // As the window tells the label when it is drawn.
    Rgb shownColor(WindowId window, std::string_view label) const override {
        FormWindow* w = host_.window(window);
        HWND l = w ? w->control(label) : nullptr;
        // White marks a missing label. Black would pass for a label in its ordinary colour.
        if (!l) return kWhite;
        HDC dc = CreateCompatibleDC(nullptr);
        // The window answers this message by setting the text colour in the DC it is given, so a
        // memory DC is enough and nothing is painted. A window that sets none leaves the DC's
        // default, black.
        SendMessageW(w->handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(l));
        const COLORREF c = GetTextColor(dc);
        DeleteDC(dc);
        return {GetRValue(c), GetGValue(c), GetBValue(c)};
    }
    std::string focusedName(WindowId window) const override { return Operator(host_, window).focusedName(); }
    std::vector<std::string> choicesShown(WindowId window, std::string_view box) const override {
        std::vector<std::string> rows;
        FormWindow* w = host_.window(window);
        HWND list = w ? w->choiceList(box) : nullptr;
        // A hidden list may still hold rows, but the operator sees none of them.
        if (!list || !IsWindowVisible(list)) return rows;
        for (int i = 0; i < static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
            // LB_GETTEXTLEN leaves out the closing null that LB_GETTEXT writes. For 微信 the length
            // is 2, the buffer 3, and the resize to the number of characters copied brings it back
            // to 2.
            std::wstring row(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            row.resize(static_cast<std::size_t>(
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()))));
            rows.push_back(narrow(row));
        }
        return rows;
    }
    bool choicesLieUnderTheBox(WindowId window, std::string_view box) const override {
        FormWindow* w = host_.window(window);
        HWND list = w ? w->choiceList(box) : nullptr;
        HWND boxHandle = w ? w->control(box) : nullptr;
        if (!list || !IsWindowVisible(list) || !boxHandle) return false;
        RECT under, lies;
        GetWindowRect(boxHandle, &under);
        GetWindowRect(list, &lies);
        const POINT middle{(lies.left + lies.right) / 2, (lies.top + lies.bottom) / 2};
        // The list must be as wide as the box and start exactly at its lower edge. The hit test at
        // its middle then shows that no other window covers it there.
        return lies.left == under.left && lies.top == under.bottom && lies.right == under.right &&
               WindowFromPoint(middle) == list;
    }
    // Rows count from 0. The window must be open and the box must have a list. The rectangle is in
    // the list's client coordinates, and the click is given in the same.
    void clickChoice(WindowId window, std::string_view box, int row) override {
        HWND list = host_.window(window)->choiceList(box);
        RECT r;
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        Operator(host_, window).clickAt(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    std::vector<SeenMessage> seen() const override {
        std::vector<SeenMessage> seen;
        for (const auto& m : answerer_.seen) seen.push_back({m.text, m.title, m.icon, m.buttons});
        return seen;
    }

    const void* reportWindow(Report report) const override { return open(report); }
    std::string reportTitle(Report report) const override { return testing::textOf(window(report).handle()); }
    std::string reportShown(Report report, std::string_view name) const override {
        return testing::textOf(control(report, name));
    }
    bool reportVisible(Report report, std::string_view name) const override {
        return IsWindowVisible(control(report, name));
    }
    bool reportEnabled(Report report, std::string_view name) const override {
        return IsWindowEnabled(control(report, name));
    }
    std::vector<std::string> reportColumns(Report report) const override {
        HWND list = window(report).control(ReportWindow::kList);
        // A list view has no message for the number of its columns, so its header control is
        // asked.
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        std::vector<std::string> heads;
        for (int c = 0; c < static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); ++c) {
            wchar_t text[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            // The size includes the closing null, so a heading is read up to 63 characters.
            column.cchTextMax = 64;
            SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
            heads.push_back(narrow(text));
        }
        return heads;
    }
    std::vector<std::string> reportRows(Report report) const override {
        return testing::listRows(window(report).control(ReportWindow::kList));
    }
    void typeInReport(Report report, std::string_view name, std::string_view utf8, bool enter) override {
        testing::typeInto(control(report, name), utf8, enter);
    }
    void clickInReport(Report report, std::string_view name) override { testing::click(control(report, name)); }
    void chooseReportRow(Report report, int row) override {
        testing::selectRow(window(report).control(ReportWindow::kList), row);
    }
    std::string saveThroughDialog(Report report, std::string_view button,
                                  const std::filesystem::path& path) override {
        std::string offered;
        // The answerer must be in place before the click, which does not return while the save
        // dialog is open.
        testing::DialogAnswerer answer([&](HWND dialog) {
            // The name the program offers is read first, since typing the path replaces it.
            offered = testing::textOf(testing::saveDialogNameBox(dialog));
            testing::typeFileName(dialog, path);
        });
        clickInReport(report, button);
        // Keeps a dialog that never came apart from one that offered an empty name.
        return answer.answered() ? offered : "(no dialog)";
    }
    std::string deliveryNoteTitle() const override {
        DeliveryNoteWindow* w = DeliveryNoteWindow::open();
        return w && IsWindowVisible(w->handle()) ? testing::textOf(w->handle()) : std::string();
    }
    // Goes straight to the window's saveCsv, with neither the button nor the dialog that
    // saveThroughDialog works.
    bool saveReportCsv(Report report, const std::filesystem::path& path) override {
        return window(report).saveCsv(path.wstring());
    }
    bool deliveryNoteEnabled(std::string_view button) const override {
        return IsWindowEnabled(noteControl(button));
    }
    void clickInDeliveryNote(std::string_view button) override { testing::click(noteControl(button)); }
    std::string saveNoteThroughDialog(std::string_view button, const std::filesystem::path& path) override {
        std::string offered;
        testing::DialogAnswerer answer([&](HWND dialog) {
            offered = testing::textOf(testing::saveDialogNameBox(dialog));
            testing::typeFileName(dialog, path);
        });
        clickInDeliveryNote(button);
        return answer.answered() ? offered : "(no dialog)";
    }
    // The bitmap (CF_DIB) and the PNG (the format registered so) the
    // clipboard holds, each as its own header gives its size.
    std::vector<PictureSize> clipboardPictures() const override {
        std::vector<PictureSize> sizes;
        // The clipboard is shared by all programs and opening it fails while another holds it; the
        // answer is then the same as for no pictures.
        if (!OpenClipboard(nullptr)) return sizes;
        if (HANDLE dib = GetClipboardData(CF_DIB)) {
            if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib))) {
                // A negative biHeight marks a bitmap stored from the top row down; its size is the
                // absolute value.
                sizes.push_back({header->biWidth, std::abs(header->biHeight)});
                GlobalUnlock(dib);
            }
        }
        if (HANDLE png = GetClipboardData(RegisterClipboardFormatW(L"PNG"))) {
            const auto* bytes = static_cast<const unsigned char*>(GlobalLock(png));
            // A PNG begins with 8 bytes of signature, then the header chunk's length and type at 4
            // bytes each, then width and height at 4 each. That puts the width at 16, the height
            // at 20, and needs 24 bytes in all.
            if (bytes && GlobalSize(png) >= 24 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
                auto big = [&](int at) {
                    // PNG numbers have the highest byte first: 00 00 03 20 is 3 × 256 + 32 = 800.
                    return static_cast<int>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
                };
                sizes.push_back({big(16), big(20)});
            }
            // Only unlocked, never freed: the clipboard owns the memory.
            if (bytes) GlobalUnlock(png);
        }
        CloseClipboard();
        return sizes;
    }

    // The screen's pixels under the window's frame, as a 24-bit BMP file.
    void savePicture(WindowId window, const std::filesystem::path& path) override {
        FormWindow* w = host_.window(window);
        // A failed ASSERT leaves this method alone. The test that called it is marked failed but
        // runs on.
        ASSERT_TRUE(w);
        testing::savePicture(w->handle(), path);
    }
    void saveReportPicture(Report report, const std::filesystem::path& path) override {
        testing::savePicture(window(report).handle(), path);
    }
    void saveNotePicture(const std::filesystem::path& path) override {
        DeliveryNoteWindow* w = DeliveryNoteWindow::open();
        ASSERT_TRUE(w);
        testing::savePicture(w->handle(), path);
    }

    bool waitFor(const std::function<bool()>& condition) override {
        // The condition is asked before each pump, so one that already holds costs no waiting. It
        // is asked again for the result, so it must bear repeated calls.
        for (int i = 0; i < 2000 && !condition(); ++i) testing::pump(5);
        return condition();
    }

private:
    static ReportWindow* open(Report report) {
        ReportWindow* w = nullptr;
        if (report == Report::Statement) w = StatementWindow::open();
        if (report == Report::Receivables) w = ReceivablesWindow::open();
        // A report window that exists but is hidden counts as not open.
        return w && IsWindowVisible(w->handle()) ? w : nullptr;
    }
    static ReportWindow& window(Report report) {
        ReportWindow* w = open(report);
        // The methods that read or work a report come through here, so a case that forgot to open
        // it fails with this message and not on a null pointer.
        if (!w) throw std::runtime_error("the report window is not open");
        return *w;
    }
    static HWND noteControl(std::string_view name) {
        static const std::pair<std::string_view, DeliveryNoteWindow::Control> ids[] = {
            {"print", DeliveryNoteWindow::kPrint},
            {"savePdf", DeliveryNoteWindow::kSavePdf},
            {"copyPicture", DeliveryNoteWindow::kCopyPicture},
            {"savePicture", DeliveryNoteWindow::kSavePicture},
        };
        DeliveryNoteWindow* w = DeliveryNoteWindow::open();
        for (const auto& [n, id] : ids) {
            // An unknown name, no preview window and a missing control all end in the throw below.
            // The preview need not be visible, unlike a report.
            if (n == name && w) {
                if (HWND h = w->control(id)) return h;
            }
        }
        throw std::runtime_error("no control " + std::string(name) + " in the delivery note's preview");
    }
    static HWND control(Report report, std::string_view name) {
        // One table serves both reports. The id is looked up in the report asked for, and a null
        // handle from there ends in the throw, as an unknown name does.
        static const std::pair<std::string_view, int> ids[] = {
            {"customer", StatementWindow::kCustomer}, {"yearMonth", StatementWindow::kYearMonth},
            {"date", ReceivablesWindow::kDate},       {"lookUp", ReportWindow::kLookUp},
            {"heading", ReportWindow::kHeading},      {"note", ReportWindow::kNote},
            {"print", ReportWindow::kPrint},          {"savePdf", ReportWindow::kSavePdf},
            {"saveCsv", ReportWindow::kSaveCsv},      {"deliveryNote", StatementWindow::kDeliveryNote},
            {"copyPicture", StatementWindow::kCopyPicture}, {"savePicture", StatementWindow::kSavePicture},
            {"listReceivables", ReceivablesWindow::kListReceivables},
            {"listContainers", ReceivablesWindow::kListContainers},
            {"listTickets", ReceivablesWindow::kListTickets},
        };
        for (const auto& [n, id] : ids) {
            if (n == name) {
                if (HWND h = window(report).control(id)) return h;
            }
        }
        throw std::runtime_error("no control " + std::string(name) + " in the report window");
    }

    // Mutable because the const queries ask it for windows and hand it to Operator.
    mutable testing::TestWin32Host host_;
    // Built from host_, so it must stay declared after it; members are made in this order and
    // destroyed in reverse.
    Runtime runtime_{host_};
    MessageAnswerer answerer_;
    // Null until a case first says how a file or folder dialog is to be answered.
    std::unique_ptr<testing::DialogAnswerer> fileDialog_;
};

}  // namespace

void processWindowEvents() { testing::pump(50); }

std::unique_ptr<WindowsUnderTest> windowsUnderTest(const std::filesystem::path& folder) {
    return std::make_unique<Win32Windows>(folder);
}

}  // namespace songhuo::window_cases
