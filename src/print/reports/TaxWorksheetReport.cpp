/*
 * Lays out the tax worksheet as A4 landscape pages, assembled directly into a LaidOutReport from
 * several layouts. For each of the summary and list grids, columnBlocks splits the visible columns
 * into blocks that fit across the page. section builds one definition per block with its columns
 * scaled to 277 mm, and rowsOf turns the grid rows into field maps that every block reads. The
 * pages of each layout are appended in order, and an optional comparison section comes after them.
 * Every page then gets an "n / total" number. TaxWorksheetPrinter reads the report heading from
 * the workspace unit and always reports done.
 */
#include "TaxWorksheetReport.h"

#include "../Layout.h"
#include "store/Workspace.h"

namespace mdr::print {

namespace {

constexpr double kWidth = 277;  // A4 landscape inside 10 mm side margins
constexpr double kCaptionHeight = 9;
constexpr double kRowHeight = 5.2;
constexpr double kFontSize = 8;
// Caps the money columns per block; the non-money key columns are not counted.
constexpr int kMostAmountsPerBlock = 13;
const QColor kCaptionFill(0xEE, 0xEE, 0xEE);
const QColor kRowRule(0xA0, 0xA0, 0xA0);

QString rangeLine(const AggregationPeriod& range) {
    return range.from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" ～ ") +
           range.to.toString(QStringLiteral("yyyy/MM/dd"));
}

// The visible columns of a grid in blocks that fit the page. A list fits in one; a summary is
// cut after its first amount column and then every three (the amount, the tax paid and the
// tax received of one code, or the three figures of one class) so that a group stays whole.
std::vector<std::vector<int>> columnBlocks(const WorksheetGrid& grid) {
    // Splits the visible columns into key columns, which repeat in front of every block, and money
    // columns, which are spread across blocks.
    std::vector<int> keys, amounts;
    for (int column : grid.visibleColumns()) (grid.columns[column].isMoney() ? amounts : keys).push_back(column);
    // When the amounts fit, one block keeps the visible columns in their grid order. Split blocks
    // instead put the keys first and the amounts after them.
    if (static_cast<int>(amounts.size()) <= kMostAmountsPerBlock) return {grid.visibleColumns()};
    std::vector<std::vector<int>> blocks;
    std::vector<int> block;
    size_t next = 0;
    while (next < amounts.size()) {
        // The first group is one column and later groups are three. With 16 amounts the block
        // grows 1, 4, 7, 10, 13; adding the next three would exceed 13, so that block closes and
        // the last three amounts start a second one.
        const size_t group = next == 0 ? 1 : 3;
        if (static_cast<int>(block.size() + group) > kMostAmountsPerBlock) {
            blocks.push_back(block);
            block.clear();
        }
        // std::min keeps a short final group inside the amount list.
        for (size_t i = next; i < std::min(amounts.size(), next + group); ++i) block.push_back(amounts[i]);
        next += group;
    }
    // Keeps the partly filled last block.
    if (!block.empty()) blocks.push_back(block);
    for (std::vector<int>& each : blocks) each.insert(each.begin(), keys.begin(), keys.end());
    return blocks;
}

ReportDefinition section(const QString& title, const WorksheetGrid& grid, const std::vector<int>& columns,
                         const AggregationPeriod& range, const ReportHeading& heading) {
    ReportDefinition report;
    report.name = title;
    report.page = {Paper::A4, Orientation::Landscape, {10, 10, 10, 10}};

    report.title.height = 20;
    addUnderlinedTitle(report.title, FormGeometry(), title, kWidth / 2, 0, 150, 9, 14);
    report.title << Cell::text({0, 12, 90, 6}, grid.title).size(10).bold()
                 << Cell::text({kWidth / 2 - 60, 12, 120, 6}, rangeLine(range)).size(9.5).center()
                 << Cell::text({kWidth - 90, 12, 90, 6}, heading.facilityName).size(9.5).right().shrink();

    // The widths are scaled so that each block spans exactly 277 mm. A block whose widths total
    // 200 gets scale 1.385.
    double total = 0;
    for (int column : columns) total += grid.columns[column].width;
    const double scale = kWidth / total;

    report.pageHeader.height = kCaptionHeight;
    report.detail.height = kRowHeight;
    report.summary.height = kRowHeight + 1;
    double x = 0;
    bool first = true;
    for (int column : columns) {
        const WorksheetColumn& c = grid.columns[column];
        const double width = c.width * scale;
        report.pageHeader << Cell::text({x, 0, width, kCaptionHeight}, c.caption)
                                 .size(kFontSize)
                                 .center()
                                 .fill(kCaptionFill)
                                 .frame()
                                 .width(0.25)
                                 .wrap();
        Cell cell = Cell::field({x, 0, width, kRowHeight}, c.field).size(kFontSize).shrink();
        // Money columns print as amounts or blanks, right-aligned; integer columns are only
        // right-aligned.
        if (c.isMoney()) {
            cell.format = amountOrBlank();
            cell.right();
        } else if (c.kind == WorksheetColumn::Kind::Integer) {
            cell.right();
        }
        cell.frame(Qt::LeftEdge | Qt::RightEdge);
        report.detail << cell;

        // The first summary cell shows the grid's row count as fixed text, money columns show
        // their sums and the rest stay blank. Every summary cell is framed.
        Cell sum = first         ? Cell::text({x, 0, width, kRowHeight}, QString::number(grid.rowCount())).right()
                   : c.isMoney() ? Cell::sum({x, 0, width, kRowHeight}, c.field, amountFormat()).right()
                                 : Cell::text({x, 0, width, kRowHeight}, QString());
        report.summary << sum.size(kFontSize).shrink().frame();
        x += width;
        first = false;
    }
    Cell rule = Cell::hline(kRowHeight, 0, kWidth, 0.1);
    rule.lineColor = kRowRule;
    report.detail << rule;
    return report;
}

// Every column goes into each map, not only the visible ones, so that any block finds its fields.
// A money field is left out when grid.money gives no value.
ReportRows rowsOf(const WorksheetGrid& grid) {
    ReportRows rows;
    rows.reserve(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        QVariantMap map;
        for (int column = 0; column < static_cast<int>(grid.columns.size()); ++column) {
            const WorksheetColumn& c = grid.columns[column];
            if (c.isMoney()) {
                if (const auto amount = grid.money(row, c.field)) map.insert(c.field, QVariant::fromValue(*amount));
            } else {
                map.insert(c.field, grid.displayText(row, column));
            }
        }
        rows.push_back(map);
    }
    return rows;
}

// The comparison of the tax payable: the tax received and paid, one row per method with the
// lowest marked, and the note under them.
ReportDefinition comparisonSection(const QString& title, const TaxComparison& comparison,
                                   const ReportHeading& heading) {
    ReportDefinition report;
    report.name = title;
    report.page = {Paper::A4, Orientation::Landscape, {10, 10, 10, 10}};
    report.title.height = 24;
    addUnderlinedTitle(report.title, FormGeometry(), title, kWidth / 2, 0, 150, 9, 14);
    report.title
        << Cell::text({0, 12, 90, 6}, QString::fromUtf8(kComparisonTitle)).size(10).bold()
        << Cell::text({kWidth / 2 - 60, 12, 120, 6}, rangeLine({comparison.from, comparison.to})).size(9.5).center()
        << Cell::text({kWidth - 90, 12, 90, 6}, heading.facilityName).size(9.5).right().shrink();
    const double rowHeight = 7;
    report.detail.height = rowHeight;
    // Fixed positions: caption, payable amount and the mark column, each one framed.
    report.detail << Cell::field({20, 0, 110, rowHeight}, QStringLiteral("caption")).size(10).frame()
                  << Cell::field({130, 0, 50, rowHeight}, QStringLiteral("payable")).size(10).right().frame()
                  << Cell::field({180, 0, 12, rowHeight}, QStringLiteral("mark")).size(10).center().frame();
    report.summary.height = 14;
    report.summary << Cell::text({20, 4, 240, 6}, comparison.note).size(9.5);
    return report;
}

ReportRows comparisonRows(const TaxComparison& comparison) {
    // Each row carries display text: the amount is formatted here, not by a cell format.
    auto row = [](const QString& caption, Money amount, const QString& mark) {
        QVariantMap map;
        map.insert(QStringLiteral("caption"), caption);
        map.insert(QStringLiteral("payable"), amount.format(false));
        map.insert(QStringLiteral("mark"), mark);
        return map;
    };
    ReportRows rows;
    rows.push_back(row(QStringLiteral("売上に係る消費税額"), comparison.outputTax, QString()));
    rows.push_back(row(QStringLiteral("仕入に係る消費税額"), comparison.inputTax, QString()));
    // One row per payment option, with the mark only on the option flagged lowest.
    for (const TaxPayableOption& option : comparison.options)
        rows.push_back(row(option.caption + QStringLiteral("　納付税額"), option.payable,
                           option.lowest ? QString::fromUtf8(kComparisonLowestMark) : QString()));
    return rows;
}

}  // namespace

LaidOutReport taxWorksheetPages(TaxWorksheetMethod method, const WorksheetGrid& summary, const WorksheetGrid& list,
                                const AggregationPeriod& range, const ReportHeading& heading,
                                const TaxComparison* comparison) {
    const QString title =
        QString::fromUtf8(method == TaxWorksheetMethod::General ? kGeneralWorksheetTitle : kSimplifiedWorksheetTitle);
    LaidOutReport doc;
    doc.name = title;
    doc.paper = Paper::A4;
    doc.orientation = Orientation::Landscape;
    // All summary pages come before all list pages, and each grid's blocks follow in column order.
    for (const WorksheetGrid* grid : {&summary, &list}) {
        const ReportRows rows = rowsOf(*grid);
        for (const std::vector<int>& block : columnBlocks(*grid))
            doc.pages += layoutReport(section(title, *grid, block, range, heading), rows).pages;
    }
    // The comparison pages are added only when a comparison is given.
    if (comparison)
        doc.pages += layoutReport(comparisonSection(title, *comparison, heading), comparisonRows(*comparison)).pages;
    // The page numbers are added after every page exists, so the total is known. Each number sits
    // in a 5 mm strip 8 mm above the bottom edge, centred across the full page width.
    const QSizeF size = doc.size();
    for (int page = 0; page < doc.pageCount(); ++page) {
        TextItem number;
        number.rect = QRectF(0, size.height() - 8, size.width(), 5);
        number.text = QStringLiteral("%1 / %2").arg(page + 1).arg(doc.pageCount());
        number.font.pointSize = 8;
        number.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        doc.pages[page].texts.push_back(number);
    }
    return doc;
}

TaxWorksheetPrinter::TaxWorksheetPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult TaxWorksheetPrinter::print(TaxWorksheetMethod method, const WorksheetGrid& summary,
                                       const WorksheetGrid& list, const AggregationPeriod& range,
                                       const TaxComparison* comparison) const {
    // The outcome is set to done even when the grids have no rows.
    PrintResult result;
    result.doc = taxWorksheetPages(method, summary, list, range, readReportHeading(workspace_.unit), comparison);
    result.outcome = Outcome::done();
    return result;
}

}  // namespace mdr::print
