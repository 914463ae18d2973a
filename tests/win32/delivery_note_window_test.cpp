// The delivery note's preview as a native window under Wine, through its
// real controls: opened from the statement's 送货单…, its paper choice
// redrawing the sheet, and what its 打印… and PDF buttons do.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>

#include "accounts/delivery_note.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "support/files.h"
#include "win32/delivery_note_window.h"
#include "win32/print_and_save.h"
#include "win32/report_windows.h"
#include "win32/statement_window.h"
#include "win32/wide_text.h"
#include "metafile_pages.h"
#include "report_support.h"
#include "shown_controls.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

void pump() { pumpReportWindows(); }

// The operator picks a paper from the drop-down list.
void choosePaper(DeliveryNoteWindow& window, int index) {
    HWND paper = window.control(DeliveryNoteWindow::kPaper);
    SendMessageW(paper, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the notification a real
    // pick would cause is sent by hand; without it the window would not learn of the choice.
    SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(DeliveryNoteWindow::kPaper, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(paper));
    pump();
}

// What the preview draws: the white sheet's box in it, and how many dark
// pixels (text and lines) lie on the sheet.
struct Drawn {
    int width = 0, height = 0, dark = 0;
};
// Has the control draw itself into a bitmap in memory, then takes the bounding box of the pure
// white pixels as the sheet, so the ground around it must not be pure white. With no white pixel
// at all both sides come out negative, which the caller's check of the height catches.
Drawn drawnPreview(HWND preview) {
    RECT client{};
    GetClientRect(preview, &client);
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32 bits a pixel leave no padding between
    // rows, so pixel (x, y) is simply at y * client.right + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(preview, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // GDI may still hold drawing calls back in a batch; they must have reached the bitmap before
    // its memory is read directly.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    int left = client.right, top = client.bottom, right = -1, bottom = -1;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            // The mask drops the fourth byte, which carries no colour in a BI_RGB bitmap.
            if ((pixels[y * client.right + x] & 0xFFFFFF) != 0xFFFFFF) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // The edges are the first and last white pixels themselves, hence the + 1: from 10 to 19 is a
    // width of 10.
    Drawn drawn{right - left + 1, bottom - top + 1, 0};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const DWORD p = pixels[y * client.right + x];
            // Dark means that the three channels add up to less than 288: a grey of 0x5F gives 285
            // and counts, one of 0x60 gives 288 and does not.
            if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 0x60) ++drawn.dark;
        }
    }
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back in
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}

class DeliveryNoteWindowTest : public ::testing::Test {
protected:
    DeliveryNoteWindowTest() {
        host.folder = dir.path();
        copyFolder(fixture("ini/delivery-example/after"), dir.path());
        fs::create_directory(dir / pathFromUtf8("送货流水"));
        fs::copy_file(fixture("delivery-log/worked-example.csv"), dir / pathFromUtf8("送货流水/2024年5月.csv"));
    }
    // The body runs before the members are destroyed, so windows a test left open, also one that
    // stopped at a failed ASSERT, go while the runtime and the host still exist.
    ~DeliveryNoteWindowTest() override {
        for (HWND window : {StatementWindow::open() ? StatementWindow::open()->handle() : nullptr,
                            DeliveryNoteWindow::open() ? DeliveryNoteWindow::open()->handle() : nullptr}) {
            if (window) DestroyWindow(window);
        }
        pump();
    }
    // MemoryHost only records the note, so the window is opened and given the page here. Exactly
    // one recorded note is expected: a test that calls this twice must clear host.deliveryNotes in
    // between.
    DeliveryNoteWindow& openNote() {
        openDeliveryNote(rt, {"2024年5月7日"_gbk, "2024-03-05 09:30:00", "东街饭店"_gbk, "05"});
        EXPECT_EQ(host.deliveryNotes.size(), 1u);
        DeliveryNoteWindow& window = DeliveryNoteWindow::show(rt);
        window.showPage(host.deliveryNotes.back());
        pump();
        return window;
    }

    TempDir dir;
    // Declared before the runtime that is built on it, and so destroyed after it.
    MemoryHost host;
    Runtime rt{host};
};

TEST_F(DeliveryNoteWindowTest, ThePreviewDrawsTheSheetOfThePaperChosen) {
    DeliveryNoteWindow& window = openNote();
    ASSERT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_EQ(textOf(window.handle()), "送货单 000001");
    HWND paper = window.control(DeliveryNoteWindow::kPaper);
    ASSERT_EQ(SendMessageW(paper, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(paper, CB_GETCURSEL, 0, 0), 0);

    // Sizes in millimetres, compared as proportions: 241 by 140 gives about 1.72, 210 by 148 about
    // 1.42, 210 by 297 about 0.71. The first paper comes again at the end to show that the sheet
    // also changes back.
    const struct {
        int index;
        double width, height;
    } papers[] = {{0, 241, 140}, {1, 210, 148}, {2, 210, 297}, {0, 241, 140}};
    for (const auto& p : papers) {
        SCOPED_TRACE(p.index);
        choosePaper(window, p.index);
        // Addresses are compared: the chosen paper must be the page's own element, not an equal
        // copy.
        EXPECT_EQ(&window.chosen(), &window.page().papers[static_cast<std::size_t>(p.index)]);
        const Drawn drawn = drawnPreview(window.control(DeliveryNoteWindow::kPreview));
        // Guards the division below, and on a sheet this large a pixel of rounding stays well
        // within the tolerance of 0.03.
        ASSERT_GT(drawn.height, 100);
        EXPECT_NEAR(static_cast<double>(drawn.width) / drawn.height, p.width / p.height, 0.03);
        EXPECT_GT(drawn.dark, 500);  // the texts and the table's lines
    }
}

// 显示单价和金额 cleared in the preview: the note drawn for the printer
// shows the quantity and no price, amount or balance.
TEST_F(DeliveryNoteWindowTest, ANoteWithoutPricesDrawsNoPriceNoAmountNoBalance) {
    DeliveryNoteWindow& window = openNote();
    HWND choice = window.control(DeliveryNoteWindow::kChoice);
    ASSERT_TRUE(IsWindowVisible(choice));
    EXPECT_EQ(textOf(choice), "显示单价和金额");
    EXPECT_EQ(SendMessageW(choice, BM_GETCHECK, 0, 0), BST_CHECKED);
    const std::string with = metafileTexts(window.chosen());
    EXPECT_NE(with.find("单价（元）"), std::string::npos) << with;
    EXPECT_NE(with.find("本次送货后欠款合计"), std::string::npos) << with;

    click(choice);
    ASSERT_EQ(host.deliveryNotes.size(), 2u) << "the note comes again";
    window.showPage(host.deliveryNotes.back());  // as the program's own host shows it
    pump();
    EXPECT_EQ(SendMessageW(choice, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The page carries a layout for each paper, so all are searched, not just the one on view.
    for (const PageLayout& paper : window.page().papers) {
        const std::string without = metafileTexts(paper);
        for (const char* kept : {"单号：000001", "东街饭店", "数量", "05", "收货人签字："}) {
            EXPECT_NE(without.find(kept), std::string::npos) << kept << " in " << without;
        }
        // Short words, so that longer texts containing them are caught too: 欠款 also finds
        // 本次送货后欠款合计.
        for (const char* gone : {"单价", "金额", "欠款", "未定价"}) {
            EXPECT_EQ(without.find(gone), std::string::npos) << gone << " in " << without;
        }
    }
}

// Without a PDF printer the PDF button says so and is wider: the bar still
// leaves 打印… clear of the box 显示单价和金额, so that a click on 打印…
// never ticks the box off (and the customer's notes with it), at the
// window's least width too.
TEST_F(DeliveryNoteWindowTest, AClickOnAnyButtonOfTheBarLandsOnThatButtonWithOrWithoutAPdfPrinter) {
    for (const wchar_t* printer : {L"Microsoft Print to PDF", L""}) {
        pretendPdfPrinter(std::wstring(printer));
        DeliveryNoteWindow& window = openNote();
        for (const bool narrowest : {false, true}) {
            if (narrowest) {
                // A width of 10 is far less than the bar needs, so the window's own lower limit
                // decides how narrow it becomes.
                SetWindowPos(window.handle(), nullptr, 0, 0, 10, 600, SWP_NOMOVE | SWP_NOZORDER);
                pump();
            }
            HWND choice = window.control(DeliveryNoteWindow::kChoice);
            ASSERT_TRUE(IsWindowVisible(choice));
            for (const DeliveryNoteWindow::Control id :
                 {DeliveryNoteWindow::kChoice, DeliveryNoteWindow::kPrint, DeliveryNoteWindow::kSavePdf,
                  DeliveryNoteWindow::kClose}) {
                HWND button = window.control(id);
                RECT r{};
                GetWindowRect(button, &r);
                // Three points at mid-height: just inside the left edge, the middle, and just
                // inside the right one. The rectangle's right is already outside the button: from
                // 100 to 180 the points are at 101, 140 and 178.
                for (const POINT at : {POINT{r.left + 1, (r.top + r.bottom) / 2}, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                                       POINT{r.right - 2, (r.top + r.bottom) / 2}}) {
                    POINT inWindow = at;
                    ScreenToClient(window.handle(), &inWindow);
                    // Where controls overlap, this gives the one on top, and where there is none,
                    // the window itself; either way a covered or misplaced button fails the
                    // comparison.
                    EXPECT_EQ(ChildWindowFromPointEx(window.handle(), inWindow, CWP_SKIPINVISIBLE), button)
                        << textOf(button) << (narrowest ? ", at the least width" : "");
                }
            }
        }
        // The loop only asks what lies at each point and clicks nothing, so the tick must be as it
        // was.
        EXPECT_EQ(SendMessageW(window.control(DeliveryNoteWindow::kChoice), BM_GETCHECK, 0, 0), BST_CHECKED);
        // The next round needs a new window made under the other printer setting, and openNote()
        // expects an empty list of notes.
        DestroyWindow(window.handle());
        pump();
        host.deliveryNotes.clear();
    }
    // The fixture's destructor does not end the pretence, so the test does it itself.
    pretendPdfPrinter(std::nullopt);
}

// The preview on a system without a PDF printer, for the README: saved
// beside $SONGHUO_PICTURES/delivery-note-without-pdf by
// docs/window-pictures.sh.
TEST_F(DeliveryNoteWindowTest, DISABLED_TheNoteWithoutAPdfPrinterShownForThePicture) {
    // Checked before the pretence begins, since a failed ASSERT leaves the test at once and would
    // skip the line that ends it.
    const char* pictures = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(pictures) << "SONGHUO_PICTURES names the folder of the pictures";
    pretendPdfPrinter(std::wstring());
    DeliveryNoteWindow& window = openNote();
    SetWindowPos(window.handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // RDW_UPDATENOW paints the window and its controls before the call returns, so the picture
    // shows no part still waiting to be drawn.
    RedrawWindow(window.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    savePicture(window.handle(), std::filesystem::path(pictures) / "delivery-note-without-pdf");
    pretendPdfPrinter(std::nullopt);
}

TEST_F(DeliveryNoteWindowTest, PrintAndPdfButtonsDoWhatTheSystemAllows) {
    DeliveryNoteWindow& window = openNote();
    HWND pdf = window.control(DeliveryNoteWindow::kSavePdf);
    if (window.pdfPrinter().empty()) {
        EXPECT_FALSE(IsWindowEnabled(pdf));
        EXPECT_EQ(textOf(pdf), "保存为PDF（本机没有PDF打印机）");
        // Called directly, past the disabled button: the method itself must refuse, report the
        // failure and leave no file behind.
        EXPECT_FALSE(window.savePdf((dir / "送货单.pdf").wstring()));
        EXPECT_EQ(host.messages.back(), (MemoryHost::Message{"保存文件“送货单.pdf”失败：系统错误。", 0, "错误"}));
        EXPECT_FALSE(fs::exists(dir / "送货单.pdf"));
    } else {
        EXPECT_TRUE(IsWindowEnabled(pdf));
        EXPECT_EQ(textOf(pdf), "保存为PDF…");
    }
    // Whatever is in the list after the click below then comes from printing alone.
    host.messages.clear();

    // The print dialog, cancelled, or on a system without a printer none
    // and a message.
    HWND print = window.control(DeliveryNoteWindow::kPrint);
    EXPECT_TRUE(IsWindowEnabled(print));
    EXPECT_EQ(textOf(print), "打印…");
    // A modal dialog keeps click() from returning, so the cancelling must come from inside the
    // dialog's own message loop, which dispatches this timer. It looks every 50 ms for a visible
    // window of the dialog class #32770 on this thread, and keeps trying until the dialog has
    // appeared.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM) -> BOOL {
                wchar_t kind[16] = {};
                GetClassNameW(w, kind, 16);
                if (std::wstring_view(kind) == L"#32770" && IsWindowVisible(w)) {
                    SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
                return TRUE;
            },
            0);
    });
    click(print);
    // Without a window, SetTimer chooses the id itself, so the timer is stopped by the id
    // returned; left running, it would cancel dialogs of later tests.
    KillTimer(nullptr, timer);
    // Both outcomes pass: a cancelled dialog leaves no message, and a system without a printer
    // exactly this one.
    if (!host.messages.empty()) {
        EXPECT_EQ(host.messages, (std::vector<MemoryHost::Message>{{"本机没有可用的打印机。", 0, "错误"}}));
    }
    // Without a default printer there are no printer settings to give it.
    if (window.pdfPrinter().empty() && !host.messages.empty()) {
        EXPECT_TRUE(printerSettingsFor({}, window.chosen()).empty());
    }
}

}  // namespace
}  // namespace songhuo
