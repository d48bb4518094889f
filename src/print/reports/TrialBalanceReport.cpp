/*
 * Builds the two trial-balance print layouts from one shared builder, `columnsReport`, which takes
 * a column list and a list of caption spans and returns a report definition with a title band,
 * framed captions, a ruled detail row, a closing rule and a page number. `trialBalanceReportA` and
 * `trialBalanceReportB` differ only in the columns they pass and in `firstOfAccount`. The run
 * functions read the book heading, build the layout and hand it to `laidOutOrNothing` with the
 * rows for the tab and the zero-row choice.
 */
#include "TrialBalanceReport.h"

namespace mdr::print {

namespace {

// `trialBalanceTitle` joins these two pieces around `statementName(tab)`.
const char kTitleMiddle[] = "試算表（";
const char kTitleEnd[] = "）";
const char kAccountCaption[] = "借　　　方";
const char kPreviousCaption[] = "前残額";
const char kDebitCaption[] = "借　方";
const char kCreditCaption[] = "貸　方";
const char kClosingCaptionA[] = "残　額";
const char kClosingCaptionPL[] = "当残額(A)";
const char kBudgetCaption[] = "前年実績(B)";
const char kDifferenceCaption[] = "(A)-(B)";
const char kRatioCaption[] = "率";
const char kClosingCaptionB[] = "当残額";
const char kSubAccountCaption[] = "補助科目";

// Every band is this wide: A4 portrait is 210 mm, minus the 10 mm left and right margins. Each
// column set below adds up to it, e.g. print A of the balance sheet is 58 + 4×33 = 190 and print B
// is 46 + 4×24 + 26 + 22 = 190.
constexpr double kWidth = 190;
constexpr double kCaptionHeight = 7;
constexpr double kRowHeight = 5.6;
constexpr double kFontSize = 9;
const QColor kCaptionFill(0xEE, 0xEE, 0xEE);
const QColor kHeadingRow(0xE0, 0xE0, 0xE0);
const QColor kRowRule(0xA0, 0xA0, 0xA0);

// One detail column: the data field it prints, its width in mm and its format. The captions come
// from the separate span list, not from this struct.
struct Column {
    const char* caption;
    const char* field;
    double width;
    Format format;
    bool account = true;  // print B: a column of the account, printed on its first row only
};

// Used for the 比 column: the ratio with one decimal, and a zero ratio prints nothing.
Format ratioFormat() { return Format::number(QStringLiteral("%2.1n")).zeroAsEmpty(); }

// The title band: the title centred over a double rule, the user's name at the left and the
// period at the right under it.
void addTitle(ReportDefinition& report, const QString& title, const QString& leftText, const QString& period) {
    // The band is 21 mm high: the title takes the top 10 mm, and the name and period line sits at
    // 14–19 mm.
    report.title.height = 21;
    addUnderlinedTitle(report.title, FormGeometry(), title, kWidth / 2, 0, 150, 10, 15);
    // Two 95 mm halves fill the 190 mm width; the name is left-aligned and the period
    // right-aligned, both shrunk to fit.
    report.title << Cell::text({0, 14, 95, 5}, leftText).size(9.5).shrink()
                 << Cell::text({95, 14, 95, 5}, period).size(9.5).right().shrink();
}

// Captions framed over the columns, one row per account with the columns ruled, a closing rule.
// `firstOfAccount`: only the first row of an account prints the account's columns and the rule
// above it.
ReportDefinition columnsReport(const QString& title, const BookHeading& heading, const QVector<Column>& columns,
                               const QVector<std::pair<const char*, int>>& captionSpans, bool firstOfAccount) {
    ReportDefinition report;
    report.name = title;
    report.page = {Paper::A4, Orientation::Portrait, {10, 10, 10, 8}};
    addTitle(report, title, heading.companyName, heading.periodText);

    Band& captions = report.pageHeader;
    captions.height = kCaptionHeight;
    double x = 0;
    int column = 0;
    // Each caption covers `span` consecutive columns, and its width is the sum of theirs. For
    // example, print B's 補助科目 spans 2 columns, 26 + 22 = 48 mm. The spans must not add up to more
    // than the column count.
    for (const auto& [caption, span] : captionSpans) {
        double width = 0;
        for (int i = 0; i < span; ++i) width += columns.at(column + i).width;
        captions << Cell::text({x, 0, width, kCaptionHeight}, QString::fromUtf8(caption))
                        .size(kFontSize)
                        .center()
                        .fill(kCaptionFill)
                        .frame()
                        .width(0.25);
        x += width;
        column += span;
    }

    Band& row = report.detail;
    row.height = kRowHeight;
    x = 0;
    for (const Column& c : columns) {
        Cell cell =
            Cell::field({x, 0, c.width, kRowHeight}, QString::fromUtf8(c.field), c.format).size(kFontSize).shrink();
        // Amounts and the ratio have a non-plain format, so they are right-aligned; the account
        // name stays left.
        if (c.format.kind() != Format::Kind::Plain) cell.right();
        // Print B names the account's own cells so the row style can hide them on the account's
        // later rows.
        if (firstOfAccount && c.account) cell.named(QStringLiteral("account"));
        row << cell << Cell::vline(x, 0, kRowHeight, 0.2);
        x += c.width;
    }
    row << Cell::vline(kWidth, 0, kRowHeight, 0.2);
    // The rule at the top of each row is black and heavier in print B, where it separates
    // accounts. In print A it is a thin grey rule between every row.
    Cell rule = Cell::hline(0, 0, kWidth, firstOfAccount ? 0.15 : 0.1);
    rule.lineColor = firstOfAccount ? Qt::black : kRowRule;
    row << rule.named(QStringLiteral("rule"));
    // The style runs for each row. A row with FlgA 3 is a heading row and gets a grey background.
    // In print B, a row whose code equals the previous row's code is a further sub-account of the
    // same account, so its account columns and its top rule are hidden.
    row.style = [firstOfAccount](const RowContext& context, BandStyle& style) {
        if (context.value(QStringLiteral("FlgA")).toInt() == 3) style.background = kHeadingRow;
        if (firstOfAccount && context.previous(QStringLiteral("code")) == context.value(QStringLiteral("code"))) {
            style.cell(QStringLiteral("account")).visible = false;
            style.cell(QStringLiteral("rule")).visible = false;
        }
    };

    // After the last row, a 0.3 mm rule closes the grid.
    report.summary.height = 1;
    report.summary << Cell::hline(0, 0, kWidth, 0.3);
    report.pageFooter.height = 6;
    report.pageFooter << Cell::text({0, 1, kWidth, 5}, QStringLiteral("{page}")).size(8).center();
    return report;
}

}  // namespace

QString trialBalanceTitle(TrialBalanceTab tab, bool printB, const BookHeading& heading) {
    // The space after the year label is left out only for print A of the balance sheet.
    const QString separator = !printB && tab == TrialBalanceTab::BalanceSheet ? QString() : QStringLiteral(" ");
    return heading.fiscalYearLabel + separator + QString::fromUtf8(kTitleMiddle) + statementName(tab) +
           QString::fromUtf8(kTitleEnd);
}

ReportDefinition trialBalanceReportA(TrialBalanceTab tab, const BookHeading& heading) {
    const QString title = trialBalanceTitle(tab, false, heading);
    // The balance sheet has five wide columns; the other statements add budget, difference and
    // ratio columns, so they narrow to 22 mm.
    if (tab == TrialBalanceTab::BalanceSheet) {
        return columnsReport(title, heading,
                             {{kAccountCaption, "科目名", 58, Format()},
                              {kPreviousCaption, "前残高", 33, amountOrBlank()},
                              {kDebitCaption, "借方", 33, amountOrBlank()},
                              {kCreditCaption, "貸方", 33, amountOrBlank()},
                              {kClosingCaptionA, "残高合計", 33, amountOrBlank()}},
                             {{kAccountCaption, 1},
                              {kPreviousCaption, 1},
                              {kDebitCaption, 1},
                              {kCreditCaption, 1},
                              {kClosingCaptionA, 1}},
                             false);
    }
    return columnsReport(title, heading,
                         {{kAccountCaption, "科目名", 46, Format()},
                          {kPreviousCaption, "前残高", 22, amountOrBlank()},
                          {kDebitCaption, "借方", 22, amountOrBlank()},
                          {kCreditCaption, "貸方", 22, amountOrBlank()},
                          {kClosingCaptionPL, "残高合計", 22, amountOrBlank()},
                          {kBudgetCaption, "当初予算", 22, amountOrBlank()},
                          {kDifferenceCaption, "差異", 22, amountOrBlank()},
                          {kRatioCaption, "比", 12, ratioFormat()}},
                         {{kAccountCaption, 1},
                          {kPreviousCaption, 1},
                          {kDebitCaption, 1},
                          {kCreditCaption, 1},
                          {kClosingCaptionPL, 1},
                          {kBudgetCaption, 1},
                          {kDifferenceCaption, 1},
                          {kRatioCaption, 1}},
                         false);
}

ReportDefinition trialBalanceReportB(TrialBalanceTab tab, const BookHeading& heading) {
    return columnsReport(trialBalanceTitle(tab, true, heading), heading,
                         {{kAccountCaption, "科目名", 46, Format()},
                          {kPreviousCaption, "前残高", 24, amountOrBlank()},
                          {kDebitCaption, "借方", 24, amountOrBlank()},
                          {kCreditCaption, "貸方", 24, amountOrBlank()},
                          {kClosingCaptionB, "残高合計", 24, amountOrBlank()},
                          {kSubAccountCaption, "補助科目名", 26, Format(), false},
                          {kSubAccountCaption, "補助残高合計", 22, amountOrBlank(), false}},
                         {{kAccountCaption, 1},
                          {kPreviousCaption, 1},
                          {kDebitCaption, 1},
                          {kCreditCaption, 1},
                          {kClosingCaptionB, 1},
                          {kSubAccountCaption, 2}},
                         true);
}

// The heading is read from the unit and the app state; the rows are read by tab, with the zero-row
// choice.
PrintResult runTrialBalancePrintA(const Database& unit, const AppState& state, TrialBalanceTab tab, ZeroRows zero) {
    return laidOutOrNothing(trialBalanceReportA(tab, readBookHeading(unit, state)),
                            trialBalancePrintARows(unit, tab, zero));
}

PrintResult runTrialBalancePrintB(const Database& unit, const AppState& state, TrialBalanceTab tab, ZeroRows zero) {
    return laidOutOrNothing(trialBalanceReportB(tab, readBookHeading(unit, state)),
                            trialBalancePrintBRows(unit, tab, zero));
}

}  // namespace mdr::print
