/*
 * Builds the yearly chart from MonthlyChartData: three bar sets (sales, expenses, profit) and a
 * cumulative-profit line, all converted to 万円. They share a month category axis and a value axis
 * whose bounds come from the lowest and highest value plotted. makeMonthlyChart creates the chart.
 * paintMonthlyChart puts it in a short-lived scene and renders it into any painter rectangle.
 * printMonthlyChart, previewMonthlyChart (through the preview's paintRequested) and
 * saveMonthlyChart all draw through that one path.
 */
#include "MonthlyChart.h"

#include "../Report.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace mdr::print {

namespace {

const QColor kSalesColor(0x4e, 0x79, 0xa7);
const QColor kExpensesColor(0xe1, 0x57, 0x59);
const QColor kProfitColor(0x59, 0xa1, 0x4f);
const QColor kCumulativeColor(0xf2, 0x8e, 0x2b);

// The gothic face at a fractional point size, optionally bold, for the legend, axis labels and
// axis title.
QFont chartFont(double points, bool bold = false) {
    QFont font(kGothic);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A round step for the value axis: 1, 2 or 5 times a power of ten.
double niceStep(double range, int ticks) {
    const double raw = range / std::max(ticks, 1);
    if (raw <= 0) return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (raw <= factor * magnitude) return factor * magnitude;
    return 10 * magnitude;
}

}  // namespace

// Divides by 10000 and keeps the fraction, so 15,000 yen plots as 1.5.
double tenThousandYen(Money amount) { return amount.toDouble() / 10000.0; }

QChart* makeMonthlyChart(const MonthlyChartData& data) {
    // The chart is returned without a parent; whoever receives it must own or delete it.
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(chartFont(9));

    auto* bars = new QBarSeries;
    // Both bounds start at zero, so the value axis always includes zero even when every figure is
    // positive.
    double low = 0, high = 0;
    // Appends one bar set and widens low and high with each of its values.
    auto addSet = [&](const char* label, const std::array<Money, kMonthCount>& values, const QColor& color) {
        auto* set = new QBarSet(QString::fromUtf8(label));
        set->setColor(color);
        set->setBorderColor(color.darker(120));
        for (Money value : values) {
            const double v = tenThousandYen(value);
            *set << v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        bars->append(set);
    };
    addSet(kChartSales, data.sales, kSalesColor);
    addSet(kChartExpenses, data.expenses, kExpensesColor);
    addSet(kChartProfit, data.profit, kProfitColor);
    chart->addSeries(bars);

    auto* line = new QLineSeries;
    line->setName(QString::fromUtf8(kChartCumulativeProfit));
    QPen pen(kCumulativeColor);
    pen.setWidthF(2.5);
    line->setPen(pen);
    line->setPointsVisible(true);
    // The x value is the month index m, which lines the points up with the bar categories on the
    // shared month axis.
    for (int m = 0; m < kMonthCount; ++m) {
        const double v = tenThousandYen(data.cumulativeProfit[m]);
        line->append(m, v);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    chart->addSeries(line);

    auto* months = new QBarCategoryAxis;
    months->append(data.months);
    months->setLabelsFont(chartFont(8));
    chart->addAxis(months, Qt::AlignBottom);
    bars->attachAxis(months);
    line->attachAxis(months);

    auto* amounts = new QValueAxis;
    // The spread is at least 1, so a year of all-zero months still gets a step. The bounds are
    // pushed out to whole steps: low -30 and high 100 give step 50 and an axis of -50 to 100.
    const double step = niceStep(std::max(high - low, 1.0), 6);
    amounts->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
    amounts->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 puts the ticks on multiples of the step, so zero is always a labelled tick.
    amounts->setTickAnchor(0);
    amounts->setTickInterval(step);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    amounts->setLabelsFont(chartFont(8));
    amounts->setTitleText(QString::fromUtf8(kChartAxisUnit));
    amounts->setTitleFont(chartFont(9));
    chart->addAxis(amounts, Qt::AlignLeft);
    bars->attachAxis(amounts);
    line->attachAxis(amounts);
    return chart;
}

void paintMonthlyChart(QPainter& painter, const QRectF& target, const MonthlyChartData& data) {
    QGraphicsScene scene;
    QChart* chart = makeMonthlyChart(data);
    // The scene lives on the stack, so the chart is destroyed when this function returns.
    scene.addItem(chart);  // the scene owns the chart
    // The chart is sized to the target's size at the origin; render then maps the scene rectangle
    // onto the target, which supplies the offset.
    chart->setGeometry(QRectF(QPointF(0, 0), target.size()));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, target, scene.sceneRect());
}

namespace {
QPageLayout chartPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}
}  // namespace

bool printMonthlyChart(QPrinter& printer, const MonthlyChartData& data, const QString& title) {
    // Not full page, so the paint rectangle lies inside the 12 mm margins of the page layout.
    printer.setFullPage(false);
    printer.setPageLayout(chartPageLayout());
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Laid out at screen size and scaled to the page, so the chart's fonts keep their proportions.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The page is treated as 1200 units wide; the height in those units keeps the page's
    // proportions.
    const double scale = page.width() / 1200.0;
    painter.scale(scale, scale);
    const QRectF area(0, 0, 1200.0, page.height() / scale);
    QFont font(kGothic);
    font.setPixelSize(26);  // in the scaled units, whatever the printer's resolution
    font.setBold(true);
    painter.setFont(font);
    // A 40-unit title strip across the top; the chart starts 48 units down.
    painter.drawText(QRectF(0, 0, area.width(), 40), Qt::AlignCenter, title);
    paintMonthlyChart(painter, area.adjusted(0, 48, 0, 0), data);
    // Returns false when the painter could not start on the printer or failed to finish.
    return painter.end();
}

int previewMonthlyChart(QWidget* parent, const MonthlyChartData& data, const QString& title,
                        const std::function<int(QDialog&)>& run) {
    // A high-resolution printer, so the preview pages render at printer resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(chartPageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // Fits the page to the view when the dialog's preview widget is found.
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->fitInView();
    // The lambda keeps references to data and title. They stay valid because the dialog is shown
    // and closed before this function returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&data, &title](QPrinter* target) { printMonthlyChart(*target, data, title); });
    // A caller-supplied `run` shows the dialog instead of a modal exec; either way its return
    // value is passed back.
    return run ? run(dialog) : dialog.exec();
}

Outcome saveMonthlyChart(const QString& file, const MonthlyChartData& data, QSize size) {
    // Filled white first so the PNG has no transparent background.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintMonthlyChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
    }
    // A failed write gives an error outcome with kChartSaveFailed.
    if (!image.save(file, "PNG")) return Outcome::error(QString::fromUtf8(kChartSaveFailed));
    return Outcome::done();
}

}  // namespace mdr::print
