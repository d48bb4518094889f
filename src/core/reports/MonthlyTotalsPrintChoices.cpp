/*
 * Turns the monthly totals held in WTBL into the print's data. The dialog's choices are read from
 * and written to the Regist row, and monthlyPrintRows filters a statement's rows by them. The
 * title and date line come from the view, the adjustment mode and the Head period. The rows
 * reflect whatever WTBL last received from computeMonthlyTotals.
 */
#include "reports/MonthlyTotalsPrintChoices.h"

#include "common/EraDates.h"
#include "common/TextRoutines.h"
#include "engine/PostVouchers.h"
#include "store/Workspace.h"

namespace mdr {

namespace {

const char kTitleBalanceSheet[] = "月 別 集 計(貸借対照表)";
const char kTitleIncomeStatement[] = "月 別 集 計(損益計算書)";
const char kTitleManufacturingCost[] = "月別集計(製造原価計算書)";
const char kNoteExclude[] = " 【整理伝票を除く】";
const char kNoteOnly[] = " 【整理伝票のみ】";

// Chart rows the narrower ranges keep besides the headings (FlgG).
constexpr int kRangeKeptGroups[] = {999, 119, 120};
constexpr int kExcludedGroup = 510;  // FlgG of rows left out with the small items
constexpr int kSmallItem = 1;        // FlgE of a small item

// A NULL FlgA, FlgE or FlgG counts as 0. 小科目を除く drops small items and the excluded group. The two
// heading ranges keep a row by its FlgA level or by a FlgG in kRangeKeptGroups, so a row with FlgA
// 2 and FlgG 0 stays under 準大科目以上 but not under 大科目のみ. Any other range value keeps every row.
bool inRange(const MonthlyRow& row, int range) {
    const int flgA = row.FlgA.value_or(0);
    const int flgG = row.FlgG.value_or(0);
    auto kept = [flgG] {
        for (int group : kRangeKeptGroups)
            if (flgG == group) return true;
        return false;
    };
    switch (range) {
        case kRangeNoSmallItems:
            return row.FlgE.value_or(0) != kSmallItem && flgG != kExcludedGroup;
        case kRangeMiddleHeadings:
            return flgA >= 2 || kept();
        case kRangeTopHeadings:
            return flgA >= 3 || kept();
        default:
            return true;
    }
}

// NULL, or a value outside 0 … count − 1, gives the fallback.
int storedChoice(const Statement& row, int column, int count, int fallback) {
    if (row.isNull(column)) return fallback;
    const int value = row.integer(column);
    return value >= 0 && value < count ? value : fallback;
}

// Text that is not a whole number after trimming, or that lies outside low … high, gives the
// fallback: a stored S1 of "12" opens as 5 mm.
int storedNumber(const Statement& row, int column, int low, int high, int fallback) {
    bool ok = false;
    const int value = row.text(column).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

}  // namespace

MonthlyPrintChoices readMonthlyPrintChoices(const Database& master) {
    MonthlyPrintChoices choices;
    Statement row = master.prepare(QStringLiteral("SELECT P1, P2, P8, S1, S2 FROM Regist WHERE ID = :id"));
    row.bind(":id", kMonthlyPrintRegistId);
    // Without the row every choice keeps its default; printZeroHeadings and topMargin are never
    // stored, so they always open at their defaults.
    if (row.step()) {
        // P1 and P8 hold 0 for the affirmative item, so their fallbacks of 1 and 0 give 印刷しない and
        // する.
        choices.printZeroAccounts = storedChoice(row, 0, 2, 1) == 0;
        choices.range = storedChoice(row, 1, kMonthlyPrintRangeCount, kRangeNoSmallItems);
        choices.shadeHeadings = storedChoice(row, 2, 2, 0) == 0;
        choices.rowSpacing = storedNumber(row, 3, 1, kMaxRowSpacing, kDefaultRowSpacing);
        choices.fontSize = storedNumber(row, 4, 1, 72, kDefaultFontSize);
    }
    return choices;
}

void storeMonthlyPrintChoices(const Database& master, const MonthlyPrintChoices& choices) {
    Transaction transaction(master);
    // Creates the row when it is missing, so that the UPDATE below has a row to change.
    master.prepare(QStringLiteral("INSERT OR IGNORE INTO Regist (ID) VALUES (:id)"))
        .bind(":id", kMonthlyPrintRegistId)
        .run();
    Statement update = master.prepare(
        QStringLiteral("UPDATE Regist SET P1 = :zero, P2 = :range, P8 = :shade, S1 = :spacing, S2 = :font "
                       "WHERE ID = :id"));
    // The booleans go in inverted to match the read, and spacing and font are written as text
    // because the read parses them from text.
    update.bind(":zero", choices.printZeroAccounts ? 0 : 1)
        .bind(":range", choices.range)
        .bind(":shade", choices.shadeHeadings ? 0 : 1)
        .bind(":spacing", QString::number(choices.rowSpacing))
        .bind(":font", QString::number(choices.fontSize))
        .bind(":id", kMonthlyPrintRegistId)
        .run();
    transaction.commit();
}

ReportRows monthlyPrintRows(const Database& master, MonthlyStatement statement, const MonthlyPrintChoices& choices) {
    ReportRows rows;
    const bool sideOrder = statement == MonthlyStatement::BalanceSheet;
    // hideZero is off because zero rows are judged below by the print's own choices.
    for (const MonthlyRow& row : readMonthlyRows(master, statement, false, sideOrder)) {
        const bool spacer = row.FlgA == 9;
        const bool figures =
            choices.printZeroAccounts || row.hasMonths() || (choices.printZeroHeadings && row.FlgA.value_or(0) >= 3);
        // Spacer rows always print. Any other row needs a figure or a zero choice, must lie in the
        // range and must have a name. printZeroHeadings only adds rows with FlgA 3 or more.
        if (!spacer && !(figures && inRange(row, choices.range) && !row.name.isEmpty())) continue;
        QVariantMap values;
        values[QStringLiteral("code")] = row.code;
        values[QStringLiteral("科目名")] = afterSlash(row.name);
        values[QStringLiteral("FlgA")] = row.FlgA ? QVariant(qlonglong(*row.FlgA)) : QVariant();
        for (int m = 0; m < kMonthCount; ++m)
            values[QStringLiteral("M%1").arg(m + 1)] = row.months[m] ? QVariant::fromValue(*row.months[m]) : QVariant();
        values[QStringLiteral("月合計")] = row.total ? QVariant::fromValue(*row.total) : QVariant();
        rows.push_back(values);
    }
    return rows;
}

QString monthlyPrintTitle(MonthlyStatement statement, MonthlyView view, int adjustmentMode) {
    const char* title = statement == MonthlyStatement::BalanceSheet      ? kTitleBalanceSheet
                        : statement == MonthlyStatement::IncomeStatement ? kTitleIncomeStatement
                                                                         : kTitleManufacturingCost;
    QString text = QString::fromUtf8(title) + monthlyViewText(view);
    // Other adjustment modes add no note.
    if (adjustmentMode == kAdjustmentExclude) text += QString::fromUtf8(kNoteExclude);
    if (adjustmentMode == kAdjustmentOnly) text += QString::fromUtf8(kNoteOnly);
    return text;
}

MonthlyPrintHeading readMonthlyPrintHeading(const Database& unit, const AppState& state, MonthlyStatement statement) {
    MonthlyPrintHeading heading;
    heading.facilityName = readReportHeading(unit).facilityName;
    Statement head = unit.prepare(QStringLiteral("SELECT \"自期日\", \"至期日\" FROM Head LIMIT 1"));
    QDate from, to;
    if (head.step()) {
        from = head.date(0);
        to = head.date(1);
    }
    // A unit whose period was never chosen prints its fiscal year.
    const QDate fiscalStart = monthlyFiscalStart(unit, state);
    if (!from.isValid()) from = fiscalStart;
    // Missing dates fall back to the fiscal year, so a start on the first of a month gives the day
    // before that month in the next year. With no valid start, the date stays invalid.
    if (!to.isValid() && fiscalStart.isValid()) to = fiscalStart.addMonths(kMonthCount).addDays(-1);
    if (statement == MonthlyStatement::BalanceSheet)
        heading.dateLine = displayDate(state.calendarMode, 0, to);
    else
        heading.dateLine = displayDate(state.calendarMode, 1, from) + displayDate(state.calendarMode, 2, to);
    return heading;
}

MonthlyPrintSettings::MonthlyPrintSettings(Workspace& workspace) : workspace_(workspace) {}

MonthlyPrintChoices MonthlyPrintSettings::choices() const { return readMonthlyPrintChoices(workspace_.master); }

void MonthlyPrintSettings::store(const MonthlyPrintChoices& choices) {
    storeMonthlyPrintChoices(workspace_.master, choices);
}

}  // namespace mdr
