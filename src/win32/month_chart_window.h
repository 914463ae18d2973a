// The chart of a month (统计图), as native controls: the month and customer
// boxes and 查看, and the chart drawn with GDI from the figures every host
// draws (statement/month_chart_view.h), as the Qt window shows them.
#pragma once

#include <optional>
#include <string_view>

#include <windows.h>

#include "statement/month_chart_view.h"
#include "win32/fonts.h"
#include "win32/report_controls.h"

namespace songhuo {

class Runtime;

class MonthChartWindow : public OneOpen<MonthChartWindow> {
public:
    enum Control : int { kYearMonth = 201, kCustomer, kLookUp, kChart };

    // The open window, created where there is none, shown and in front.
    static MonthChartWindow& show(Runtime& runtime);

    HWND handle() const { return window_; }
    HWND control(Control id) const { return GetDlgItem(window_, id); }

    // Fills the boxes and shows the chart they name.
    void lookUp(std::string_view yearMonthUtf8, std::string_view customerUtf8);
    // What the chart is drawn from; nothing before a month has been shown.
    const std::optional<MonthChartView>& chart() const { return chart_; }

private:
    explicit MonthChartWindow(Runtime& runtime);
    ~MonthChartWindow();
    friend LRESULT CALLBACK ownedWindowProcedure<MonthChartWindow>(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK chartProcedure(HWND chart, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void create();
    void layOut();
    void refresh();

    Runtime& runtime_;
    HWND window_ = nullptr;
    Font font_;
    std::optional<MonthChartView> chart_;
};

}  // namespace songhuo
