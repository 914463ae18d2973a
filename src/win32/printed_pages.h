// Pages laid out in millimetres (platform/page_layout.h) on a printer's
// sheets: one page to a sheet, each placed from the sheet's own corner
// whatever margin the printer cannot print on, as one print job; the same
// for the system's PDF printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "forms/host.h"
#include "platform/page_layout.h"

namespace songhuo {

// Draws the page on a printer's sheet (or a device like one): mapped so that
// the layout's millimetres run from the corner of the paper, not from that
// of the printable area.
void drawOnSheet(HDC dc, const PageLayout& page);

// The sheets pages are drawn on, one after another: a print job's, or any
// device contexts that stand for them.
class Sheets {
public:
    virtual ~Sheets() = default;
    // The device context to draw the next sheet on; nullptr where no sheet
    // can be had.
    virtual HDC next() = 0;
    // The sheet just drawn on dc is finished; false where that failed.
    virtual bool finish(HDC dc) = 0;
};

// Each page on a sheet of its own, in turn, pageDone after each with the
// count drawn so far. False where a sheet could not be had or finished:
// nothing more is drawn then.
bool drawPages(Sheets& sheets, const std::vector<PageLayout>& pages, const Host::PagesDone& pageDone);

// The pages as one document titled so on the printer's device context, into
// the file output where it is not empty (a PDF printer): the print job's
// number, 0 where it failed (the job is then abandoned).
int printPagesOn(HDC dc, const std::wstring& output, std::string_view title, const std::vector<PageLayout>& pages,
                 const Host::PagesDone& pageDone);

}  // namespace songhuo
