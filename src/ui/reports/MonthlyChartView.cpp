#include "ui/reports/MonthlyChartView.h"

#include "print/reports/MonthlyChart.h"

namespace mdr::ui {

MonthlyChartView::MonthlyChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setData(MonthlyChartData());
}

void MonthlyChartView::setData(const MonthlyChartData& data) {
    data_ = data;
    QChart* previous = chart();
    setChart(print::makeMonthlyChart(data_));  // the view owns the new chart
    delete previous;
}

}  // namespace mdr::ui
