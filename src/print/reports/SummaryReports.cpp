/*
 * Builds the three A4 portrait prints of an account's summaries on one shared builder,
 * summaryList. summaryList places framed captions, one field cell per column divided by vertical
 * rules, a summary row with the sums of the flagged columns, and a page footer. Each column's x is
 * the sum of the widths before it, and a column without a caption shares the caption cell of the
 * column before it. The sub-account and description summaries use summaryList unchanged. The
 * detail print then splits the date column into two half-height lines for the date and the voucher
 * number. The run functions read the heading and the rows and pass both to laidOutOrNothing.
 */
#include "SummaryReports.h"

namespace mdr::print {

namespace {

const char kSubAccountTitle[] = "の補助科目による金額集計";
const char kDescriptionTitle[] = "の摘要名による金額集計";
const char kDetailTitle[] = "の明細書印刷";
const char kTotal[] = "合　　計";
const char kSubAccountCaption[] = "補助科目名";
const char kDescriptionCaption[] = "摘　要　名";
const char kCountCaption[] = "件数";
const char kPreviousCaption[] = "前　残　額";
const char kDebitCaption[] = "借　　方";
const char kCreditCaption[] = "貸　　方";
const char kClosingCaption[] = "当　残　額";
const char kDateCaption[] = "日　付";
const char kNumberCaption[] = "伝票番号";
const char kCounterCaption[] = "相　手　科　目";
const char kBroughtForwardCaption[] = "繰越額";
const char kDatePicture[] = "yyyy-mm-dd";

constexpr double kWidth = 190;
constexpr double kCaptionHeight = 7;
constexpr double kRowHeight = 5.8;
constexpr double kFontSize = 9;
const QColor kCaptionFill(0xEE, 0xEE, 0xEE);
const QColor kRowRule(0xA0, 0xA0, 0xA0);

// One column of a summary list; callers give widths in millimetres that add up to kWidth (190).
struct Column {
    const char* caption;  // nullptr: under the caption of the column before
    const char* field;
    double width;
    Format format;
    bool summed = false;  // its sum in the summary row
};

// The title is centred over the 190 mm width; leftText fills the left half and the period the
// right half of the line below it.
void addTitle(ReportDefinition& report, const QString& title, const QString& leftText, const QString& period) {
    report.title.height = 21;
    addUnderlinedTitle(report.title, FormGeometry(), title, kWidth / 2, 0, 160, 10, 15);
    report.title << Cell::text({0, 14, 95, 5}, leftText).size(9.5).shrink()
                 << Cell::text({95, 14, 95, 5}, period).size(9.5).right().shrink();
}

// x of column index, as the sum of the widths before it. With widths 22, 56, 28, left(columns, 2)
// = 78.
double left(const QVector<Column>& columns, int index) {
    double x = 0;
    for (int i = 0; i < index; ++i) x += columns.at(i).width;
    return x;
}

// A list under framed captions, one ruled row per record, and a summary row with the sums of
// the summed columns (and `totalCaption` under the first caption when given).
ReportDefinition summaryList(const QString& title, const QString& leftText, const BookHeading& heading,
                             const QVector<Column>& columns, const QString& totalCaption, double rowHeight) {
    ReportDefinition report;
    report.name = title;
    report.page = {Paper::A4, Orientation::Portrait, {10, 10, 10, 8}};
    addTitle(report, title, leftText, heading.periodText);

    Band& captions = report.pageHeader;
    captions.height = kCaptionHeight;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns.at(i).caption) continue;
        // Extends the caption over every following column that has no caption. In the sub-account
        // summary column 0 spans columns 0 and 1, so its width is left(2)-0 = 78.
        int last = i;
        while (last + 1 < columns.size() && !columns.at(last + 1).caption) ++last;
        const double x = left(columns, i);
        captions << Cell::text({x, 0, left(columns, last + 1) - x, kCaptionHeight},
                               QString::fromUtf8(columns.at(i).caption))
                        .size(kFontSize)
                        .center()
                        .fill(kCaptionFill)
                        .frame()
                        .width(0.25);
    }

    Band& row = report.detail;
    row.height = rowHeight;
    Band& summary = report.summary;
    summary.height = kCaptionHeight;
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns.at(i);
        const double x = left(columns, i);
        Cell cell =
            Cell::field({x, 0, c.width, rowHeight}, QString::fromUtf8(c.field), c.format).size(kFontSize).shrink();
        // Only number-formatted cells are right-aligned; text fields keep the default alignment.
        if (c.format.kind() == Format::Kind::Number) cell.right();
        row << cell << Cell::vline(x, 0, rowHeight, 0.2);
        // Summed columns get a bold sum cell. It always uses amountFormat, whatever the column's
        // own format is.
        if (c.summed)
            summary << Cell::sum({x, 0, c.width, kCaptionHeight}, QString::fromUtf8(c.field), amountFormat())
                           .size(kFontSize)
                           .bold()
                           .right()
                           .shrink();
        // Summary rules are drawn only where a caption starts, so a merged caption's columns share
        // one open cell in the summary row.
        if (c.caption) summary << Cell::vline(x, 0, kCaptionHeight, 0.2);
    }
    Cell rule = Cell::hline(rowHeight, 0, kWidth, 0.1);
    rule.lineColor = kRowRule;
    // Closes the right edge and rules each row in light grey at its bottom.
    row << Cell::vline(kWidth, 0, rowHeight, 0.2) << rule;
    // The total caption covers column 0, plus column 1 when column 1 has no caption of its own:
    // 22+56 = 78 in the sub-account summary and 70 in the description summary. The code reads
    // columns.at(1), so it expects at least two columns.
    if (!totalCaption.isEmpty())
        summary << Cell::text(
                       {0, 0, columns.at(0).width + (columns.at(1).caption ? 0 : columns.at(1).width), kCaptionHeight},
                       totalCaption)
                       .size(kFontSize)
                       .center();
    // Two rules 0.6 mm apart form a double line above the totals, and a third rule closes the
    // band.
    summary << Cell::vline(kWidth, 0, kCaptionHeight, 0.2) << Cell::hline(0, 0, kWidth, 0.3)
            << Cell::hline(0.6, 0, kWidth, 0.3) << Cell::hline(kCaptionHeight, 0, kWidth, 0.3);

    report.pageFooter.height = 6;
    report.pageFooter << Cell::text({0, 1, kWidth, 5}, QStringLiteral("{page} / {pages}")).size(8).center();
    return report;
}

}  // namespace

// Widths 22+56+4*28 = 190. The code and name columns sit under the single sub-account caption.
ReportDefinition subAccountSummaryReport(const QString& accountName, const BookHeading& heading) {
    ReportDefinition report =
        summaryList(accountName + QString::fromUtf8(kSubAccountTitle), heading.companyName, heading,
                    {{kSubAccountCaption, "科目補助", 22, Format()},
                     {nullptr, "補助科目名", 56, Format()},
                     {kPreviousCaption, "前残高", 28, amountOrBlank(), true},
                     {kDebitCaption, "借方", 28, amountOrBlank(), true},
                     {kCreditCaption, "貸方", 28, amountOrBlank(), true},
                     {kClosingCaption, "残高合計", 28, amountOrBlank(), true}},
                    QString::fromUtf8(kTotal), kRowHeight);
    return report;
}

ReportDefinition descriptionSummaryReport(const QString& label, const BookHeading& heading) {
    // Widths 70+16+4*26 = 190. The count column has its own caption, so the total caption spans
    // only the description column.
    return summaryList(label + QString::fromUtf8(kDescriptionTitle), heading.companyName, heading,
                       {{kDescriptionCaption, "tekiyoumei", 70, Format()},
                        {kCountCaption, "Cnt", 16, Format::number(QStringLiteral("%d"))},
                        {kPreviousCaption, "kin0", 26, amountOrBlank(), true},
                        {kDebitCaption, "kinL", 26, amountOrBlank(), true},
                        {kCreditCaption, "kinR", 26, amountOrBlank(), true},
                        {kClosingCaption, "kin1", 26, amountOrBlank(), true}},
                       QString::fromUtf8(kTotal), kRowHeight);
}

ReportDefinition descriptionDetailReport(const QString& description, const BookHeading& heading) {
    // Tall enough for two half-lines per record: the date above and the voucher number below.
    const double rowHeight = 9.4;
    // Widths 22+36+62+23.33+23.33+23.34 = 190. The empty total caption means the summary row shows
    // only the three sums.
    ReportDefinition report = summaryList(description + QString::fromUtf8(kDetailTitle), QString(), heading,
                                          {{kDateCaption, "hizuke", 22, Format()},
                                           {kCounterCaption, "aitekamoku", 36, Format()},
                                           {kDescriptionCaption, "tekimei", 62, Format()},
                                           {kBroughtForwardCaption, "kurikoshi", 23.33, amountOrBlank(), true},
                                           {kDebitCaption, "Lkin", 23.33, amountOrBlank(), true},
                                           {kCreditCaption, "Rkin", 23.34, amountOrBlank(), true}},
                                          QString(), rowHeight);
    // Date over voucher number, in the caption and in each row; each only when it changes.
    Band& captions = report.pageHeader;
    // The caption band grows to 2*7-2 = 12 mm and every caption is stretched to that height. The
    // date caption is found by its label, kept to the upper 6 mm and left open at the bottom.
    captions.height = 2 * kCaptionHeight - 2;
    for (Cell& cell : captions.cells) {
        cell.rect.setHeight(captions.height);
        if (cell.label == QString::fromUtf8(kDateCaption)) {
            cell.rect.setHeight(captions.height / 2);
            cell.frame(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
        }
    }
    // The voucher-number caption fills the lower half under the date caption and is left open at
    // the top, so the two read as one split cell.
    captions << Cell::text({0, captions.height / 2, 22, captions.height / 2}, QString::fromUtf8(kNumberCaption))
                    .size(kFontSize)
                    .center()
                    .fill(kCaptionFill)
                    .frame(Qt::LeftEdge | Qt::BottomEdge | Qt::RightEdge)
                    .width(0.25);
    Band& row = report.detail;
    for (Cell& cell : row.cells) {
        // The date cell is rebuilt in the upper half (from 0.3 down to 4.7 mm) with the date
        // picture. noRepeats leaves it blank while the date stays the same.
        if (cell.fieldName == QLatin1String("hizuke")) {
            cell = Cell::field({0, 0.3, 22, rowHeight / 2 - 0.3}, QStringLiteral("hizuke"),
                               Format::date(QString::fromUtf8(kDatePicture)))
                       .size(8.5)
                       .center()
                       .noRepeats();
        }
        // The counter-account cell is computed so that its text is printed trimmed.
        if (cell.fieldName == QLatin1String("aitekamoku")) {
            cell.kind = Cell::Kind::Computed;
            cell.compute = [](const RowContext& context) {
                return context.value(QStringLiteral("aitekamoku")).toString().trimmed();
            };
        }
    }
    // The voucher number goes in the lower half, 4.7 to 9.1 mm, and is likewise printed only when
    // it changes.
    row << Cell::field({0, rowHeight / 2, 22, rowHeight / 2 - 0.3}, QStringLiteral("ID"))
               .size(8.5)
               .center()
               .noRepeats();
    return report;
}

PrintResult runSubAccountSummaryPrint(const Database& unit, const AppState& state, const QString& accountCode,
                                      const QString& accountName) {
    return laidOutOrNothing(subAccountSummaryReport(accountName, readBookHeading(unit, state)),
                            subAccountSummaryPrintRows(subAccountSummaryRows(unit, accountCode)));
}

PrintResult runDescriptionSummaryPrint(const Database& unit, const AppState& state, const QString& accountCode,
                                       const QString& label, bool hideZeroClosing) {
    // hideZeroClosing is passed only to the row reader; the layout is the same either way.
    return laidOutOrNothing(descriptionSummaryReport(label, readBookHeading(unit, state)),
                            descriptionSummaryPrintRows(descriptionSummaryRows(unit, accountCode, hideZeroClosing)));
}

PrintResult runDescriptionDetailPrint(const Database& master, const Database& unit, const AppState& state,
                                      const QString& description) {
    // The heading comes from the unit while the rows are read from the master database by
    // description.
    return laidOutOrNothing(descriptionDetailReport(description, readBookHeading(unit, state)),
                            descriptionDetailRows(master, description));
}

}  // namespace mdr::print
