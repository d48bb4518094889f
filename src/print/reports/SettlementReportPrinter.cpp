/*
 * Lays out the documents of the settlement report on A4 portrait: the cover, a two-column balance
 * sheet with totals and a note, the income or manufacturing-cost statement, and the appropriation
 * statement. SettlementReportPrinter::print reads the heading and figures from the workspace and
 * pairs each definition with its rows. The cover and the appropriation always lay out; the balance
 * sheet and the statements give the kNothingToPrint warning when they have no rows. printAll runs
 * print for every document in turn and joins the pages of those that finished into one report
 * named after the cover.
 */
#include "SettlementReportPrinter.h"

#include "common/EraDates.h"
#include "store/Workspace.h"

namespace mdr::print {

namespace {

const char kCoverTitle[] = "決　算　報　告　書";
const char kBalanceSheetTitle[] = "貸 借 対 照 表";
const char kIncomeTitle[] = " 損 益 計 算 書";
const char kManufacturingTitle[] = " 製 造 原 価 計 算 書";
const char kAppropriationTitle[] = "利益処分計算書";
const char kUnit[] = "(単位　円)";
const char kUnitAppropriation[] = "(単位　円）";
const char kDebitSide[] = "借　　　　　方";
const char kCreditSide[] = "貸　　　　　方";
const char kAccountCaption[] = "科　　　目";
const char kAmountCaption[] = "金　　　額";
const char kDebitTotal[] = "借　方　合　計";
const char kCreditTotal[] = "貸　方　合　計";
const char kNoteCaption[] = "注記";
const char kUnappropriated[] = "Ⅰ　当期末未処分利益";
const char kAppropriated[] = "Ⅱ　利益準備金";
const char kDividends[] = "配　当　金";
const char kBonuses[] = "役 員 賞 与";
const char kReserve[] = "任意積立金";
const char kAppropriatedTotal[] = "Ⅱの合計";
const char kCarriedForward[] = "Ⅱ　次期繰越利利益";
const char kReported[] = "上記の通りご報告申し上げます。";
const char kBlankDate[] = "令和　　　年　　　月　　　日";
const char kAudited[] = "監査の結果、いづれも適法かつ適正であることを認めます。";
const char kAppropriationPicture[] = "#,#;△#,#";

constexpr double kWidth = 180;
constexpr double kCaptionHeight = 7;
constexpr double kRowHeight = 4.5;
const QColor kCaptionFill(0xEE, 0xEE, 0xEE);
const QColor kHeadingRow(0xF0, 0xF0, 0xF0);

// A4 portrait with 15 mm margins at the top and sides and 12 mm at the bottom.
PageSetup a4() { return {Paper::A4, Orientation::Portrait, {15, 15, 15, 12}}; }

// The title over a double rule, the unit's name at the left and a date or period at the right.
void addHeading(ReportDefinition& report, const QString& title, const QString& company, const QString& dateText,
                const QString& unit) {
    report.title.height = 27;
    addUnderlinedTitle(report.title, FormGeometry(), title, kWidth / 2, 0, 120, 11, 17);
    report.title << Cell::text({0, 14, kWidth, 5}, dateText).size(10).center()
                 << Cell::text({0, 22, kWidth * 0.7, 6}, company).size(10.5).shrink()
                 << Cell::text({kWidth * 0.7, 22, kWidth * 0.3, 6}, unit).size(9).right();
}

Cell caption(const QRectF& rect, const char* text) {
    // The grey, framed, centred caption cell used by the column headings.
    return Cell::text(rect, QString::fromUtf8(text)).size(9.5).center().fill(kCaptionFill).frame().width(0.25);
}

// Unlike laidOutOrNothing, lays out even when there are no rows.
PrintResult laidOut(const ReportDefinition& report, const ReportRows& rows) {
    PrintResult result;
    result.doc = layoutReport(report, rows);
    result.outcome = Outcome::done();
    return result;
}

}  // namespace

ReportDefinition settlementCoverReport(const SettlementCover& cover) {
    ReportDefinition report;
    report.name = QString::fromUtf8(kCoverTitle);
    report.page = a4();
    Band& band = report.title;
    // The whole cover is one 260 mm title band, laid out against a single empty row.
    band.height = 260;
    band << Cell::text({0, 60, kWidth, 10}, cover.periodNumberLine).size(16).center().mincho()
         << Cell::text({0, 80, kWidth, 16}, QString::fromUtf8(kCoverTitle)).size(28).bold().center().mincho()
         << Cell::box({20, 76, kWidth - 40, 24}, 0.4)
         << Cell::text({0, 108, kWidth, 8}, cover.periodLine).size(13).center().mincho();
    const QString lines[] = {cover.companyName, cover.representativeLine, cover.postalCode, cover.address, cover.phone};
    const double sizes[] = {18, 13, 11, 11, 11};
    double y = 170;
    // Lines stack down from 170 mm. Each cell is 0.6 mm per point high, with a 4 mm gap after it:
    // the 18-point company name takes 10.8 mm, so the next line starts at 184.8.
    for (int i = 0; i < 5; ++i) {
        band << Cell::text({30, y, kWidth - 60, sizes[i] * 0.6}, lines[i]).size(sizes[i]).center().mincho().shrink();
        y += sizes[i] * 0.6 + 4;
    }
    return report;
}

ReportDefinition twoColumnBalanceSheetReport(const SettlementHeading& heading, const TwoColumnTotals& totals,
                                             const QString& note) {
    ReportDefinition report;
    report.name = QString::fromUtf8(kBalanceSheetTitle);
    report.page = a4();
    addHeading(report, QString::fromUtf8(kBalanceSheetTitle), heading.companyName, heading.balanceSheetDate,
               QString::fromUtf8(kUnit));

    // Each half is 90 mm: 52.2 mm for the account name and 37.8 mm for the amount.
    const double half = kWidth / 2;
    const double nameWidth = half * 0.58;
    const double amountWidth = half - nameWidth;
    Band& captions = report.pageHeader;
    captions.height = kCaptionHeight * 2;
    captions << caption({0, 0, half, kCaptionHeight}, kDebitSide)
             << caption({half, 0, half, kCaptionHeight}, kCreditSide);
    for (double x : {0.0, half}) {
        captions << caption({x, kCaptionHeight, nameWidth, kCaptionHeight}, kAccountCaption)
                 << caption({x + nameWidth, kCaptionHeight, amountWidth, kCaptionHeight}, kAmountCaption);
    }

    Band& row = report.detail;
    row.height = kRowHeight;
    // Each row carries a debit name and amount and a credit name and amount side by side, each
    // side from its own fields.
    row << Cell::field({0, 0, nameWidth, kRowHeight}, QStringLiteral("借方科目")).size(9.5).shrink()
        << Cell::field({nameWidth, 0, amountWidth, kRowHeight}, QStringLiteral("借方金額"), amountFormat())
               .size(9.5)
               .right()
               .shrink()
        << Cell::field({half, 0, nameWidth, kRowHeight}, QStringLiteral("貸方科目")).size(9.5).shrink()
        << Cell::field({half + nameWidth, 0, amountWidth, kRowHeight}, QStringLiteral("貸方金額"), amountFormat())
               .size(9.5)
               .right()
               .shrink();
    for (double x : {0.0, nameWidth, half, half + nameWidth, kWidth}) row << Cell::vline(x, 0, kRowHeight, 0.2);
    // The row is shaded when either side's flag is 3.
    row.style = [](const RowContext& context, BandStyle& style) {
        if (context.value(QStringLiteral("LflgA")).toInt() == 3 || context.value(QStringLiteral("RflgA")).toInt() == 3)
            style.background = kHeadingRow;
    };

    Band& summary = report.summary;
    // The summary can grow past its set height to fit a long wrapped note.
    summary.canGrow = true;
    const Format total = Format::number(QStringLiteral("%.0n"));
    // The totals are copied into the computed cells, so they print the figures passed in, not sums
    // of the printed rows.
    summary
        << Cell::hline(0, 0, kWidth, 0.3)
        << Cell::text({0, 0, nameWidth, kCaptionHeight}, QString::fromUtf8(kDebitTotal)).size(9.5).center().frame()
        << Cell::computed(
               {nameWidth, 0, amountWidth, kCaptionHeight},
               [left = totals.left](const RowContext&) { return QVariant::fromValue(left); }, total)
               .size(9.5)
               .right()
               .frame()
        << Cell::text({half, 0, nameWidth, kCaptionHeight}, QString::fromUtf8(kCreditTotal)).size(9.5).center().frame()
        << Cell::computed(
               {half + nameWidth, 0, amountWidth, kCaptionHeight},
               [right = totals.right](const RowContext&) { return QVariant::fromValue(right); }, total)
               .size(9.5)
               .right()
               .frame()
        << Cell::text({0, kCaptionHeight + 5, 30, 6}, QString::fromUtf8(kNoteCaption)).size(10.5).bold()
        << Cell::text({4, kCaptionHeight + 12, kWidth - 8, 6}, note).size(9.5).wrap().top();
    summary.height = kCaptionHeight + 20;
    return report;
}

ReportDefinition settlementStatementReport(FinancialStatement statement, const SettlementHeading& heading) {
    ReportDefinition report;
    const QString title =
        QString::fromUtf8(statement == FinancialStatement::ManufacturingCost ? kManufacturingTitle : kIncomeTitle);
    report.name = title.trimmed();
    report.page = a4();
    addHeading(report, title, heading.companyName, heading.periodText, QString::fromUtf8(kUnit));
    const double nameWidth = 120;
    const double amountWidth = kWidth - nameWidth;
    const double left = 0;
    report.pageHeader.height = kCaptionHeight;
    report.pageHeader << caption({left, 0, nameWidth, kCaptionHeight}, kAccountCaption)
                      << caption({left + nameWidth, 0, amountWidth, kCaptionHeight}, kAmountCaption);
    Band& row = report.detail;
    row.height = kRowHeight;
    row << Cell::field({left, 0, nameWidth, kRowHeight}, QStringLiteral("科目名")).size(9.5).shrink()
        << Cell::field({left + nameWidth, 0, amountWidth, kRowHeight}, QStringLiteral("残高合計"), amountFormat())
               .size(9.5)
               .right()
               .shrink();
    for (double x : {left, left + nameWidth, left + nameWidth + amountWidth}) row << Cell::vline(x, 0, kRowHeight, 0.2);
    row.style = [](const RowContext& context, BandStyle& style) {
        if (context.value(QStringLiteral("FlgA")).toInt() == 3) style.background = kHeadingRow;
    };
    report.summary.height = 1;
    report.summary << Cell::hline(0, left, left + nameWidth + amountWidth, 0.3);
    return report;
}

ReportDefinition appropriationReport(const SettlementHeading& heading, QDate reportDate, int calendarMode) {
    ReportDefinition report;
    report.name = QString::fromUtf8(kAppropriationTitle);
    report.page = a4();
    // The date is formatted through displayDate with the workspace's calendar mode.
    addHeading(report, QString::fromUtf8(kAppropriationTitle), heading.companyName,
               displayDate(calendarMode, 1, reportDate), QString::fromUtf8(kUnitAppropriation));

    // The picture prints negative amounts with a △ sign.
    const Format amount = Format::picture(QString::fromUtf8(kAppropriationPicture));
    Band& band = report.detail;
    band.height = 9;
    band << Cell::field({10, 0, 100, 9}, QStringLiteral("label")).size(11).mincho()
         << Cell::field({110, 0, 50, 9}, QStringLiteral("amount"), amount).size(11).right().mincho()
         << Cell::hline(9, 10, 160, 0.15);

    Band& summary = report.summary;
    summary.height = 110;
    summary << Cell::text({10, 20, 160, 7}, QString::fromUtf8(kReported)).size(11).mincho()
            << Cell::text({90, 32, 80, 7}, QString::fromUtf8(kBlankDate)).size(11).mincho()
            << Cell::text({90, 42, 80, 7}, heading.companyName).size(11).mincho().shrink()
            << Cell::text({90, 50, 80, 7}, heading.representativeLine).size(11).mincho().shrink()
            << Cell::text({10, 72, 160, 7}, QString::fromUtf8(kAudited)).size(11).mincho()
            << Cell::text({90, 84, 80, 7}, QString::fromUtf8(kBlankDate)).size(11).mincho();
    return report;
}

LaidOutReport joinReports(const QString& name, const QVector<LaidOutReport>& parts) {
    LaidOutReport joined;
    joined.name = name;
    // Pages are appended in the order the parts are given.
    for (const LaidOutReport& part : parts) joined.pages += part.pages;
    return joined;
}

ReportRows appropriationRows(const Appropriation& figures) {
    auto line = [](const QString& label, const QVariant& amount) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("amount"), amount}};
    };
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    // Two ideographic spaces indent the items under the appropriation heading.
    const QString indent(2, QChar(0x3000));
    // Seven fixed lines. The second is a heading with a null amount, so its amount cell has no
    // value.
    return {line(u(kUnappropriated), QVariant::fromValue(figures.unappropriated)),
            line(u(kAppropriated), QVariant()),
            line(indent + u(kDividends), QVariant::fromValue(figures.dividends)),
            line(indent + u(kBonuses), QVariant::fromValue(figures.bonuses)),
            line(indent + u(kReserve), QVariant::fromValue(figures.reserve)),
            line(indent + u(kAppropriatedTotal), QVariant::fromValue(figures.total)),
            line(u(kCarriedForward), QVariant::fromValue(figures.carriedForward))};
}

SettlementReportPrinter::SettlementReportPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult SettlementReportPrinter::print(SettlementDocument document, QDate reportDate, const QString& note) const {
    const int calendarMode = workspace_.state.calendarMode;
    const SettlementHeading heading = readSettlementHeading(workspace_.unit, calendarMode);
    switch (document) {
        case SettlementDocument::Cover:
            // One empty row, so the cover's title band is laid out once.
            return laidOut(settlementCoverReport(readSettlementCover(workspace_.unit, calendarMode)), {QVariantMap()});
        case SettlementDocument::BalanceSheet: {
            const TwoColumnTotals totals = buildTwoColumnBalanceSheet(workspace_.master, workspace_.unit);
            return laidOutOrNothing(twoColumnBalanceSheetReport(heading, totals, note),
                                    twoColumnRows(workspace_.master));
        }
        case SettlementDocument::IncomeStatement:
        case SettlementDocument::ManufacturingCost: {
            const FinancialStatement statement = document == SettlementDocument::IncomeStatement
                                                     ? FinancialStatement::IncomeStatement
                                                     : FinancialStatement::ManufacturingCost;
            return laidOutOrNothing(settlementStatementReport(statement, heading),
                                    settlementStatementRows(workspace_.unit, statement));
        }
        case SettlementDocument::Appropriation:
            // The appropriation is handled after the switch.
            break;
    }
    const Appropriation figures = readAppropriation(workspace_.unit);
    return laidOut(appropriationReport(heading, reportDate, calendarMode), appropriationRows(figures));
}

PrintResult SettlementReportPrinter::printAll(QDate reportDate, const QString& note) const {
    QVector<LaidOutReport> parts;
    for (SettlementDocument document :
         {SettlementDocument::Cover, SettlementDocument::BalanceSheet, SettlementDocument::IncomeStatement,
          SettlementDocument::ManufacturingCost, SettlementDocument::Appropriation}) {
        PrintResult part = print(document, reportDate, note);
        // Parts that did not finish, such as an empty statement's warning, are left out without
        // any message.
        if (part.outcome.kind == Outcome::Kind::Done) parts.push_back(part.doc);
    }
    PrintResult result;
    result.doc = joinReports(QString::fromUtf8(kCoverTitle), parts);
    // Always reported as done, even when no part finished and the joined report has no pages.
    result.outcome = Outcome::done();
    return result;
}

}  // namespace mdr::print
