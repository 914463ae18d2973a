#include "accounts/report_pages.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

#include "accounts/delivery_note.h"

namespace songhuo {
namespace {

// A4, in millimetres: margins of 15 mm at the sides and the foot, 12 at the
// top, as most office printers can print.
constexpr double kShort = 210, kLong = 297, kSide = 15, kTop = 12, kFoot = 15;
constexpr double kCellPoints = 9.5, kPadding = 1.5, kRowPadding = 1.2, kHeadHeight = 7.5, kFootHeight = 6;
// The estimate's margin: a face wider than the estimate, and bold heads.
constexpr double kSpare = 1.12;
// Texts set smaller than this are no longer read at arm's length.
constexpr double kSmallestPoints = 6;
// Nor is a table made smaller than this only to spare a name its lines.
constexpr double kWrappedPoints = 7.5;

double lineHeight(double points) { return points * 25.4 / 72 * 1.25; }

double textWidth(std::string_view utf8, double points) { return estimatedTextWidth(utf8, points) * kSpare; }

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> charactersOf(std::string_view utf8) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        characters.push_back(utf8.substr(i, n));
        i += n;
    }
    return characters;
}

// The text broken into lines no wider than width, at characters; a text
// that fits stays one line, and so does one that may not wrap.
std::vector<std::string> wrapped(const std::string& text, double width, double points, bool mayWrap) {
    if (!mayWrap || textWidth(text, points) <= width) return {text};
    std::vector<std::string> lines{std::string()};
    for (const std::string_view c : charactersOf(text)) {
        if (!lines.back().empty() && textWidth(lines.back() + std::string(c), points) > width) lines.emplace_back();
        lines.back() += c;
    }
    return lines;
}

// What each column needs at a font size: the widest text that may not
// break (the head, figures, dates) and the widest character of the rest,
// and what it would take for every text to stand on one line.
struct ColumnNeeds {
    std::vector<double> least, whole;
};
ColumnNeeds needsOf(const ReportView& view, double points) {
    const std::size_t n = view.columns.size();
    ColumnNeeds needs{std::vector<double>(n, 0), std::vector<double>(n, 0)};
    for (std::size_t c = 0; c < n; ++c) needs.least[c] = textWidth(view.columns[c], points);
    for (const auto& row : view.rows) {
        for (std::size_t c = 0; c < n && c < row.size(); ++c) {
            const double w = textWidth(row[c], points);
            needs.whole[c] = std::max(needs.whole[c], w);
            if (!cellMayWrap(row[c])) {
                needs.least[c] = std::max(needs.least[c], w);
            } else {
                for (const std::string_view ch : charactersOf(row[c])) {
                    needs.least[c] = std::max(needs.least[c], textWidth(ch, points));
                }
            }
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        needs.least[c] += 2 * kPadding;
        needs.whole[c] = std::max(needs.whole[c] + 2 * kPadding, needs.least[c]);
    }
    return needs;
}

double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// Every column its least; the room left to the columns whose texts would
// wrap, in proportion to what they lack, up to what each would take whole;
// what is left then, to every column alike.
std::vector<double> widthsWithin(const ColumnNeeds& needs, double room) {
    std::vector<double> widths = needs.least;
    double left = room - sum(widths);
    std::vector<double> lack(widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c) lack[c] = needs.whole[c] - widths[c];
    const double lacking = sum(lack);
    if (lacking > 0 && left > 0) {
        const double share = std::min(1.0, left / lacking);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] += lack[c] * share;
        left -= lacking * share;
    }
    if (left > 0 && !widths.empty()) {
        for (double& w : widths) w += left / static_cast<double>(widths.size());
    }
    return widths;
}

// Whether every text of the table stands on two lines at most at these widths.
bool twoLinesAtMost(const ReportView& view, const std::vector<double>& widths, double points) {
    for (const auto& row : view.rows) {
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            if (wrapped(row[c], widths[c] - 2 * kPadding, points, cellMayWrap(row[c])).size() > 2) return false;
        }
    }
    return true;
}

double innerWidth(Paper paper) { return (paper == Paper::A4Landscape ? kLong : kShort) - 2 * kSide; }

bool isDigit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

}  // namespace

PageFrame statementFrame(const Statement& s, const Text& businessName, const Text& businessPhone) {
    return {businessName, businessPhone, decodeGbk(s.customer) + "  " + decodeGbk(s.yearMonth)};
}

PageFrame receivablesFrame(const Receivables& r, const Text& businessName, const Text& businessPhone) {
    return {businessName, businessPhone, "应收款  " + decodeGbk(dateText(r.date))};
}

bool cellMayWrap(std::string_view utf8) {
    // Figures, and the few characters that are part of one: a date's, a
    // time's, a count's unit.
    static const std::vector<std::string_view> kPartsOfFigures{"年", "月", "日", "天", "内", "以", "上", "笔", "–"};
    bool digit = false;
    for (const std::string_view c : charactersOf(utf8)) {
        if (isDigit(c)) {
            digit = true;
        } else if (c.size() == 1) {
            const char a = c[0];
            const bool letter = (a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z');
            if (letter) return true;
        } else if (std::find(kPartsOfFigures.begin(), kPartsOfFigures.end(), c) == kPartsOfFigures.end()) {
            return true;
        }
    }
    return !digit;
}

Paper reportPaper(const ReportView& view) {
    const double upright = innerWidth(Paper::A4Portrait);
    const ColumnNeeds needs = needsOf(view, kCellPoints);
    if (sum(needs.least) > upright) return Paper::A4Landscape;
    return twoLinesAtMost(view, widthsWithin(needs, upright), kCellPoints) ? Paper::A4Portrait : Paper::A4Landscape;
}

std::vector<PageLayout> reportPages(const ReportView& view, const PageFrame& frame) {
    return reportPages(view, frame, reportPaper(view));
}

std::vector<PageLayout> reportPages(const ReportView& view, const PageFrame& frame, Paper paper) {
    const bool wide = paper == Paper::A4Landscape;
    const double width = wide ? kLong : kShort, height = wide ? kShort : kLong;
    const double inner = width - 2 * kSide;

    // The table's size of type: the usual one, or smaller where the columns
    // that cannot break need more than the page's width.
    double points = kCellPoints;
    ColumnNeeds needs = needsOf(view, points);
    while (sum(needs.least) > inner && points > kSmallestPoints) {
        points = std::max(kSmallestPoints, points * inner / sum(needs.least) - 0.05);
        needs = needsOf(view, points);
    }
    std::vector<double> widths = widthsWithin(needs, inner);
    // Lying wide, and still a name on more than two lines: the table a
    // little smaller, as far as it still reads well.
    while (wide && points - 0.5 >= kWrappedPoints && !twoLinesAtMost(view, widths, points)) {
        points -= 0.5;
        needs = needsOf(view, points);
        widths = widthsWithin(needs, inner);
    }
    const double rowLine = lineHeight(points);

    // What every page carries above its table: the business, then the
    // heading and its notes, a note too long for a line wrapped.
    std::vector<PageItem> top;
    double y = kTop;
    auto lines = [&](const std::string& text, double points, double lineH, Align align, bool bold) {
        for (const std::string& line : wrapped(text, inner, points, true)) {
            top.push_back(fittedText(kSide, y, inner, lineH, line, points, align, bold));
            y += lineH;
        }
    };
    if (!frame.businessName.empty()) lines(decodeGbk(frame.businessName), 16, 9, Align::Center, true);
    if (!frame.businessPhone.empty()) lines("电话：" + decodeGbk(frame.businessPhone), 10, 5.5, Align::Center, false);
    y += 2;
    for (std::size_t i = 0; i < view.headingLines.size(); ++i) {
        const bool title = i == 0;
        lines(view.headingLines[i], title ? 14 : 10.5, title ? 9 : 6, title ? Align::Center : Align::Left, title);
    }
    const double tableTop = y + 2;
    const double footTop = height - kFoot - kFootHeight;
    const double tableBottom = footTop - 2;

    // Each row's cells as their lines, and the row's height.
    struct LaidRow {
        std::vector<std::vector<std::string>> cells;
        double height = 0;
    };
    std::vector<LaidRow> laid;
    for (const auto& row : view.rows) {
        LaidRow& r = laid.emplace_back();
        std::size_t most = 1;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string cell = c < row.size() ? row[c] : std::string();
            r.cells.push_back(wrapped(cell, widths[c] - 2 * kPadding, points, cellMayWrap(cell)));
            most = std::max(most, r.cells.back().size());
        }
        r.height = static_cast<double>(most) * rowLine + 2 * kRowPadding;
    }

    // The rows of each page: as many as it holds, one at least.
    std::vector<std::size_t> firsts{0};
    double at = tableTop + kHeadHeight;
    for (std::size_t r = 0; r < laid.size(); ++r) {
        if (at + laid[r].height > tableBottom && r > firsts.back()) {
            firsts.push_back(r);
            at = tableTop + kHeadHeight;
        }
        at += laid[r].height;
    }
    const std::size_t count = firsts.size();

    std::vector<PageLayout> pages;
    for (std::size_t p = 0; p < count; ++p) {
        PageLayout& page = pages.emplace_back();
        page.paper = paper;
        page.paperName = wide ? "A4（横向）" : "A4（纵向）";
        page.width = width;
        page.height = height;
        page.items = top;
        double rowTop = tableTop;
        page.items.push_back(lineItem(kSide, rowTop, inner, 0, 0.5));
        double x = kSide;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            page.items.push_back(fittedText(x + kPadding, rowTop, widths[c] - 2 * kPadding, kHeadHeight, view.columns[c],
                                            points, Align::Center, true));
            x += widths[c];
        }
        rowTop += kHeadHeight;
        page.items.push_back(lineItem(kSide, rowTop, inner, 0));
        const std::size_t last = p + 1 < count ? firsts[p + 1] : laid.size();
        for (std::size_t r = firsts[p]; r < last; ++r) {
            x = kSide;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const Align align = c < view.rightAligned.size() && view.rightAligned[c] ? Align::Right : Align::Left;
                double lineTop = rowTop + kRowPadding;
                for (const std::string& line : laid[r].cells[c]) {
                    if (!line.empty()) {
                        page.items.push_back(
                            fittedText(x + kPadding, lineTop, widths[c] - 2 * kPadding, rowLine, line, points, align));
                    }
                    lineTop += rowLine;
                }
                x += widths[c];
            }
            rowTop += laid[r].height;
        }
        page.items.push_back(lineItem(kSide, rowTop, inner, 0, 0.5));
        const std::string number = "第" + std::to_string(p + 1) + "页/共" + std::to_string(count) + "页";
        const double numberWidth = textWidth(number, 9) + 2;
        page.items.push_back(fittedText(kSide, footTop, inner - numberWidth, kFootHeight, frame.foot, 9));
        page.items.push_back(
            fittedText(kSide + inner - numberWidth, footTop, numberWidth, kFootHeight, number, 9, Align::Right));
    }
    return pages;
}

}  // namespace songhuo
