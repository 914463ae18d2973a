/*
 * Draws one month's bars from what stands in two text boxes. The button, Enter in either box and
 * lookUp all end in refresh, which asks lookUpMonthChart for finished bars, labels and scale,
 * turns them into a new QChart and swaps it in for the one before. The figures are only converted
 * here, and the result is kept nowhere but in the chart that view_ holds.
 */
#include "qt/month_chart_window.h"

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

#include "accounts/report_window_state.h"
#include "forms/runtime.h"
#include "statement/month_chart_view.h"
#include "statement/operations.h"

namespace songhuo {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

MonthChartWindow::MonthChartWindow(Runtime& runtime, QWidget* parent)
    : QWidget(parent, Qt::Window), runtime_(runtime) {
    setObjectName("MonthChartWindow");
    namespace c = chart_captions;
    setWindowTitle(qs(c::kWindowTitle));
    resize(960, 520);

    month_ = new QLineEdit;
    month_->setObjectName("yearMonth");
    month_->setMaximumWidth(120);
    customer_ = new QLineEdit;
    customer_->setObjectName("customer");
    customer_->setPlaceholderText(qs(c::kCustomerHint));
    auto* lookUpButton = new QPushButton(qs(c::kLookUp));
    lookUpButton->setObjectName("lookUp");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(qs(c::kYearMonth)));
    boxes->addWidget(month_);
    boxes->addWidget(new QLabel(qs(c::kCustomer)));
    boxes->addWidget(customer_, 1);
    boxes->addWidget(lookUpButton);

    view_ = new QChartView;
    view_->setObjectName("chart");
    view_->setRenderHint(QPainter::Antialiasing);

    // The widgets above were made without a parent. This layout makes the window their owner, so
    // month_, customer_ and view_ stay valid as long as the window does.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(view_, 1);

    connect(lookUpButton, &QPushButton::clicked, this, &MonthChartWindow::refresh);
    connect(month_, &QLineEdit::returnPressed, this, &MonthChartWindow::refresh);
    connect(customer_, &QLineEdit::returnPressed, this, &MonthChartWindow::refresh);
}

// The pointer is good only until the next successful refresh, which deletes this chart.
QChart* MonthChartWindow::chart() const { return view_->chart(); }

void MonthChartWindow::lookUp(const QString& yearMonth, const QString& customer) {
    month_->setText(yearMonth);
    customer_->setText(customer);
    refresh();
}

void MonthChartWindow::refresh() {
    // The customer goes first here and the month second, the reverse of lookUp; both are strings,
    // so the compiler would not catch a swap. Without a result the function leaves before anything
    // is built, and the chart and title on show stay.
    const std::optional<MonthChartView> found =
        lookUpMonthChart(runtime_, customer_->text().toStdString(), month_->text().toStdString());
    if (!found) return;
    const MonthChartView& view = *found;

    auto* series = new QBarSeries;
    for (const ChartBars& b : view.bars) {
        auto* bars = new QBarSet(QString::fromStdString(b.name));
        bars->setColor(QColor::fromRgb(b.colour));
        for (const std::int64_t v : b.values) bars->append(static_cast<qreal>(v));
        series->append(bars);
    }

    QStringList days;
    for (const std::string& day : view.dayLabels) days << QString::fromStdString(day);
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(days);
    dayAxis->setTitleText(QString::fromStdString(view.dayAxisTitle));
    // 31 days side by side: small enough that no day's number is cut short.
    QFont small = dayAxis->labelsFont();
    small.setPixelSize(10);
    dayAxis->setLabelsFont(small);
    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat("%.0f");
    valueAxis->setTitleText(QString::fromStdString(view.valueAxisTitle));

    auto* chart = new QChart;
    chart->setTitle(QString::fromStdString(view.title));
    // The order matters: attachAxis works only for a series and an axis that the chart already
    // has. Adding them also makes the chart their owner.
    chart->addSeries(series);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(dayAxis);
    series->attachAxis(valueAxis);
    valueAxis->setRange(view.scale.low, view.scale.high);
    // The count includes both ends of the range: ticks at 0, 100, 200 and 300 are 4, which gives
    // three equal steps.
    valueAxis->setTickCount(static_cast<int>(view.scale.ticks.size()));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Fetched before the swap, since view_ is the only one to know the old chart. A new view
    // starts with an empty chart, so the first refresh has one to delete too.
    QChart* old = view_->chart();
    view_->setChart(chart);  // the view takes the new chart and lets the old go
    delete old;
    setWindowTitle(QString::fromStdString(view.windowTitle));
}

}  // namespace songhuo
