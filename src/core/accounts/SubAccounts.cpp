/*
 * Keeps the hojokamoku rows of one account: it loads them in code order, checks a code, and
 * inserts, updates or deletes a row by rowid. saveSubAccount first applies the code rule, then
 * looks for another row of the same account with the same code, and only then cuts the name and
 * writes. SubAccountBook passes the workspace's unit to these functions.
 */
#include "accounts/SubAccounts.h"

#include "common/TextRoutines.h"
#include "store/Workspace.h"

namespace mdr {

SubAccountBook::SubAccountBook(const Workspace& workspace) : unit_(workspace.unit) {}

namespace {
constexpr int kCodeLength = 3;
constexpr int kNameLength = 20;
// An empty text is bound as a null QVariant rather than an empty string.
QVariant textValue(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
}  // namespace

QString checkedSubAccountCode(const QString& code) {
    if (code.size() != kCodeLength) return QString();
    // The three characters are compared as text: "000" falls below "001", while "00A" lies between
    // the bounds and stays.
    if (code < QLatin1String("001") || code > QLatin1String("999")) return QString();
    return code;
}

QList<SubAccountRow> loadSubAccounts(const Database& unit, const QString& accountCode) {
    // rowid breaks ties, so rows that share a code come back in a fixed order.
    Statement rows = unit.prepare(
        QStringLiteral("SELECT rowid, kamoku_CD, hojo_CD, \"補助科目名\" FROM hojokamoku WHERE kamoku_CD = :account "
                       "ORDER BY hojo_CD, rowid"));
    rows.bind(":account", accountCode);
    QList<SubAccountRow> list;
    while (rows.step()) list << SubAccountRow{rows.int64(0), rows.text(1), rows.text(2), rows.text(3)};
    return list;
}

Outcome saveSubAccount(const Database& unit, SubAccountRow& row) {
    if (checkedSubAccountCode(row.code).isEmpty()) return Outcome::warning(QString());
    // The row's own rowid is left out, so saving a row with its unchanged code is no clash. A new
    // row has rowId 0, so every stored row with that code counts.
    Statement taken = unit.prepare(
        QStringLiteral("SELECT 1 FROM hojokamoku WHERE kamoku_CD = :account AND hojo_CD = :code AND rowid <> :id"));
    taken.bind(":account", row.accountCode).bind(":code", row.code).bind(":id", row.rowId);
    if (taken.step()) return Outcome::warning(QString::fromUtf8(kSubAccountCodeTaken));

    // The cut name is written back into row, so the caller sees the name that was stored.
    row.name = truncateUtf16(row.name, kNameLength);
    if (row.rowId == 0) {
        Statement insert = unit.prepare(QStringLiteral(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES (:account, :code, :name)"));
        insert.bind(":account", row.accountCode).bind(":code", row.code).bind(":name", textValue(row.name)).run();
        row.rowId = unit.lastInsertRowId();
    } else {
        Statement update = unit.prepare(QStringLiteral(
            "UPDATE hojokamoku SET kamoku_CD = :account, hojo_CD = :code, \"補助科目名\" = :name WHERE rowid = :id"));
        update.bind(":account", row.accountCode)
            .bind(":code", row.code)
            .bind(":name", textValue(row.name))
            .bind(":id", row.rowId)
            .run();
    }
    return Outcome::done();
}

void deleteSubAccount(const Database& unit, qint64 rowId) {
    Statement remove = unit.prepare(QStringLiteral("DELETE FROM hojokamoku WHERE rowid = :id"));
    remove.bind(":id", rowId).run();
}

}  // namespace mdr
