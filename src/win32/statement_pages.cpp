/*
 * Splits a statement's table into printed pages and sends them to a printer as one job. The
 * StatementPages constructor fixes the fonts, column widths, heading height and the first row of
 * each page; draw then renders one page from those figures, so the two must add up heights in the
 * same way. printStatement starts the document, lays it out on the printer's own device context
 * and draws page after page, giving the job up as soon as one fails.
 */
#include "win32/statement_pages.h"

#include <algorithm>

#include "win32/wide_text.h"

namespace songhuo {
namespace {

HFONT pageFont(int points, int dpi, bool bold) {
    LOGFONTW font{};
    // A negative height sets the size of the characters themselves, without internal leading, as
    // point sizes are meant: 11 points at 600 dpi give 11 * 600 / 72, so -92.
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    wcscpy(font.lfFaceName, L"宋体");
    return CreateFontIndirectW(&font);
}

// The height of text in the font selected, broken into lines of width.
int textHeight(HDC dc, const std::wstring& text, int width) {
    RECT r{0, 0, width, 0};
    // DT_CALCRECT draws nothing and extends r downwards to hold the wrapped text. DT_NOPREFIX must
    // match drawText, so that an & takes the same room measured as drawn.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return r.bottom - r.top;
}

void drawText(HDC dc, const std::wstring& text, RECT r, UINT format) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
}

}  // namespace

PageArea pageAreaOf(HDC dc) {
    return {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, LOGPIXELSY)};
}

// Keeps a reference to view and the handle dc, so both must outlive this object: drawRow measures
// each row again on dc_.
StatementPages::StatementPages(HDC dc, const StatementView& view, PageArea area)
    : dc_(dc), view_(view), area_(area) {
    margin_ = MulDiv(area.dpi, 200, 254);  // 2 cm
    padding_ = std::max(1, MulDiv(area.dpi, 4, 96));
    title_ = pageFont(16, area.dpi, true);
    // Seven columns of money fit a page's width at a smaller size.
    const int points = view.columns.size() > 5 ? 9 : 11;
    body_ = pageFont(points, area.dpi, false);
    bold_ = pageFont(points, area.dpi, true);
    const int width = area.width - 2 * margin_;

    const HGDIOBJ old = SelectObject(dc_, body_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;

    // Columns as wide as their widest cell, in proportion across the page.
    std::vector<int> natural(view.columns.size(), 1);
    auto measure = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size() && c < natural.size(); ++c) {
            const std::wstring text = widen(cells[c]);
            SIZE size{};
            GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
            natural[c] = std::max(natural[c], static_cast<int>(size.cx) + 2 * padding_);
        }
    };
    // The heads are drawn bold, so they are measured bold; the rows follow in the body font.
    SelectObject(dc_, bold_);
    measure(view.columns);
    SelectObject(dc_, body_);
    for (const auto& row : view.rows) measure(row);
    int total = 0;
    for (const int n : natural) total += n;
    // Scales the natural widths to fill the page, up or down: 100 and 300 on a width of 800 become
    // 200 and 600. Cells squeezed below their natural width wrap, which rowHeight allows for.
    for (const int n : natural) columnWidths_.push_back(MulDiv(n, width, total));

    // The heading: the title, its lines (customer and month, or the date), the notes.
    SelectObject(dc_, title_);
    GetTextMetricsW(dc_, &metrics);
    headingHeight_ = metrics.tmHeight + lineHeight_ / 2;
    SelectObject(dc_, body_);
    // The last noteLines heading lines are left out here and in draw, because the note is set from
    // view.note instead. noteLines must not exceed the number of heading lines, or the unsigned
    // difference wraps round.
    for (std::size_t i = 1; i < view.headingLines.size() - view.noteLines; ++i) headingHeight_ += lineHeight_ + lineHeight_ / 3;
    if (!view.note.empty()) {
        // Counted from the top margin, which draw adds back.
        noteTop_ = headingHeight_;
        noteHeight_ = textHeight(dc_, widen(view.note), width);
        headingHeight_ += noteHeight_ + lineHeight_ / 3;
    }
    headingHeight_ += lineHeight_ / 2;

    // The rows that fit each page, under the column heads; at least one.
    const int bottom = area.height - margin_ - 2 * lineHeight_;  // room for the page number
    const int heads = rowHeight(view.columns);
    int y = margin_ + headingHeight_ + heads;
    // Page 0 exists even without rows, so an empty statement still prints its heading and column
    // heads.
    firstRows_.push_back(0);
    for (std::size_t r = 0; r < view.rows.size(); ++r) {
        const int h = rowHeight(view.rows[r]);
        // A row ending exactly at bottom still fits. With bottom at 1000 and y at 960, a row of 60
        // starts a new page. The second condition keeps a row taller than a page as the first on
        // its page instead of leaving an empty page before it.
        if (y + h > bottom && r > firstRows_.back()) {
            firstRows_.push_back(r);
            y = margin_ + heads;
        }
        y += h;
    }
    // The fonts must be out of the device context before the destructor deletes them; draw does
    // the same through RestoreDC.
    SelectObject(dc_, old);
}

StatementPages::~StatementPages() {
    DeleteObject(title_);
    DeleteObject(body_);
    DeleteObject(bold_);
}

// Measures in whatever font is selected in dc_ at the time. The tallest wrapped cell decides, with
// one line as the minimum, so a row of empty cells keeps its height.
int StatementPages::rowHeight(const std::vector<std::string>& cells) const {
    int h = lineHeight_;
    for (std::size_t c = 0; c < cells.size() && c < columnWidths_.size(); ++c) {
        h = std::max(h, textHeight(dc_, widen(cells[c]), columnWidths_[c] - 2 * padding_));
    }
    return h + 2 * padding_;
}

int StatementPages::drawRow(HDC dc, const std::vector<std::string>& cells, int top, bool head) const {
    SelectObject(dc, head ? bold_ : body_);
    const int h = rowHeight(cells);
    int left = margin_;
    for (std::size_t c = 0; c < columnWidths_.size(); ++c) {
        // Rectangle leaves out its right and bottom edges, so the extra pixel puts each border on
        // the next cell's left or top edge and neighbours share one line.
        Rectangle(dc, left, top, left + columnWidths_[c] + 1, top + h + 1);
        const RECT inside{left + padding_, top + padding_, left + columnWidths_[c] - padding_, top + h - padding_};
        const UINT align = head ? DT_CENTER : view_.rightAligned[c] ? DT_RIGHT : DT_LEFT;
        if (c < cells.size()) drawText(dc, widen(cells[c]), inside, align | DT_WORDBREAK);
        left += columnWidths_[c];
    }
    return top + h;
}

void StatementPages::draw(HDC dc, int page) const {
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Without a brush, Rectangle draws the frame only and does not fill the cell.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, std::max(1, area_.dpi / 150), RGB(0, 0, 0));
    SelectObject(dc, pen);
    const int width = area_.width - 2 * margin_;
    int y = margin_;
    if (page == 0) {
        SelectObject(dc, title_);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        drawText(dc, widen(view_.headingLines[0]), {margin_, y, margin_ + width, y + metrics.tmHeight}, DT_LEFT);
        y += metrics.tmHeight + lineHeight_ / 2;
        SelectObject(dc, body_);
        for (std::size_t i = 1; i < view_.headingLines.size() - view_.noteLines; ++i) {
            drawText(dc, widen(view_.headingLines[i]), {margin_, y, margin_ + width, y + lineHeight_}, DT_LEFT);
            y += lineHeight_ + lineHeight_ / 3;
        }
        if (!view_.note.empty()) {
            SetTextColor(dc, RGB(0xc0, 0, 0));
            drawText(dc, widen(view_.note), {margin_, margin_ + noteTop_, margin_ + width, margin_ + noteTop_ + noteHeight_},
                     DT_LEFT | DT_WORDBREAK);
            SetTextColor(dc, RGB(0, 0, 0));
        }
        // Takes the constructor's height rather than the y reached above, so the table starts
        // where the page breaks were worked out.
        y = margin_ + headingHeight_;
    }
    y = drawRow(dc, view_.columns, y, true);
    // page must be from 0 to count() - 1; it is not checked. A page ends where the next begins,
    // the last one at the end of the rows.
    const std::size_t first = firstRows_[static_cast<std::size_t>(page)];
    const std::size_t end = static_cast<std::size_t>(page) + 1 < firstRows_.size()
                                ? firstRows_[static_cast<std::size_t>(page) + 1]
                                : view_.rows.size();
    for (std::size_t r = first; r < end; ++r) y = drawRow(dc, view_.rows[r], y, false);

    SelectObject(dc, body_);
    const std::wstring number = std::to_wstring(page + 1);
    drawText(dc, number, {margin_, area_.height - margin_ - lineHeight_, margin_ + width, area_.height - margin_},
             DT_RIGHT);
    // Puts back the earlier pen and fonts; only then may the pen be deleted.
    RestoreDC(dc, saved);
    DeleteObject(pen);
}

int printStatement(HDC dc, const StatementView& view, const std::wstring& output) {
    const std::wstring title = widen(view.windowTitle);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    // Points into title, which therefore has to live until the job has started.
    document.lpszDocName = title.c_str();
    document.lpszOutput = output.empty() ? nullptr : output.c_str();
    const int job = StartDocW(dc, &document);
    if (job <= 0) return 0;
    const StatementPages pages(dc, view, pageAreaOf(dc));
    for (int p = 0; p < pages.count(); ++p) {
        if (StartPage(dc) <= 0) {
            AbortDoc(dc);
            return 0;
        }
        pages.draw(dc, p);
        if (EndPage(dc) <= 0) {
            AbortDoc(dc);
            return 0;
        }
    }
    return EndDoc(dc) > 0 ? job : 0;
}

}  // namespace songhuo
