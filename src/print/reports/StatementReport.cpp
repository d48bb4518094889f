/*
 * Builds the layout of one financial statement print and runs it. statementReport sizes the
 * columns from the clamped left margin and fills four bands: a title with the date heading,
 * company name and unit; a caption row whose texts depend on the statement and the variant; a
 * detail row of name, three amounts and a count field over the second amount column; and a closing
 * rule. A style callback then indents and hides cells according to each row's kind.
 * runStatementPrint validates the metrics before anything else, gathers the heading texts and
 * passes the layout and the rows to laidOutOrNothing. StatementPrinter only forwards to
 * runStatementPrint with the workspace's unit and state.
 */
#include "StatementReport.h"

#include "store/Workspace.h"

namespace mdr::print {

namespace {

const char kNameCaption[] = "科　　　　目";
const char kUnitBalanceSheet[] = "(単位　円）";
const char kUnitOthers[] = "(単位　円)";

// The headings of the three amount columns; the name column always takes kNameCaption.
struct Captions {
    const char* closing;
    const char* second;
    const char* difference;
};
const Captions kPlainBalanceSheet{"本 年 度 末", "前 年 度 末", "増　　　　減"};
const Captions kPlainOthers{"決　　　算", "前年実績", "増　　　減"};
const Captions kDetailBalanceSheet{"本　年　度", "前　年　度", "増　　　減"};
const Captions kDetailOthers{"決　　算", "前年実績", "差　　異"};

constexpr double kRightMargin = 10;
constexpr double kMaxWidth = 180;
constexpr double kCaptionHeight = 7;
const QColor kCaptionFill(0xEE, 0xEE, 0xEE);
const QColor kHeadingRow(0xE0, 0xE0, 0xE0);
const QColor kRowRule(0xA0, 0xA0, 0xA0);

// The balance sheet gets its own set and every other statement shares one; any variant other than
// Plain falls to the Detail captions.
const Captions& captionsOf(FinancialStatement statement, StatementVariant variant) {
    const bool balanceSheet = statement == FinancialStatement::BalanceSheet;
    if (variant == StatementVariant::Plain) return balanceSheet ? kPlainBalanceSheet : kPlainOthers;
    return balanceSheet ? kDetailBalanceSheet : kDetailOthers;
}

// A font from the font dialog replaces the whole cell font; without one, only the size is taken
// from the metrics. The same cell is returned so the call can sit inside a << chain.
Cell& rowFont(Cell& cell, const StatementPrintRequest& request, const StatementPrintMetrics& metrics) {
    if (request.rowFont)
        cell.font = *request.rowFont;
    else
        cell.size(metrics.fontSize);
    return cell;
}

}  // namespace

ReportDefinition statementReport(const StatementPrintRequest& request, const StatementPrintMetrics& metrics,
                                 const StatementPrintHeading& heading) {
    const FinancialStatement statement = request.statement;
    const bool balanceSheet = statement == FinancialStatement::BalanceSheet;
    ReportDefinition report;
    report.name = heading.title;
    // The left margin is clamped to 0..100 mm before it sets both the page margin and the usable
    // width.
    const double left = qBound(0, metrics.leftMargin, 100);
    report.page = {Paper::A4, Orientation::Portrait, {left, 12, kRightMargin, 10}};
    // The width is what is left of the 210 mm sheet, capped at 180. With left 30 it is 210-30-10 =
    // 170, so the name column is 68 and each amount column is (170-68)/3 = 34. With left 20 or
    // less the cap holds it at 180.
    const double width = qMin(kMaxWidth, 210 - left - kRightMargin);
    const double nameWidth = width * 0.4;
    const double amountWidth = (width - nameWidth) / 3;

    report.title.height = 27;
    addUnderlinedTitle(report.title, FormGeometry(), heading.title, width / 2, 0, width, 10, 16);
    report.title << Cell::text({0, 12, width, 9}, heading.dateHeading).size(9.5).center()
                 << Cell::text({0, 21, width / 2, 5}, heading.companyName).size(9.5).shrink()
                 << Cell::text({width / 2, 21, width / 2, 5},
                               QString::fromUtf8(balanceSheet ? kUnitBalanceSheet : kUnitOthers))
                        .size(9)
                        .right();

    const Captions& captions = captionsOf(statement, request.variant);
    report.pageHeader.height = kCaptionHeight;
    const char* const captionTexts[] = {kNameCaption, captions.closing, captions.second, captions.difference};
    for (int i = 0; i < 4; ++i) {
        // Column 0 starts at 0 and amount column i starts at nameWidth + (i-1)*amountWidth, so the
        // captions line up with the detail cells below them.
        const double x = i == 0 ? 0 : nameWidth + (i - 1) * amountWidth;
        report.pageHeader << Cell::text({x, 0, i == 0 ? nameWidth : amountWidth, kCaptionHeight},
                                        QString::fromUtf8(captionTexts[i]))
                                 .size(9.5)
                                 .center()
                                 .fill(kCaptionFill)
                                 .frame()
                                 .width(0.25);
    }

    // metrics.rowHeight is in report units and is converted to millimetres for the band.
    const double rowHeight = reportUnitsToMm(metrics.rowHeight);
    Band& row = report.detail;
    row.height = rowHeight;
    Cell name = Cell::field({0, 0, nameWidth, rowHeight}, QStringLiteral("科目名"));
    row << rowFont(name.shrink().named(QStringLiteral("name")), request, metrics);
    // The second amount is the previous balance on the balance sheet and the budget on the other
    // statements, which matches the second caption.
    const QString secondField = balanceSheet ? QStringLiteral("前残高") : QStringLiteral("予算");
    const QString fields[] = {QStringLiteral("残高合計"), secondField, QStringLiteral("差異")};
    for (int i = 0; i < 3; ++i) {
        const double x = nameWidth + i * amountWidth;
        // The cells are named amount1..amount3 so that the style callback can reach amount2 and
        // amount3 by name.
        Cell amount = Cell::field({x, 0, amountWidth, rowHeight}, fields[i], amountOrBlank());
        row << rowFont(amount.right().shrink().named(QStringLiteral("amount%1").arg(i + 1)), request, metrics);
    }
    // The line count of a description, where the second amount stands on an account.
    Cell count = Cell::field({nameWidth + amountWidth, 0, amountWidth, rowHeight}, QStringLiteral("件数"));
    // The count cell sits exactly over amount2. The style shows it only on description rows, which
    // are the same rows that hide amount2, so the two never print together.
    row << rowFont(count.right().shrink().named(QStringLiteral("count")), request, metrics);
    // Five vertical rules: at 0, at the three column boundaries and at the right edge (i == 4
    // gives width).
    for (int i = 0; i <= 4; ++i) {
        const double x = i == 0 ? 0 : i == 4 ? width : nameWidth + (i - 1) * amountWidth;
        row << Cell::vline(x, 0, rowHeight, 0.2);
    }
    Cell rule = Cell::hline(rowHeight, 0, width, 0.1);
    rule.lineColor = kRowRule;
    row << rule;

    const bool shade = request.choices.shadeHeadings;
    const bool subOnlyClosing = !balanceSheet;
    // shade and subOnlyClosing are captured by value, so the callback keeps this print's choices
    // for every row.
    row.style = [shade, subOnlyClosing](const RowContext& context, BandStyle& style) {
        const QString kind = context.value(QStringLiteral("kind")).toString();
        // Only when shading is asked: rows whose FlgA is 3 get the heading grey and all others are
        // set to white explicitly.
        if (shade) style.background = context.value(QStringLiteral("FlgA")).toInt() == 3 ? kHeadingRow : Qt::white;
        const bool description = kind == QLatin1String("description");
        const bool sub = kind == QLatin1String("sub");
        if (description || sub) {
            // Description and sub rows are indented by four U+3000 ideographic spaces before the
            // account name.
            style.cell(QStringLiteral("name")).text =
                QString(4, QChar(0x3000)) + context.value(QStringLiteral("科目名")).toString();
        }
        // Description rows always show only the first amount. Sub rows do the same on every
        // statement except the balance sheet, where they keep all three.
        if (description || (sub && subOnlyClosing)) {
            style.cell(QStringLiteral("amount2")).visible = false;
            style.cell(QStringLiteral("amount3")).visible = false;
        }
        style.cell(QStringLiteral("count")).visible = description;
    };

    // A 1 mm summary band that carries a heavier rule under the last row.
    report.summary.height = 1;
    report.summary << Cell::hline(0, 0, width, 0.3);
    report.pageFooter.height = 6;
    report.pageFooter << Cell::text({0, 1, width, 5}, QStringLiteral("{page}")).size(8).center();
    return report;
}

PrintResult runStatementPrint(const Database& unit, const AppState& state, const StatementPrintRequest& request) {
    PrintResult result;
    QString refusal;
    // A refused row spacing or font size returns an error outcome with the refusal text and lays
    // nothing out.
    const std::optional<StatementPrintMetrics> metrics = statementPrintMetrics(request.choices, &refusal);
    if (!metrics) {
        result.outcome = Outcome::error(refusal);
        return result;
    }
    StatementPrintHeading heading;
    heading.title = statementPrintTitle(request.statement, request.variant, state.adjustmentMode);
    heading.dateHeading = statementDateHeading(request.statement, readStatementPeriod(unit), state.calendarMode);
    heading.companyName = readReportHeading(unit).companyName.trimmed();
    // The rows are read with the same statement, variant and choices that shaped the layout.
    return laidOutOrNothing(statementReport(request, *metrics, heading),
                            statementPrintRows(unit, request.statement, request.variant, request.choices));
}

StatementPrinter::StatementPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult StatementPrinter::print(const StatementPrintRequest& request) const {
    return runStatementPrint(workspace_.unit, workspace_.state, request);
}

}  // namespace mdr::print
