// The statement on paper: the same pages for any printer, the system's PDF
// printer included. The heading on the first page (the title, the customer,
// the month and, where there is one, the note in red), then the table in a
// frame, the column heads at the top of every page it runs onto, and the
// page's number at its foot, within margins of 2 cm.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "statement/statement_view.h"

namespace songhuo {

// The printable area of a page in device pixels, and the device's pixels
// per inch.
struct PageArea {
    int width;
    int height;
    int dpi;
};
PageArea pageAreaOf(HDC dc);

class StatementPages {
public:
    // Laid out with the fonts as measured on dc.
    StatementPages(HDC dc, const StatementView& view, PageArea area);
    ~StatementPages();
    StatementPages(const StatementPages&) = delete;
    StatementPages& operator=(const StatementPages&) = delete;

    int count() const { return static_cast<int>(firstRows_.size()); }
    // Draws page number page (from 0) on dc, a device like the one measured.
    void draw(HDC dc, int page) const;

private:
    int rowHeight(const std::vector<std::string>& cells) const;
    int drawRow(HDC dc, const std::vector<std::string>& cells, int top, bool head) const;

    HDC dc_;  // where the text is measured
    const StatementView& view_;
    PageArea area_;
    int margin_, padding_, lineHeight_;
    HFONT title_, body_, bold_;
    std::vector<int> columnWidths_;
    int headingHeight_ = 0;
    int noteTop_ = 0, noteHeight_ = 0;
    std::vector<std::size_t> firstRows_;  // the first row of each page
};

// Prints the statement on the printer's device context as one document,
// named as the window is; into the file output where it is not empty (a PDF
// printer). The print job's number, 0 where printing failed.
int printStatement(HDC dc, const StatementView& view, const std::wstring& output);

}  // namespace songhuo
