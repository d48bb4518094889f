/*
 * Builds the account-name list for a ledger binder's index-label sheet by assembling one filtered
 * SELECT on kamoku from the ticked groups, and checks a typed font size.
 */
#include "reports/LedgerIndexLabels.h"

#include "common/TextRoutines.h"

namespace mdr {

Outcome indexLabelNames(const Database& unit, const IndexLabelChoices& choices, QStringList& names) {
    // Cleared first, so a warning return leaves the caller's list empty rather than holding an
    // earlier result.
    names.clear();
    // Only these fixed conditions make up the statement.
    QStringList groups;
    if (choices.assets) groups << QStringLiteral("(FlgB=1 and FlgC=0)");
    if (choices.liabilities) groups << QStringLiteral("(FlgB=1 and FlgC=1)");
    if (choices.income) groups << QStringLiteral("(FlgB=2 and FlgC=1)");
    if (choices.expenses) groups << QStringLiteral("(FlgB=2 and FlgC=0)");
    // With no group the OR clause would be an empty "()", which is not valid SQL.
    if (groups.isEmpty()) return Outcome::warning(QString::fromUtf8(kIndexNoGroup));

    QString sql =
        QStringLiteral(
            "SELECT \"科目名\" FROM kamoku WHERE (NOT (FlgG>100 AND FlgG<300) OR FlgG IS NULL) AND (FlgA=0) AND (%1)")
            .arg(groups.join(QStringLiteral(" OR ")));
    // An account is kept when any of 借方, 貸方 or 残高合計 is nonzero.
    if (choices.usedOnly) sql += QStringLiteral(" AND NOT ((\"借方\"=0) AND (\"貸方\"=0) AND (\"残高合計\"=0))");
    Statement rows = unit.prepare(sql + QStringLiteral(" ORDER BY code"));
    while (rows.step()) names << removeSpaces(rows.text(0));
    return Outcome::done();
}

std::optional<double> indexFontSize(const QString& typed) {
    bool ok = false;
    const double size = typed.trimmed().toDouble(&ok);
    // Accepts 0 < size <= 200, blanks trimmed: " 8.5 " gives 8.5, while "0", "abc" or "250" give
    // nullopt.
    if (!ok || size <= 0 || size > 200) return std::nullopt;
    return size;
}

}  // namespace mdr
