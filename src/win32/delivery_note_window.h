// The preview of a delivery note (送货单) as a native window: the paper
// choice (241×140 mm, A5, A4), the box 显示单价和金额, the page drawn with GDI as it will be
// printed, 打印… (the system's print dialog, its paper set to the one
// chosen) and 保存为PDF… (the system's PDF printer, where it has one; else
// the button says there is none); under the preview 复制为图片 and
// 保存为图片…, the note as a picture for the customer's phone. The items come laid out in millimetres
// (platform/page_layout.h), the same as the Qt window's.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "accounts/delivery_note.h"
#include "platform/page_layout.h"
#include "win32/fonts.h"
#include "win32/report_controls.h"

namespace songhuo {

class Runtime;

// Draws the page's items with the top left corner of the sheet at origin,
// at this many device pixels to the millimetre.
void drawPage(HDC dc, const PageLayout& page, double pixelsPerMm, POINT origin);

// The printer's settings (its DEVMODE, driver part included) with the
// page's paper: its size and orientation, or the 241×140 mm form as a size
// of the user's. An empty printer name: the default printer. Nothing where
// the printer is not there.
std::vector<BYTE> printerSettingsFor(const std::wstring& printer, const PageLayout& page);

class DeliveryNoteWindow : public OneOpen<DeliveryNoteWindow> {
public:
    // kChoice: the page's box to tick (显示单价和金额), where it has one.
    enum Control : int { kPaper = 201, kPreview, kPrint, kSavePdf, kClose, kChoice, kCopyPicture, kSavePicture };

    // The open window, created where there is none, shown and in front.
    static DeliveryNoteWindow& show(Runtime& runtime);

    HWND handle() const { return window_; }
    HWND control(Control id) const { return GetDlgItem(window_, id); }

    // Shows the page, on the paper chosen before (the first the first time).
    void showPage(const PrintedPage& page);
    const PrintedPage& page() const { return state_.page(); }
    const PageLayout& chosen() const { return state_.chosen(); }

    // Through the PDF printer into a new file beside path, renamed over it
    // once the spooler is done. False, with the reason told, where it failed.
    bool savePdf(const std::wstring& path);
    const std::wstring& pdfPrinter() const { return pdfPrinter_; }

private:
    explicit DeliveryNoteWindow(Runtime& runtime);
    ~DeliveryNoteWindow();
    friend LRESULT CALLBACK ownedWindowProcedure<DeliveryNoteWindow>(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK previewProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void create();
    // The widths of the bar's controls and of the whole bar, in pixels.
    struct Bar {
        int gap = 0, label = 0, paper = 0, choice = 0;
        std::vector<int> buttons;  // 打印…, 保存为PDF…, 关闭
        int width = 0;
    };
    Bar bar() const;
    int captionWidth(HWND control) const;
    void widenForTheBar();
    void layOut();
    void drawPreview(HDC dc, const RECT& area) const;
    void print();
    void askAndSavePdf();
    // Prints the chosen page on the device context as one document; the
    // job's id, 0 where it failed.
    int printOn(HDC dc, const std::wstring& output) const;

    Runtime& runtime_;
    HWND window_ = nullptr;
    Font font_;
    DeliveryNoteWindowState state_;
    std::wstring pdfPrinter_;
};

}  // namespace songhuo
