/*
 * Shared builders for the printed books. laidOutOrNothing turns a definition and its rows into
 * pages, or into a warning when there are no rows. columnList builds a generic column table
 * centred on A4 portrait. The two amount formats live here. addSealBoxes and addUnderlinedTitle
 * append cells to a band, passing every position and size through FormGeometry so a form drawn for
 * A4 can be scaled.
 */
#include "ReportParts.h"

namespace mdr::print {

namespace {
const QColor kHeadingFill(0xEE, 0xEE, 0xEE);
const QColor kRowRule(0xA0, 0xA0, 0xA0);
constexpr double kListHeadingHeight = 7;
constexpr double kListRowHeight = 5.4;
}  // namespace

PrintResult laidOutOrNothing(const ReportDefinition& report, const ReportRows& rows) {
    PrintResult result;
    // With no rows the layout is never run and doc stays default; only the warning is returned.
    if (rows.isEmpty()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kNothingToPrint));
        return result;
    }
    result.doc = layoutReport(report, rows);
    result.outcome = Outcome::done();
    return result;
}

ReportDefinition columnList(const QString& title, const QVector<ListColumn>& columns, const ReportHeading& heading) {
    ReportDefinition report;
    report.name = title;
    report.page = {Paper::A4, Orientation::Portrait, {10, 10, 10, 8}};
    double width = 0;
    for (const ListColumn& column : columns) width += column.width;
    // Centres the table in the 190 mm between the 10 mm side margins of A4 portrait; a 150 mm
    // table starts at 20 mm.
    const double left = (190 - width) / 2;

    report.title.height = 18;
    addUnderlinedTitle(report.title, FormGeometry(), title, 95, 0, 90, 10, 16);
    // The facility name is right-aligned to the table's right edge, not the page's.
    report.title << Cell::text({left + width - 90, 11, 90, 5}, heading.facilityName).size(9).right().shrink();

    report.pageHeader.height = kListHeadingHeight;
    report.detail.height = kListRowHeight;
    double x = left;
    for (const ListColumn& column : columns) {
        report.pageHeader << Cell::text({x, 0, column.width, kListHeadingHeight}, QString::fromUtf8(column.caption))
                                 .size(9)
                                 .center()
                                 .fill(kHeadingFill)
                                 .frame()
                                 .width(0.25);
        Cell cell = Cell::field({x, 0, column.width, kListRowHeight}, QString::fromUtf8(column.field)).size(9).shrink();
        // The column's own horizontal alignment is kept and vertical centring is added.
        cell.alignment = column.alignment | Qt::AlignVCenter;
        // Only side edges are framed, so the cells join into continuous columns; rows are
        // separated by the grey rule below.
        cell.frame(Qt::LeftEdge | Qt::RightEdge);
        report.detail << cell;
        x += column.width;
    }
    // A grey rule across the table's width at the bottom of every row.
    Cell rule = Cell::hline(kListRowHeight, left, left + width, 0.1);
    rule.lineColor = kRowRule;
    report.detail << rule;
    report.summary.height = 1;
    report.summary << Cell::hline(0, left, left + width, 0.25);

    report.pageFooter.height = 6;
    report.pageFooter << Cell::text({0, 1, 190, 5}, QStringLiteral("{page} / {pages}")).size(8).center();
    return report;
}

Format amountFormat() { return Format::number(QStringLiteral("%2.0n")); }

// Used where a zero should print as an empty cell.
Format amountOrBlank() { return amountFormat().zeroAsEmpty(); }

void addSealBoxes(Band& band, const FormGeometry& geometry, double x, double y, double width, double captionHeight,
                  double boxHeight, const std::array<QString, 5>& captions) {
    // Box i starts at x + i * width, with its framed caption strip at y and its box directly under
    // it.
    for (int i = 0; i < 5; ++i) {
        const double left = x + i * width;
        band << Cell::text(geometry.rect(left, y, width, captionHeight), captions[i])
                    .size(geometry.pt(7))
                    .center()
                    .shrink()
                    .frame()
                    .width(geometry.mm(0.2));
        band << Cell::box(geometry.rect(left, y + captionHeight, width, boxHeight), geometry.mm(0.2));
    }
}

void addUnderlinedTitle(Band& band, const FormGeometry& geometry, const QString& title, double centreX, double y,
                        double width, double height, double points) {
    // The text cell is named "title" and centred on centreX.
    band << Cell::text(geometry.rect(centreX - width / 2, y, width, height), title)
                .named(QStringLiteral("title"))
                .size(geometry.pt(points))
                .bold()
                .center();
    // The rules follow the printed width of the title, with a little to spare.
    TextFont font;
    font.pointSize = points;
    font.bold = true;
    // The rule is the title's measured width plus 8, capped at the cell width. The text is
    // measured at the unscaled point size; the rule's position and length are scaled afterwards.
    const double ruled = std::min(width, textWidth(font, title) + 8);
    const double left = centreX - ruled / 2;
    // Two rules, 0.4 and 1.1 below the bottom of the title cell, form the double underline.
    band << Cell::hline(geometry.mm(y + height + 0.4), geometry.mm(left), geometry.mm(left + ruled), geometry.mm(0.25))
         << Cell::hline(geometry.mm(y + height + 1.1), geometry.mm(left), geometry.mm(left + ruled), geometry.mm(0.25));
}

}  // namespace mdr::print
