#include "JournalBookReport.h"

#include "ReportParts.h"
#include "common/EraDates.h"
#include "engine/Period.h"

#include <algorithm>

namespace mdr::print {

namespace {

const char kReportName[] = "仕訳日記帳";
const char kTitle[] = "仕訳伝票";
const char kPeriodPicture[] = "yyyy\"年\"mm\"月\"dd\"日\"";
const char kPeriodBetween[] = "　～　";
const char kTaxIncluded[] = "税込み金額";
const char kDateCaption[] = "日　　　付";
const char kNumberCaption[] = "伝票番号";
const char* const kHeadings[] = {"借方科目", "補助科目", "金　　額", "貸方科目", "補助科目", "金　　額", "摘　要　名"};
const char kDayTotal[] = "日　合　計";
const char kDatePicture[] = "yyyy-mm-dd";

constexpr double kWidth = 190;
// Columns: date and number; debit account, sub-account, amount; credit the same; description;
// link number.
constexpr double kColumnX[] = {0, 20, 50, 69, 91, 121, 140, 162, 183, 190};
constexpr double kRowHeight = 11;
constexpr double kSealWidth = 13;
constexpr double kTitleCentre = 93.5;  // between the name block and the seal boxes
constexpr double kHeadingHeight = 10;
const QColor kRowRule(0x90, 0x90, 0x90);
const QColor kHeadingFill(0xEE, 0xEE, 0xEE);

double columnWidth(int column) { return kColumnX[column + 1] - kColumnX[column]; }

void addColumnRules(Band& band, double height, std::initializer_list<int> skipped = {}) {
    for (int i = 0; i < 10; ++i) {
        if (std::find(skipped.begin(), skipped.end(), i) != skipped.end()) continue;
        const bool heavy = i == 0 || i == 9 || i == 1 || i == 4 || i == 7;
        if (i == 8) continue;  // the link number shares the description's box
        band << Cell::vline(kColumnX[i], 0, height, heavy ? 0.3 : 0.15);
    }
}

void addSide(Band& band, int firstColumn, const QString& side) {
    const double accountX = kColumnX[firstColumn], subX = kColumnX[firstColumn + 1],
                 amountX = kColumnX[firstColumn + 2];
    band << Cell::field({accountX, 0.4, columnWidth(firstColumn), 4}, side + QStringLiteral("code")).size(7).top()
         << Cell::field({accountX, 4, columnWidth(firstColumn), kRowHeight - 4.5}, side + QStringLiteral("科目名"))
                .size(8.5)
                .shrink()
         << Cell::field({subX, 0, columnWidth(firstColumn + 1), kRowHeight}, side + QStringLiteral("Hkamoku"))
                .size(7.5)
                .shrink()
         << Cell::field({amountX, 0.3, columnWidth(firstColumn + 2), 6.6}, side + QStringLiteral("kingaku"),
                        amountOrBlank())
                .size(9.5)
                .right()
                .shrink()
         << Cell::field({amountX, 6.8, columnWidth(firstColumn + 2), 3.8}, side + QStringLiteral("kubunS"))
                .size(6.5)
                .right();
}

}  // namespace

ReportDefinition journalBookReport(const JournalBookOptions& options, const ReportHeading& heading) {
    ReportDefinition report;
    report.name = QString::fromUtf8(kReportName);
    report.page = {Paper::A4, Orientation::Portrait, {10, 10, 10, 8}};
    const FormGeometry g;

    // Title block.
    Band& title = report.title;
    title.height = 40;
    addUnderlinedTitle(title, g, QString::fromUtf8(kTitle), kTitleCentre, 0, 60, 10, 18);
    const QString period = formatDatePicture(QString::fromUtf8(kPeriodPicture), options.from) +
                           QString::fromUtf8(kPeriodBetween) +
                           formatDatePicture(QString::fromUtf8(kPeriodPicture), options.to);
    title << Cell::text({kTitleCentre - 50, 21, 100, 7}, period).size(10.5).center()
          << Cell::text({0, 1, 62, 7}, heading.companyName).size(11).shrink()
          << Cell::text({0, 8, 62, 6}, heading.facilityName).size(9).shrink();
    addSealBoxes(title, g, kWidth - 5 * kSealWidth, 0, kSealWidth, 5, 14, heading.seals);
    title << Cell::text({kWidth - 40, 28, 40, 6}, QString::fromUtf8(kTaxIncluded)).size(8).right();

    // The column headings of each date.
    Group day = Group::byField(QStringLiteral("hizuke"));
    Band& headings = day.header;
    headings.height = kHeadingHeight;
    headings
        << Cell::shade({0, 0, kWidth, kHeadingHeight}, kHeadingFill)
        << Cell::text({0, 0.3, columnWidth(0), kHeadingHeight / 2}, QString::fromUtf8(kDateCaption)).size(8).center()
        << Cell::text({0, kHeadingHeight / 2, columnWidth(0), kHeadingHeight / 2 - 0.3},
                      QString::fromUtf8(kNumberCaption))
               .size(8)
               .center();
    for (int column = 0; column < 7; ++column)
        headings << Cell::text({kColumnX[column + 1], 0, columnWidth(column + 1), kHeadingHeight},
                               QString::fromUtf8(kHeadings[column]))
                        .size(9)
                        .center();
    headings << Cell::hline(0, 0, kWidth, 0.35) << Cell::hline(kHeadingHeight, 0, kWidth, 0.35);
    addColumnRules(headings, kHeadingHeight);
    day.repeatHeader = true;
    day.breakBefore = options.dailyPageBreak ? PageBreak::NewPage : PageBreak::None;

    Band& total = day.footer;
    total.height = 8.5;
    total << Cell::text({kColumnX[1], 0, kColumnX[3] - kColumnX[1], 7}, QString::fromUtf8(kDayTotal)).size(9.5).center()
          << Cell::sum({kColumnX[3], 0, columnWidth(3), 7}, QStringLiteral("Lkingaku"), amountFormat())
                 .size(9.5)
                 .bold()
                 .right()
          << Cell::sum({kColumnX[6], 0, columnWidth(6), 7}, QStringLiteral("Rkingaku"), amountFormat())
                 .size(9.5)
                 .bold()
                 .right()
          << Cell::hline(0, 0, kWidth, 0.3) << Cell::hline(0.7, 0, kWidth, 0.3) << Cell::hline(7, 0, kWidth, 0.35);
    addColumnRules(total, 7, {2});
    report.groups << day;

    // One line of the journal.
    Band& line = report.detail;
    line.height = kRowHeight;
    line << Cell::field({0, 0.3, columnWidth(0), kRowHeight / 2}, QStringLiteral("hizuke"),
                        Format::date(QString::fromUtf8(kDatePicture)))
                .size(7.5)
                .center()
                .noRepeats()
         << Cell::field({0, kRowHeight / 2, columnWidth(0), kRowHeight / 2 - 0.3}, QStringLiteral("伝票番号"))
                .size(7.5)
                .center()
                .noRepeats();
    addSide(line, 1, QStringLiteral("L"));
    addSide(line, 4, QStringLiteral("R"));
    const double x = kColumnX[7], width = columnWidth(7), third = (kRowHeight - 0.4) / 3;
    line << Cell::field({x, 0.2, width, third}, QStringLiteral("tekiyou1")).size(6.8).shrink()
         << Cell::field({x, 0.2 + third, width, third}, QStringLiteral("tekiyou2")).size(6.8).shrink()
         << Cell::field({x, 0.2 + 2 * third, width, third}, QStringLiteral("FlgXmei")).size(6.3).shrink()
         << Cell::field({kColumnX[8], 0, columnWidth(8), kRowHeight}, QStringLiteral("cnect"),
                        Format::number(QStringLiteral("%d")).zeroAsEmpty())
                .size(6.5)
                .right()
                .top();
    addColumnRules(line, kRowHeight);
    Cell rule = Cell::hline(kRowHeight, 0, kWidth, 0.12);
    rule.lineColor = kRowRule;
    line << rule;

    report.pageFooter.height = 6;
    report.pageFooter << Cell::text({0, 1, kWidth, 5}, QStringLiteral("{page} / {pages}")).size(8).center();
    return report;
}

PrintResult runJournalBookPrint(const Database& master, const Database& unit, const AppState& state, QDate from,
                                QDate to, int pageBreak) {
    PrintResult result;
    if (!from.isValid() || !to.isValid()) {
        result.outcome = Outcome::error(QString::fromUtf8(kPeriodDateRetry));
        return result;
    }
    prepareJournalBook(unit, from, to);
    storeJournalBookChoice(master, pageBreak);
    const ReportRows rows = journalBookRows(unit, state, from, to);
    if (rows.isEmpty()) return laidOutOrNothing({}, rows);
    JournalBookOptions options;
    options.dailyPageBreak = pageBreak == 0;
    options.from = from;
    options.to = to;
    result.doc = layoutReport(journalBookReport(options, readReportHeading(unit)), rows);
    result.outcome = Outcome::done();
    return result;
}

}  // namespace mdr::print
