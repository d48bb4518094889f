/*
 * Builds the A4 landscape print of the monthly totals from the print dialog's choices.
 * monthlyTotalsReport lays out a title band, a caption band (name, one caption per month, total)
 * and a detail row bound to 科目名, M1 onwards and 月合計. runMonthlyTotalsPrint takes the title,
 * heading and month captions from the unit database and application state. It pairs the layout
 * with the statement's rows from the master database, so an empty statement gives the
 * kNothingToPrint warning. MonthlyTotalsPrinter passes the workspace's databases and state
 * through.
 */
#include "MonthlyTotalsReport.h"

#include "store/Workspace.h"

namespace mdr::print {

namespace {

const char kNameCaption[] = "科　目　名";
const char kTotalCaption[] = "合　計";

constexpr double kWidth = 277;  // A4 landscape inside 10 mm side margins
constexpr double kNameWidth = 45;
constexpr double kCaptionHeight = 7;
const QColor kCaptionFill(0xEE, 0xEE, 0xEE);
const QColor kHeadingRow(0xE0, 0xE0, 0xE0);

}  // namespace

ReportDefinition monthlyTotalsReport(const MonthlyPrintRequest& request, const QString& title,
                                     const MonthlyPrintHeading& heading, const QStringList& monthCaptions) {
    const MonthlyPrintChoices& choices = request.choices;
    ReportDefinition report;
    // The report name joins the title and the view's text with a space.
    report.name = title + QLatin1Char(' ') + monthlyViewText(request.view);
    // Only the top margin comes from the dialog; left, right and bottom stay at 10, 10 and 8 mm.
    report.page = {Paper::A4, Orientation::Landscape, {10, double(choices.topMargin), 10, 8}};

    report.title.height = 20;
    addUnderlinedTitle(report.title, FormGeometry(), title, kWidth / 2, 0, 180, 9, 14);
    report.title << Cell::text({kWidth / 2 - 90, 11, 180, 5}, heading.dateLine).size(9.5).center().shrink()
                 << Cell::text({0, 11, 90, 5}, heading.facilityName).size(9.5).shrink();

    // The width after the name column is shared equally by the months and the total. With twelve
    // months that is (277 - 45) / 13, about 17.85 mm each.
    const double amountWidth = (kWidth - kNameWidth) / (kMonthCount + 1);
    Band& captions = report.pageHeader;
    captions.height = kCaptionHeight;
    auto caption = [&](double x, double width, const QString& text) {
        captions << Cell::text({x, 0, width, kCaptionHeight}, text)
                        .size(choices.fontSize)
                        .center()
                        .fill(kCaptionFill)
                        .frame()
                        .width(0.25)
                        .shrink();
    };
    caption(0, kNameWidth, QString::fromUtf8(kNameCaption));
    // QStringList::value gives an empty caption for any month the list does not reach.
    for (int m = 0; m < kMonthCount; ++m) caption(kNameWidth + m * amountWidth, amountWidth, monthCaptions.value(m));
    caption(kNameWidth + kMonthCount * amountWidth, amountWidth, QString::fromUtf8(kTotalCaption));

    // The dialog's row spacing is used directly as the row height in millimetres.
    const double rowHeight = choices.rowSpacing;  // mm
    Band& row = report.detail;
    row.height = rowHeight;
    row << Cell::field({0, 0, kNameWidth, rowHeight}, QStringLiteral("科目名")).size(choices.fontSize).shrink()
        << Cell::vline(0, 0, rowHeight, 0.2);
    // The loop runs one past the last month: index kMonthCount is the total column 月合計, and the
    // month fields are 1-based (M1 for m = 0).
    for (int m = 0; m <= kMonthCount; ++m) {
        const double x = kNameWidth + m * amountWidth;
        const QString field = m < kMonthCount ? QStringLiteral("M%1").arg(m + 1) : QStringLiteral("月合計");
        // Zero amounts print as blank cells.
        row << Cell::field({x, 0, amountWidth, rowHeight}, field, amountOrBlank())
                   .size(choices.fontSize)
                   .right()
                   .shrink()
            << Cell::vline(x, 0, rowHeight, 0.2);
    }
    // A closing right rule and a hairline at the top of each row; the summary's thicker rule
    // closes the last row.
    row << Cell::vline(kWidth, 0, rowHeight, 0.2) << Cell::hline(0, 0, kWidth, 0.1);
    if (choices.shadeHeadings)
        row.style = [](const RowContext& context, BandStyle& style) {
            if (context.value(QStringLiteral("FlgA")).toInt() == 3) style.background = kHeadingRow;
        };

    report.summary.height = 1;
    report.summary << Cell::hline(0, 0, kWidth, 0.3);
    report.pageFooter.height = 6;
    // Only the page number is printed, without the page count.
    report.pageFooter << Cell::text({0, 1, kWidth, 5}, QStringLiteral("{page}")).size(8).center();
    return report;
}

PrintResult runMonthlyTotalsPrint(const Database& master, const Database& unit, const AppState& state,
                                  const MonthlyPrintRequest& request) {
    // The title depends on the statement, the view and whether adjustment mode is on.
    const QString title = monthlyPrintTitle(request.statement, request.view, state.adjustmentMode);
    const MonthlyPrintHeading heading = readMonthlyPrintHeading(unit, state, request.statement);
    return laidOutOrNothing(
        monthlyTotalsReport(request, title, heading, monthCaptions(monthlyFiscalStart(unit, state))),
        monthlyPrintRows(master, request.statement, request.choices));
}

MonthlyTotalsPrinter::MonthlyTotalsPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult MonthlyTotalsPrinter::print(const MonthlyPrintRequest& request) const {
    return runMonthlyTotalsPrint(workspace_.master, workspace_.unit, workspace_.state, request);
}

}  // namespace mdr::print
