/*
 * Reads the picker lists from the unit's database: the kamoku rows in code order, and the
 * hojokamoku rows joined to their account names. Each query is stepped to its end and copied into
 * value rows. nearestIndex then finds where a typed code falls in such a sorted key list.
 */
#include "accounts/PickerQueries.h"

#include "store/Workspace.h"

#include <algorithm>

namespace mdr {

PickerQueries::PickerQueries(const Workspace& workspace) : unit_(workspace.unit) {}

namespace {

// A column that reports null becomes an empty optional, so a blank FlgA or FlgE stays apart from
// 0.
std::optional<int> optionalInt(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// The LEFT JOIN keeps a sub-account listed even when no kamoku row has its kamoku_CD.
const QString subAccountSelect = QStringLiteral(
    "SELECT h.kamoku_CD, k.\"科目名\", h.hojo_CD, h.\"補助科目名\" FROM hojokamoku AS h "
    "LEFT JOIN kamoku AS k ON k.code = h.kamoku_CD");

QVector<PickerSubAccount> readSubAccounts(Statement& query) {
    QVector<PickerSubAccount> rows;
    while (query.step()) rows.push_back({query.text(0), query.text(1), query.text(2), query.text(3)});
    return rows;
}

}  // namespace

QVector<PickerAccount> PickerQueries::accounts() const {
    Statement query = unit_.prepare(QStringLiteral("SELECT code, \"科目名\", FlgA, FlgE FROM kamoku ORDER BY code"));
    QVector<PickerAccount> rows;
    while (query.step()) rows.push_back({query.text(0), query.text(1), optionalInt(query, 2), optionalInt(query, 3)});
    return rows;
}

QVector<PickerSubAccount> PickerQueries::subAccountsOf(const QString& accountCode) const {
    Statement query =
        unit_.prepare(subAccountSelect + QStringLiteral(" WHERE h.kamoku_CD = :code ORDER BY h.kamoku_CD, h.hojo_CD"));
    // A null code is bound as an empty string instead of being passed on as null.
    query.bind(":code", accountCode.isNull() ? QStringLiteral("") : accountCode);
    return readSubAccounts(query);
}

QVector<PickerSubAccount> PickerQueries::allSubAccounts() const {
    Statement query = unit_.prepare(subAccountSelect + QStringLiteral(" ORDER BY h.kamoku_CD, h.hojo_CD"));
    return readSubAccounts(query);
}

int nearestIndex(const QVector<QString>& sortedKeys, const QString& typed) {
    if (sortedKeys.isEmpty()) return -1;
    // lower_bound finds the first key not before typed. With keys "100", "200" and "300", typed
    // "150" gives 1 and "" gives 0. Typed "400" reaches the end, which then becomes the last
    // index, 2.
    const auto found = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), typed);
    if (found == sortedKeys.end()) return static_cast<int>(sortedKeys.size()) - 1;
    return static_cast<int>(found - sortedKeys.begin());
}

}  // namespace mdr
