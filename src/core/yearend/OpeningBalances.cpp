#include "yearend/OpeningBalances.h"

#include "store/Workspace.h"

namespace mdr {

namespace {

QVariant stored(const std::optional<Money>& amount) { return amount ? amount->toVariant() : QVariant(); }

void storeOpening(const Database& unit, const QString& code, const std::optional<Money>& value) {
    Statement update = unit.prepare(QStringLiteral("UPDATE kamoku SET \"期首繰越\" = :v WHERE code = :c"));
    update.bind(":v", stored(value)).bind(":c", code).run();
}

}  // namespace

bool OpeningLine::editable() const { return flgA == 0 && flgD == kFlagNull && flgE != 10; }

SideTotals recomputeOpeningLines(std::vector<OpeningLine>& lines) {
    // Headings, from the last line to the first.
    Money level3, level2, level1;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        OpeningLine& line = *it;
        if (line.flgA == 3) {
            line.opening = nullIfZero(level3);
            level3 = level2 = level1 = Money();
        } else if (line.flgA == 2) {
            line.opening = nullIfZero(level2);
            level2 = level1 = Money();
        } else if (line.flgA == 1) {
            line.opening = nullIfZero(level1);
            level1 = Money();
        }
        const Money value = orZero(line.opening);
        if (line.flgA == 0) {
            level3 += value;
            level2 += value;
        }
        if (line.flgE == 1) level1 += value;
    }

    // Subtotals since the previous subtotal, grand totals since the previous grand total.
    SideTotals shown;
    Money subtotal, grandTotal;
    for (OpeningLine& line : lines) {
        if (line.flgA == 5) {
            line.opening = nullIfZero(grandTotal);
            if (grandTotal != Money()) {
                if (line.flgC == 0) shown.debit = grandTotal;
                if (line.flgC == 1) shown.credit = grandTotal;
            }
            grandTotal = Money();
        } else if (line.flgA == 4) {
            line.opening = nullIfZero(subtotal);
            subtotal = Money();
        }
        if (line.flgA == 0) {
            subtotal += orZero(line.opening);
            grandTotal += orZero(line.opening);
        }
    }
    return shown;
}

OpeningBalances::OpeningBalances(Workspace& workspace) : workspace_(workspace) {}

std::vector<OpeningLine> OpeningBalances::lines() const {
    std::vector<OpeningLine> lines;
    Statement query = workspace_.unit.prepare(
        QStringLiteral("SELECT code, \"科目名\", FlgA, FlgB, FlgC, FlgD, FlgE, FlgH, \"期首繰越\" FROM kamoku "
                       "WHERE FlgB = 1 ORDER BY FlgC, FlgB, code"));
    while (query.step()) {
        OpeningLine line;
        readChartLine(query, line);
        line.opening = Money::fromVariant(query.value(8));
        lines.push_back(std::move(line));
    }
    return lines;
}

Outcome OpeningBalances::setOpening(const QString& code, const std::optional<Money>& value) {
    for (const OpeningLine& line : lines()) {
        if (line.code != code) continue;
        if (!line.editable()) return Outcome::warning(QString::fromUtf8(kOpeningNotEditable));
        storeOpening(workspace_.unit, code, value);
        return Outcome::done();
    }
    return Outcome::warning(QString::fromUtf8(kOpeningNoSuchAccount).arg(code));
}

SideTotals OpeningBalances::quickTotals() const {
    SideTotals totals{Money(), Money()};
    for (const OpeningLine& line : lines()) {
        if (line.flgA != 0) continue;
        if (line.flgC == 0) *totals.debit += orZero(line.opening);
        if (line.flgC == 1) *totals.credit += orZero(line.opening);
    }
    return totals;
}

SideTotals OpeningBalances::recompute() {
    std::vector<OpeningLine> all = lines();
    const std::vector<OpeningLine> before = all;
    const SideTotals shown = recomputeOpeningLines(all);
    Transaction transaction(workspace_.unit);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].opening != before[i].opening) storeOpening(workspace_.unit, all[i].code, all[i].opening);
    transaction.commit();
    return shown;
}

QString OpeningBalances::accountName(const QString& code) const {
    Statement query = workspace_.unit.prepare(QStringLiteral("SELECT \"科目名\" FROM kamoku WHERE code = :c"));
    query.bind(":c", code);
    return query.step() ? query.text(0) : QString();
}

std::vector<SubAccountOpening> OpeningBalances::subAccounts(const QString& code) const {
    std::vector<SubAccountOpening> rows;
    Statement query = workspace_.unit.prepare(
        QStringLiteral("SELECT hojo_CD, \"補助科目名\", \"期首繰越\" FROM hojokamoku WHERE kamoku_CD = :c "
                       "ORDER BY hojo_CD"));
    query.bind(":c", code);
    while (query.step()) rows.push_back({query.text(0), query.text(1), Money::fromVariant(query.value(2))});
    return rows;
}

Outcome OpeningBalances::setSubAccountOpening(const QString& code, const QString& subCode,
                                              const std::optional<Money>& value) {
    Statement update = workspace_.unit.prepare(
        QStringLiteral("UPDATE hojokamoku SET \"期首繰越\" = :v WHERE kamoku_CD = :c AND hojo_CD = :h"));
    update.bind(":v", stored(value)).bind(":c", code).bind(":h", subCode).run();
    if (workspace_.unit.changes() == 0)
        return Outcome::warning(QString::fromUtf8(kOpeningNoSuchAccount).arg(code + QLatin1Char('/') + subCode));
    return Outcome::done();
}

Money OpeningBalances::sumSubAccounts(const QString& code) {
    Money sum;
    for (const SubAccountOpening& row : subAccounts(code)) sum += orZero(row.opening);
    storeOpening(workspace_.unit, code, sum);
    return sum;
}

}  // namespace mdr
