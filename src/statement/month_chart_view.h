// The month chart as every host draws it: the bars with their names and
// colours, the day axis, and the value axis with its scale and ticks, all
// worked out here so that the chart has the same figures, the same axes and
// the same colours on every system. Texts in Unicode (UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statement/operations.h"

namespace songhuo {

namespace chart_captions {
inline constexpr std::string_view kWindowTitle = "统计图";
inline constexpr std::string_view kYearMonth = "年月：";
inline constexpr std::string_view kCustomer = "客户：";
inline constexpr std::string_view kCustomerHint = "（不填：只看全部客户）";
inline constexpr std::string_view kLookUp = "查看";
}  // namespace chart_captions

// The value axis: from low to high in steps of step, a tick and a label at
// each step. Round figures (1, 2 or 5 times a power of ten), whole numbers
// because quantities are, and zero always on the axis, where the bars
// start. Doubles, so that no figure a file can hold overflows; they hold
// every whole number up to 2^53 exactly.
struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 1;
    std::vector<double> ticks;
    std::vector<std::string> labels;
};
// The scale for bars from low to high, with about tickCount ticks.
ValueScale valueScale(double low, double high, int tickCount = 5);

struct ChartBars {
    std::string name;  // the legend's text
    std::uint32_t colour = 0;  // 0xRRGGBB
    std::vector<std::int64_t> values;  // element d - 1 for day d
};

struct MonthChartView {
    std::string windowTitle;  // 统计图 - 2024年5月
    std::string title;        // 2024年5月 每日送货数量
    std::string dayAxisTitle;
    std::string valueAxisTitle;
    std::vector<std::string> dayLabels;  // 1, 2, … one for each day
    // 全部客户 first, then the customer's where one is chosen: side by side
    // in each day, in this order, and in the legend below the chart.
    std::vector<ChartBars> bars;
    ValueScale scale;
};
MonthChartView monthChartView(const MonthChart& figures, const Text& yearMonth, const Text& customer);

// The colours of the two kinds of bar.
inline constexpr std::uint32_t kAllCustomersColour = 0x209fdf;
inline constexpr std::uint32_t kCustomerColour = 0x99ca53;

}  // namespace songhuo
