/*
 * Turns the month's figures into captions, bars and a value axis that a host can draw without
 * further sums. monthChartView collects the bars, finds their extremes, and hands these to
 * valueScale, which picks a round step and widens the range to whole steps.
 */
#include "statement/month_chart_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace songhuo {
namespace {

// 1, 2 or 5 times a power of ten: the smallest not below x where up, else
// the nearest.
double roundFigure(double x, bool up) {
    // x must be above zero for the logarithm. For 230 the power is 100 and f is 2.3, giving 500
    // rounded up and 200 as the nearest.
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double f = x / power;
    double nice = 10;
    if (up) {
        nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    } else {
        nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    }
    return nice * power;
}

std::string wholeNumberText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", v == 0 ? 0.0 : v);  // no "-0"
    return text;
}

}  // namespace

ValueScale valueScale(double low, double high, int tickCount) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // A month of zeros gets an axis from 0 to 1, which keeps the range passed to roundFigure above
    // zero.
    if (high <= low) high = low + 1;
    const double range = roundFigure(high - low, true);
    // For 0 to 230 with five ticks: the range rounds up to 500, a quarter of it is 125, the step
    // becomes 100, and the axis runs from 0 to 300.
    const double step = std::max(1.0, roundFigure(range / std::max(1, tickCount - 1), false));
    ValueScale scale;
    scale.step = step;
    scale.low = std::floor(low / step) * step;
    scale.high = std::ceil(high / step) * step;
    const auto steps = static_cast<long long>(std::llround((scale.high - scale.low) / step));
    for (long long i = 0; i <= steps; ++i) {
        const double tick = scale.low + static_cast<double>(i) * step;
        scale.ticks.push_back(tick);
        scale.labels.push_back(wholeNumberText(tick));
    }
    return scale;
}

MonthChartView monthChartView(const MonthChart& figures, const Text& yearMonth, const Text& customer) {
    MonthChartView view;
    const std::string month = decodeGbk(yearMonth);
    view.windowTitle = std::string(chart_captions::kWindowTitle) + " - " + month;
    view.title = month + " 每日送货数量";
    view.dayAxisTitle = "日";
    view.valueAxisTitle = "数量";
    for (std::size_t d = 1; d <= figures.dayTotals.size(); ++d) view.dayLabels.push_back(std::to_string(d));
    view.bars.push_back({"全部客户", kAllCustomersColour, figures.dayTotals});
    if (!customer.empty()) view.bars.push_back({decodeGbk(customer), kCustomerColour, figures.customerSums});
    double low = 0, high = 0;
    for (const ChartBars& bars : view.bars) {
        for (const std::int64_t v : bars.values) {
            low = std::min(low, static_cast<double>(v));
            high = std::max(high, static_cast<double>(v));
        }
    }
    view.scale = valueScale(low, high);
    return view;
}

}  // namespace songhuo
