/*
 * Shows a month's delivered quantities as one bar per day for all customers, with a second bar
 * beside it when a customer is named. The button, Enter in either box and lookUp all lead to
 * refresh, which checks the boxes, loads the figures and builds a whole new chart to replace the
 * old one. No figures are kept between look-ups. Input that is refused leaves the chart on screen
 * as it was.
 */
#include "shell/qt/month_chart_window.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "platform/runtime.h"
#include "shell/qt/gbk_text.h"
#include "statement/operations.h"

namespace songhuo {

// Only lays out the controls; the chart stays empty until the first look-up. The runtime is held
// by reference and must outlive the window.
MonthChartWindow::MonthChartWindow(Runtime& runtime, QWidget* parent)
    : QWidget(parent, Qt::Window), runtime_(runtime) {
    setObjectName("MonthChartWindow");
    setWindowTitle("统计图");
    resize(960, 520);

    month_ = new QLineEdit;
    month_->setObjectName("yearMonth");
    month_->setMaximumWidth(120);
    customer_ = new QLineEdit;
    customer_->setObjectName("customer");
    customer_->setPlaceholderText("（不填：只看全部客户）");
    auto* lookUpButton = new QPushButton("查看");
    lookUpButton->setObjectName("lookUp");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel("年月："));
    boxes->addWidget(month_);
    boxes->addWidget(new QLabel("客户："));
    boxes->addWidget(customer_, 1);
    boxes->addWidget(lookUpButton);

    view_ = new QChartView;
    view_->setObjectName("chart");
    view_->setRenderHint(QPainter::Antialiasing);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(view_, 1);

    connect(lookUpButton, &QPushButton::clicked, this, &MonthChartWindow::refresh);
    connect(month_, &QLineEdit::returnPressed, this, &MonthChartWindow::refresh);
    connect(customer_, &QLineEdit::returnPressed, this, &MonthChartWindow::refresh);
}

// The pointer is good only until the next successful look-up, which deletes this chart.
QChart* MonthChartWindow::chart() const { return view_->chart(); }

// The month comes first here, while StatementWindow::lookUp takes the customer first. Both are
// QStrings, so swapped arguments still compile.
void MonthChartWindow::lookUp(const QString& yearMonth, const QString& customer) {
    month_->setText(yearMonth);
    customer_->setText(customer);
    refresh();
}

void MonthChartWindow::refresh() {
    // The last argument is false where the statement window passes true: here the customer may be
    // left blank.
    const auto texts = lookUpTexts(customer_->text().toStdString(), month_->text().toStdString(), false);
    if (const Text* problem = std::get_if<Text>(&texts)) {
        runtime_.showMessage(*problem, 0, "错误"_gbk);
        return;
    }
    const LookUp& chosen = std::get<LookUp>(texts);
    const MonthChart figures = loadMonthChart(runtime_, chosen.yearMonth, chosen.customer);

    // Series, bar sets and axes are made without a parent; the append and add calls below hand
    // them over, in the end to the chart.
    auto* series = new QBarSeries;
    auto addBars = [&](const QString& name, const std::vector<std::int64_t>& values) {
        auto* bars = new QBarSet(name);
        for (const std::int64_t v : values) bars->append(static_cast<qreal>(v));
        series->append(bars);
    };
    addBars("全部客户", figures.dayTotals);
    if (!chosen.customer.empty()) addBars(fromGbk(chosen.customer), figures.customerSums);

    QStringList days;
    // Entry 0 of dayTotals is day 1, so 30 entries give the labels 1 to 30. A bar's position in
    // its set decides which day it stands over.
    for (std::size_t d = 1; d <= figures.dayTotals.size(); ++d) days << QString::number(d);
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(days);
    dayAxis->setTitleText("日");
    // 31 days side by side: small enough that no day's number is cut short.
    QFont small = dayAxis->labelsFont();
    small.setPixelSize(10);
    dayAxis->setLabelsFont(small);
    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat("%d");
    valueAxis->setTitleText("数量");

    auto* chart = new QChart;
    chart->setTitle(fromGbk(chosen.yearMonth) + " 每日送货数量");
    // The series and both axes must be in the chart before attachAxis can link them.
    chart->addSeries(series);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(dayAxis);
    series->attachAxis(valueAxis);
    // Starting both at 0 keeps the zero line in the range. Values 3 and 12 give 0 to 12, and -5
    // and -2 give -5 to 0. With nothing but zeros, the top becomes 1, so that the axis has some
    // height.
    qreal low = 0, high = 0;
    for (QBarSet* set : series->barSets()) {
        for (int i = 0; i < set->count(); ++i) {
            low = std::min(low, set->at(i));
            high = std::max(high, set->at(i));
        }
    }
    valueAxis->setRange(low, high > low ? high : low + 1);
    // Works on the range just set, so it has to follow setRange.
    valueAxis->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Must be fetched before setChart, which hands the previous chart's ownership back to the
    // caller. Without the delete, each look-up would leak a chart.
    QChart* old = view_->chart();
    view_->setChart(chart);  // the view takes the new chart and lets the old go
    delete old;
    setWindowTitle("统计图 - " + fromGbk(chosen.yearMonth));
}

}  // namespace songhuo
