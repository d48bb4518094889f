#include "reports/ChartLists.h"

namespace mdr {

namespace {

// Each column of every row of a statement, under the names given.
ReportRows readRows(Statement& statement, const QStringList& names) {
    ReportRows rows;
    while (statement.step()) {
        QVariantMap row;
        for (int column = 0; column < names.size(); ++column) row.insert(names.at(column), statement.value(column));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

ReportRows accountListRows(const Database& unit) {
    Statement rows = unit.prepare(
        QStringLiteral("SELECT code, \"科目名\", FlgA, FlgF, FlgB, FlgC, FlgE, FlgD FROM kamoku ORDER BY code"));
    return readRows(rows,
                    {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"), QStringLiteral("FlgF"),
                     QStringLiteral("FlgB"), QStringLiteral("FlgC"), QStringLiteral("FlgE"), QStringLiteral("FlgD")});
}

ReportRows subAccountListRows(const Database& unit) {
    // The sub-account's own account code, so that one whose account was deleted still shows it.
    Statement rows = unit.prepare(
        QStringLiteral("SELECT hojokamoku.kamoku_CD, kamoku.\"科目名\", hojokamoku.hojo_CD, hojokamoku.\"補助科目名\" "
                       "FROM hojokamoku LEFT JOIN kamoku ON hojokamoku.kamoku_CD = kamoku.code "
                       "ORDER BY hojokamoku.kamoku_CD, hojokamoku.hojo_CD"));
    return readRows(rows, {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("hojo_CD"),
                           QStringLiteral("補助科目名")});
}

}  // namespace mdr
