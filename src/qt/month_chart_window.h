// The chart of a month (统计图): a bar for each day with the day total of
// all customers, from the day files, and beside it, with a customer chosen,
// a bar with that customer's daily sum, from the delivery log.
#pragma once

#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QLineEdit;

namespace songhuo {

class Runtime;

class MonthChartWindow : public QWidget {
public:
    explicit MonthChartWindow(Runtime& runtime, QWidget* parent = nullptr);

    // Fills the boxes and shows the chart they name.
    void lookUp(const QString& yearMonth, const QString& customer);
    QChart* chart() const;

private:
    void refresh();

    Runtime& runtime_;
    QLineEdit* month_;
    QLineEdit* customer_;
    QChartView* view_;
};

}  // namespace songhuo
