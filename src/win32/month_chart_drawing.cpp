/*
 * Paints a month's bar chart onto a device context by working inwards from the edges of the
 * rectangle. The title takes the top, the legend and day-axis title are stacked up from the
 * bottom, and the value axis's title and labels set the left edge; what remains is the plot. Grid
 * lines, bars and axes follow in that order, so later ones lie over earlier ones. Text is measured
 * with the font selected at the time, so SelectObject must come before the extents that rely on
 * it. The context's state is restored on both ways out.
 */
#include "win32/month_chart_drawing.h"

#include <algorithm>
#include <string>

#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

// COLORREF keeps red in its lowest byte, the reverse of 0xRRGGBB: 0x3366CC becomes 0x00CC6633.
COLORREF colourOf(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

HFONT chartFont(int pixels, bool bold, int escapement = 0) {
    LOGFONTW font = logFontOf(kDefaultFont, kStandardDpi);
    // A negative height asks for the character height without internal leading; pixels is already
    // scaled, so the base font is taken at the standard DPI. Width 0 keeps the face's own
    // proportions, and escapement counts tenths of a degree.
    font.lfHeight = -pixels;
    font.lfWidth = 0;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfEscapement = font.lfOrientation = escapement;
    return CreateFontIndirectW(&font);
}

SIZE extentOf(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The fonts and pens of one drawing, deleted at its end.
template <typename Handle>
class Owned {
public:
    explicit Owned(Handle handle) : handle_(handle) {}
    ~Owned() { DeleteObject(handle_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    operator Handle() const { return handle_; }

private:
    Handle handle_;
};

void textAt(HDC dc, int x, int y, const std::wstring& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

void drawMonthChart(HDC dc, const RECT& rect, const MonthChartView& chart, int dpi) {
    // px(12) at 144 DPI is 12 * 144 / 96 = 18.
    auto px = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    // Saved before the fonts and pens are made, so that RestoreDC can put the caller's objects
    // back before the Owned destructors run; a GDI pen or font must not be deleted while selected.
    const int saved = SaveDC(dc);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &rect, white);
    DeleteObject(white);
    SetBkMode(dc, TRANSPARENT);

    const Owned<HFONT> titleFont(chartFont(px(16), true));
    const Owned<HFONT> labelFont(chartFont(px(12), false));
    const Owned<HFONT> dayFont(chartFont(px(10), false));  // 31 days side by side, none cut short
    const Owned<HFONT> axisTitleFont(chartFont(px(12), true));
    const Owned<HFONT> verticalFont(chartFont(px(12), true, 900));
    const Owned<HPEN> gridPen(CreatePen(PS_SOLID, 1, RGB(0xe0, 0xe0, 0xe0)));
    const Owned<HPEN> axisPen(CreatePen(PS_SOLID, std::max(1, px(1)), RGB(0x80, 0x80, 0x80)));

    const int margin = px(12);
    int top = rect.top + margin;
    SetTextColor(dc, RGB(0x30, 0x30, 0x30));

    // The title, centred.
    SelectObject(dc, titleFont);
    const std::wstring title = widen(chart.title);
    const SIZE titleSize = extentOf(dc, title);
    textAt(dc, (rect.left + rect.right - titleSize.cx) / 2, top, title);
    top += titleSize.cy + px(10);

    // The legend, centred at the bottom: a square of each colour and its name.
    SelectObject(dc, labelFont);
    const int square = px(12), spacing = px(6), between = px(20);
    int legendWidth = 0;
    std::vector<std::wstring> names;
    for (const ChartBars& bars : chart.bars) {
        names.push_back(widen(bars.name));
        legendWidth += square + spacing + extentOf(dc, names.back()).cx + between;
    }
    // The loop adds a gap after the last name too, which is not part of the width to centre.
    legendWidth -= between;
    const int legendHeight = std::max(static_cast<int>(extentOf(dc, L"0").cy), square);
    const int legendTop = rect.bottom - margin - legendHeight;
    int x = (rect.left + rect.right - legendWidth) / 2;
    SelectObject(dc, GetStockObject(NULL_PEN));
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        HBRUSH brush = CreateSolidBrush(colourOf(chart.bars[i].colour));
        const RECT box{x, legendTop + (legendHeight - square) / 2, x + square, legendTop + (legendHeight + square) / 2};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        x += square + spacing;
        textAt(dc, x, legendTop, names[i]);
        x += extentOf(dc, names[i]).cx + between;
    }

    // The day axis's title and numbers, over the legend.
    SelectObject(dc, axisTitleFont);
    const std::wstring dayTitle = widen(chart.dayAxisTitle);
    const SIZE dayTitleSize = extentOf(dc, dayTitle);
    const int dayTitleTop = legendTop - px(8) - dayTitleSize.cy;
    SelectObject(dc, dayFont);
    const int dayLabelHeight = extentOf(dc, L"0").cy;
    const int plotBottom = dayTitleTop - px(4) - dayLabelHeight - px(4);

    // The value axis's labels and title fix the plot's left edge.
    SelectObject(dc, labelFont);
    int labelWidth = 0;
    for (const std::string& label : chart.scale.labels) {
        labelWidth = std::max(labelWidth, static_cast<int>(extentOf(dc, widen(label)).cx));
    }
    SelectObject(dc, verticalFont);
    const std::wstring valueTitle = widen(chart.valueAxisTitle);
    const SIZE valueTitleSize = extentOf(dc, valueTitle);  // along the text, which runs upwards
    // Turned by 90 degrees, the title takes up its text height, cy, across the page, so cy and not
    // cx counts towards the left edge.
    const int plotLeft = rect.left + margin + valueTitleSize.cy + px(8) + labelWidth + px(6);
    const int plotRight = rect.right - margin - px(8);
    const int plotTop = top + px(6);
    // Too small a rectangle leaves no plot; the title and legend already drawn stay.
    if (plotRight <= plotLeft || plotBottom <= plotTop) {
        RestoreDC(dc, saved);
        return;
    }
    const double span = chart.scale.high - chart.scale.low;
    auto yOf = [&](double v) {
        // low maps to plotBottom and high to plotTop, so the two must differ. With a scale of 0 to
        // 200, plotBottom 400 and plotTop 100, a value of 50 gives 400 - 75 = 325.
        return plotBottom - static_cast<int>((v - chart.scale.low) / span * (plotBottom - plotTop) + 0.5);
    };
    // Text running upwards starts at its lower end, so the start lies half its length below the
    // plot's middle.
    textAt(dc, rect.left + margin, (plotTop + plotBottom + valueTitleSize.cx) / 2, valueTitle);

    // Grid lines and labels at the ticks.
    SelectObject(dc, labelFont);
    SelectObject(dc, gridPen);
    for (std::size_t i = 0; i < chart.scale.ticks.size(); ++i) {
        const int y = yOf(chart.scale.ticks[i]);
        MoveToEx(dc, plotLeft, y, nullptr);
        LineTo(dc, plotRight, y);
        // labels runs parallel to ticks and needs an entry for each.
        const std::wstring label = widen(chart.scale.labels[i]);
        const SIZE size = extentOf(dc, label);
        textAt(dc, plotLeft - px(6) - size.cx, y - size.cy / 2, label);
    }

    // The bars: in each day's column, half its width for the group of bars.
    const int days = static_cast<int>(chart.dayLabels.size());
    // Kept fractional, so that rounding does not add up from day to day across the month.
    const double column = days > 0 ? static_cast<double>(plotRight - plotLeft) / days : 0;
    const int zero = yOf(0);
    const int sets = static_cast<int>(chart.bars.size());
    for (int s = 0; s < sets; ++s) {
        HBRUSH brush = CreateSolidBrush(colourOf(chart.bars[static_cast<std::size_t>(s)].colour));
        const std::vector<std::int64_t>& values = chart.bars[static_cast<std::size_t>(s)].values;
        for (int d = 0; d < days && d < static_cast<int>(values.size()); ++d) {
            if (values[static_cast<std::size_t>(d)] == 0) continue;
            const double group = column * 0.5;
            // In a 20-pixel column with two sets, the group is 10 wide and starts 5 in: the first
            // bar covers 5 to 10, the second 10 to 15.
            const double left = plotLeft + column * d + (column - group) / 2 + group * s / sets;
            const int y = yOf(static_cast<double>(values[static_cast<std::size_t>(d)]));
            // A positive value ends above the zero line and a negative one below it; min and max
            // keep the rectangle's top above its bottom either way.
            const RECT bar{static_cast<int>(left + 0.5), std::min(y, zero), static_cast<int>(left + group / sets + 0.5),
                           std::max(y, zero)};
            FillRect(dc, &bar, brush);
        }
        DeleteObject(brush);
    }

    // The axes, and the day numbers under their columns.
    SelectObject(dc, axisPen);
    MoveToEx(dc, plotLeft, plotTop, nullptr);
    LineTo(dc, plotLeft, plotBottom);
    LineTo(dc, plotRight, plotBottom);
    SelectObject(dc, dayFont);
    for (int d = 0; d < days; ++d) {
        const std::wstring label = widen(chart.dayLabels[static_cast<std::size_t>(d)]);
        const SIZE size = extentOf(dc, label);
        textAt(dc, plotLeft + static_cast<int>(column * d + (column - size.cx) / 2), plotBottom + px(4), label);
    }
    SelectObject(dc, axisTitleFont);
    textAt(dc, (plotLeft + plotRight - dayTitleSize.cx) / 2, dayTitleTop, dayTitle);

    RestoreDC(dc, saved);
}

}  // namespace songhuo
