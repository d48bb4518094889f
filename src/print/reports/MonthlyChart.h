#pragma once
// The chart of the year: sales, expenses and profit of each month of the fiscal year as bars,
// the cumulative profit as a line, amounts in 万円. Shown on the monthly totals screen, printed
// from it and saved as a PNG file.

#include "common/Outcome.h"
#include "reports/MonthlyTotals.h"

#include <QRectF>

#include <functional>

class QChart;
class QDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace mdr::print {

inline constexpr char kChartSales[] = "売上";
inline constexpr char kChartExpenses[] = "経費";
inline constexpr char kChartProfit[] = "利益";
inline constexpr char kChartCumulativeProfit[] = "利益累計";
inline constexpr char kChartAxisUnit[] = "万円";
inline constexpr char kChartSaveFailed[] = "グラフを保存できませんでした。";

// An amount in 万円 as the chart plots it.
double tenThousandYen(Money amount);

// A new chart of the figures (the caller owns it).
QChart* makeMonthlyChart(const MonthlyChartData& data);

// Paints the chart of the figures into `target` of a painter (a printer's page, an image).
void paintMonthlyChart(QPainter& painter, const QRectF& target, const MonthlyChartData& data);

// Prints the chart on one A4 landscape page under `title`.
bool printMonthlyChart(QPrinter& printer, const MonthlyChartData& data, const QString& title);
// Shows that page in the print preview; `run` shows the dialog (see previewReport).
int previewMonthlyChart(QWidget* parent, const MonthlyChartData& data, const QString& title,
                        const std::function<int(QDialog&)>& run = {});

// Saves the chart as a PNG image of the given size.
Outcome saveMonthlyChart(const QString& file, const MonthlyChartData& data, QSize size = QSize(1200, 720));

}  // namespace mdr::print
