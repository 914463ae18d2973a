/*
 * Prints laid-out pages as a Windows print job. printPagesOn opens the job, then drawPages takes a
 * sheet from a Sheets, has drawOnSheet draw on it and finishes it before asking for the next. A
 * sheet that fails ends the loop, and printPagesOn then drops the whole job.
 */
#include "win32/printed_pages.h"

#include <algorithm>

#include "win32/delivery_note_window.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

// A print job's sheets: each between StartPage and EndPage.
class PrintJobSheets : public Sheets {
public:
    explicit PrintJobSheets(HDC dc) : dc_(dc) {}
    HDC next() override { return StartPage(dc_) > 0 ? dc_ : nullptr; }
    bool finish(HDC dc) override { return EndPage(dc) > 0; }

private:
    HDC dc_;
};

}  // namespace

void drawOnSheet(HDC dc, const PageLayout& page) {
    const int savedState = SaveDC(dc);
    // Device pixels from the printable area's corner, square whatever the
    // printer's resolution across and down; the layout's millimetres from
    // the sheet's corner.
    const int across = std::max(1, GetDeviceCaps(dc, LOGPIXELSX)), down = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    const double pixelsPerMm = down / 25.4;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, down, down, nullptr);
    SetViewportExtEx(dc, across, down, nullptr);
    // The offsets come in device pixels, but a logical unit is one pixel of the down resolution on
    // both axes. At 600 across and 300 down, an offset of 150 becomes 75 units, which the mapping
    // turns back into 150 pixels.
    const POINT origin{-MulDiv(GetDeviceCaps(dc, PHYSICALOFFSETX), down, across), -GetDeviceCaps(dc, PHYSICALOFFSETY)};
    drawPage(dc, page, pixelsPerMm, origin);
    RestoreDC(dc, savedState);
}

bool drawPages(Sheets& sheets, const std::vector<PageLayout>& pages, const Host::PagesDone& pageDone) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        HDC dc = sheets.next();
        if (!dc) return false;
        drawOnSheet(dc, pages[i]);
        if (!sheets.finish(dc)) return false;
        if (pageDone) pageDone(i + 1);
    }
    return true;
}

int printPagesOn(HDC dc, const std::wstring& output, std::string_view title, const std::vector<PageLayout>& pages,
                 const Host::PagesDone& pageDone) {
    const std::wstring name = widen(title);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    document.lpszOutput = output.empty() ? nullptr : output.c_str();
    const int job = StartDocW(dc, &document);
    // No job was started, so there is nothing to abort.
    if (job <= 0) return 0;
    PrintJobSheets sheets(dc);
    if (!drawPages(sheets, pages, pageDone)) {
        // Drops the sheets already finished too, not just the failing one.
        AbortDoc(dc);
        return 0;
    }
    return EndDoc(dc) > 0 ? job : 0;
}

}  // namespace songhuo
