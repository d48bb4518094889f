/*
 * Derives and stores the previous-year figures kept in the nine amount columns of the kamoku
 * table. lines reads the rows of one or both statements into PreviousYearLine values. setResult
 * changes the typed figure of one editable line and re-derives its budget. recompute runs
 * recomputePreviousYearLines over both statements and writes back, in one transaction, only the
 * lines whose amounts changed. The heading and grand-total passes accumulate by position, so they
 * depend on the FlgC, FlgB, code order that lines(0) returns.
 */
#include "yearend/PreviousYearResults.h"

#include "store/Workspace.h"

#include <algorithm>

namespace mdr {

namespace {

// Column names in the order of PreviousYearColumn; lines reads them and store writes them in this
// order, so each name's index is the enum value it matches.
constexpr const char* kColumnNames[kPreviousYearColumns] = {
    "当初予算", "補正額１", "補正額２", "補正額３", "補正額４", "補正額５", "予算", "前年度予算", "予算増減額"};

using Sums = std::array<Money, kPreviousYearColumns>;

// One column of a line, with a missing amount taken as zero and the sign flipped when negated.
Money signedValue(const PreviousYearLine& line, int column, bool negated) {
    const Money value = orZero(line.amounts[column]);
    return negated ? -value : value;
}

// Each zero sum is written back as an empty value, so columns with nothing to add stay NULL in the
// table.
void storeSums(PreviousYearLine& line, const Sums& sums) {
    for (int c = 0; c < kPreviousYearColumns; ++c) line.amounts[c] = nullIfZero(sums[c]);
}

void addLine(Sums& sums, const PreviousYearLine& line, bool negated) {
    for (int c = 0; c < kPreviousYearColumns; ++c) sums[c] += signedValue(line, c, negated);
}

}  // namespace

// Sums the six columns from kInitialBudget through kCorrection5, which relies on their being
// adjacent in the enum. E.g. 当初予算 1000, 補正額１ 200 and 前年度予算 900 give 予算 1200 and 予算増減額 300; with
// 前年度予算 1200, 予算増減額 becomes empty.
void deriveBudget(PreviousYearLine& line) {
    Money budget;
    for (int c = kInitialBudget; c <= kCorrection5; ++c) budget += orZero(line.amounts[c]);
    line.amounts[kBudget] = nullIfZero(budget);
    line.amounts[kBudgetChange] = nullIfZero(budget - orZero(line.amounts[kOlderBudget]));
}

SideTotals recomputePreviousYearLines(std::vector<PreviousYearLine>& lines) {
    // 1. Headings, from the last line to the first.
    Sums level3{}, level2{}, level1{};
    // Walking from the last line up means every account below a heading is added before the
    // heading is reached. A level-3 heading gets the accounts down to the next level-3 heading; a
    // level-2 heading those down to the next level-2 or level-3 heading; a level-1 heading those
    // down to the next heading of any level.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        PreviousYearLine& line = *it;
        // Runs on every line, so each account's 予算 is current before it is added; a heading's
        // derived values are overwritten by storeSums just after.
        deriveBudget(line);
        if (line.flgA == 3) {
            storeSums(line, level3);
            level3 = level2 = level1 = Sums{};
        } else if (line.flgA == 2) {
            storeSums(line, level2);
            level2 = level1 = Sums{};
        } else if (line.flgA == 1) {
            storeSums(line, level1);
            level1 = Sums{};
        }
        // Only FlgA 0 lines feed the sums, FlgE 21 lines negated. Every such line counts for
        // levels 3 and 2, but level 1 takes only FlgE 1 lines, so a FlgE 21 line never reaches a
        // level-1 heading.
        if (line.flgA == 0) {
            const bool negated = line.flgE == 21;
            addLine(level3, line, negated);
            addLine(level2, line, negated);
            if (line.flgE == 1) addLine(level1, line, negated);
        }
    }

    // 2. Grand totals since the previous grand total.
    SideTotals shown;
    Sums grandTotal{};
    // Forward order: each FlgA 5 line receives the ordinary lines since the previous FlgA 5 line,
    // or since the start, and the sum then restarts.
    for (PreviousYearLine& line : lines) {
        if (line.flgA == 5) {
            storeSums(line, grandTotal);
            const Money budget = grandTotal[kBudget];
            // Only a non-zero 予算 is reported; with two FlgA 5 lines on the same FlgC side, the
            // later one wins.
            if (budget != Money()) {
                if (line.flgC == 0) shown.debit = budget;
                if (line.flgC == 1) shown.credit = budget;
            }
            grandTotal = Sums{};
        }
        if (line.flgA == 0) addLine(grandTotal, line, line.flgE == 21);
    }

    // 3. Subtotals: the running balance of credit-side minus debit-side accounts in code order.
    std::vector<PreviousYearLine*> byCode;
    for (PreviousYearLine& line : lines) byCode.push_back(&line);
    // Sorts pointers, not the lines, so the vector order that recompute compares against is kept;
    // stable_sort keeps the input order among equal codes.
    std::stable_sort(byCode.begin(), byCode.end(),
                     [](const PreviousYearLine* a, const PreviousYearLine* b) { return a->code < b->code; });
    Sums running{};
    for (PreviousYearLine* line : byCode) {
        if (line->flgA == 4) storeSums(*line, running);
        if (line->flgA == 0) {
            bool negated = line->flgC == 0;
            if (line->flgE == 21) negated = !negated;
            addLine(running, *line, negated);
        }
    }
    return shown;
}

PreviousYearResults::PreviousYearResults(Workspace& workspace) : workspace_(workspace) {}

// The nine amount columns are appended after the eight fixed columns, so they are read at result
// indexes 8 to 16. A statement of 0 reads FlgB 2 and 3 in the order recomputePreviousYearLines
// needs; any other value is bound as FlgB and sorted by code.
std::vector<PreviousYearLine> PreviousYearResults::lines(int statement) const {
    QString columns;
    for (const char* name : kColumnNames) columns += QStringLiteral(", \"%1\"").arg(QString::fromUtf8(name));
    const QString filter = statement == 0 ? QStringLiteral("FlgB IN (2, 3)") : QStringLiteral("FlgB = :b");
    const QString order = statement == 0 ? QStringLiteral("FlgC, FlgB, code") : QStringLiteral("code");
    Statement query = workspace_.unit.prepare(
        QStringLiteral("SELECT code, \"科目名\", FlgA, FlgB, FlgC, FlgD, FlgE, FlgH%1 FROM kamoku WHERE %2 ORDER BY %3")
            .arg(columns, filter, order));
    if (statement != 0) query.bind(":b", statement);
    std::vector<PreviousYearLine> lines;
    while (query.step()) {
        PreviousYearLine line;
        readChartLine(query, line);
        for (int c = 0; c < kPreviousYearColumns; ++c) line.amounts[c] = Money::fromVariant(query.value(8 + c));
        lines.push_back(std::move(line));
    }
    return lines;
}

// Writes all nine columns by code with positional parameters: 1 to 9 are the columns in
// kColumnNames order and 10 is the code; an empty amount is bound as a null QVariant.
void PreviousYearResults::store(const PreviousYearLine& line) const {
    QStringList sets;
    for (int c = 0; c < kPreviousYearColumns; ++c)
        sets << QStringLiteral("\"%1\" = ?").arg(QString::fromUtf8(kColumnNames[c]));
    Statement update = workspace_.unit.prepare(
        QStringLiteral("UPDATE kamoku SET %1 WHERE code = ?").arg(sets.join(QStringLiteral(", "))));
    for (int c = 0; c < kPreviousYearColumns; ++c)
        update.bind(c + 1, line.amounts[c] ? line.amounts[c]->toVariant() : QVariant());
    update.bind(kPreviousYearColumns + 1, line.code);
    update.run();
}

// Scans both statements, so a code outside FlgB 2 and 3 gets the no-such-account warning. Headings
// and totals are left as they are until recompute.
Outcome PreviousYearResults::setResult(const QString& code, const std::optional<Money>& value) {
    for (PreviousYearLine& line : lines(0)) {
        if (line.code != code) continue;
        if (!line.editable()) return Outcome::warning(QString::fromUtf8(kPreviousYearNotEditable));
        line.amounts[kInitialBudget] = value;
        deriveBudget(line);
        store(line);
        return Outcome::done();
    }
    return Outcome::warning(QString::fromUtf8(kOpeningNoSuchAccount).arg(code));
}

// Uses the stored 予算 without re-deriving it. Lines with a FlgC other than 0 or 1 are left out.
SideTotals PreviousYearResults::quickTotals() const {
    SideTotals totals{Money(), Money()};
    for (const PreviousYearLine& line : lines(0)) {
        if (line.flgA != 0) continue;
        const Money value = signedValue(line, kBudget, line.flgE == 21);
        if (line.flgC == 0) *totals.debit += value;
        if (line.flgC == 1) *totals.credit += value;
    }
    return totals;
}

// A copy taken before the derivation lets only changed lines be written; indexes match because
// recomputePreviousYearLines never reorders the vector itself.
SideTotals PreviousYearResults::recompute() {
    std::vector<PreviousYearLine> all = lines(0);
    const std::vector<PreviousYearLine> before = all;
    const SideTotals shown = recomputePreviousYearLines(all);
    Transaction transaction(workspace_.unit);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].amounts != before[i].amounts) store(all[i]);
    transaction.commit();
    return shown;
}

}  // namespace mdr
