// The month chart drawn with GDI, from the figures every host draws
// (statement/month_chart_view.h): the title above, the value axis on the
// left with its ticks, grid lines and title, a group of bars for each day
// (every customer's first, then the customer's) over the day numbers and
// the day axis's title, and the legend below, centred.
#pragma once

#include <windows.h>

#include "statement/month_chart_view.h"

namespace songhuo {

// Draws the chart into rect on dc, for dpi pixels per inch.
void drawMonthChart(HDC dc, const RECT& rect, const MonthChartView& chart, int dpi);

}  // namespace songhuo
