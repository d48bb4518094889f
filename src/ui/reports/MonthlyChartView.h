#pragma once
// The "グラフ" tab of the monthly totals: the chart of the year on screen.

#include "reports/MonthlyTotals.h"

#include <QChartView>

namespace mdr::ui {

class MonthlyChartView : public QChartView {
    Q_OBJECT
public:
    explicit MonthlyChartView(QWidget* parent = nullptr);

    // Shows the figures in a new chart.
    void setData(const MonthlyChartData& data);
    const MonthlyChartData& data() const { return data_; }

private:
    MonthlyChartData data_;
};

}  // namespace mdr::ui
