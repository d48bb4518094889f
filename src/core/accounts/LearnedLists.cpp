/*
 * Keeps three most-recently-used lists in the unit database, each addressed through a Group: its
 * table, position column and an optional condition with :debit/:credit placeholders. Reads go
 * through readGroup or accountsOf, ordered by position and then rowid. Changes find the entry's
 * row or insert one at a free position past the group's maximum. assignPositions then rewrites
 * every position of the group, passing through negative values first. Each public change opens its
 * own Transaction and commits only after the renumbering, so an exception thrown before then
 * leaves the lists unchanged.
 */
#include "accounts/LearnedLists.h"

#include "store/Workspace.h"

#include "common/TextRoutines.h"

#include <utility>

namespace mdr {

// Delegates with the workspace's unit and its account code length.
LearnedLists::LearnedLists(const Workspace& workspace)
    : LearnedLists(workspace.unit, workspace.state.accountCodeLength) {}

namespace {

constexpr QChar fullWidthSlash = u'\uFF0F';  // "／"

// A code bound as text even when empty, so that "code1 = :code1" also finds ''.
QVariant codeValue(const QString& code) { return code.isNull() ? QVariant(QStringLiteral("")) : QVariant(code); }

// One list or one group of a list: the table, its position column and the condition that
// selects the group (bound from debit and credit).
struct Group {
    QString table;
    QString positionColumn;
    QString where;  // empty for the whole table
    // Bound to :debit only when where names it; debitList leaves both codes empty and binds
    // nothing.
    QString debit;
    QString credit;

    // Binds only the placeholders the condition uses, so the same helpers serve the whole WKTBL0
    // list and the keyed groups.
    void bindKeys(Statement& statement) const {
        if (where.contains(QStringLiteral(":debit"))) statement.bind(":debit", codeValue(debit));
        if (where.contains(QStringLiteral(":credit"))) statement.bind(":credit", codeValue(credit));
    }
    QString whereClause() const { return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where; }
};

// WKTBL0 is one list with no condition, numbered in renNo.
Group debitList() { return {QStringLiteral("WKTBL0"), QStringLiteral("renNo"), {}, {}, {}}; }

Group creditGroup(const QString& debit) {
    return {QStringLiteral("WKTBL1"), QStringLiteral("renNo"), QStringLiteral("code1 = :debit"), debit, {}};
}

Group descriptionGroup(const QString& debit, const QString& credit) {
    return {QStringLiteral("TEKIYOU"), QStringLiteral("RenNo"), QStringLiteral("code1 = :debit AND code2 = :credit"),
            debit, credit};
}

// position stays a QVariant, so a value that is not an integer is read back as stored.
struct StoredRow {
    qint64 rowid = 0;
    QVariant position;
    QString value;  // the column that identifies the entry (account code or description)
};

// The group's rows in position order; `valueColumn` is read along.
QVector<StoredRow> readGroup(const Database& db, const Group& group, const QString& valueColumn) {
    Statement query =
        db.prepare(QStringLiteral("SELECT rowid, %1, %2 FROM %3%4 ORDER BY %1, rowid")
                       .arg(group.positionColumn, quoteIdentifier(valueColumn), group.table, group.whereClause()));
    group.bindKeys(query);
    QVector<StoredRow> rows;
    while (query.step()) rows.push_back({query.int64(0), query.value(1), query.text(2)});
    return rows;
}

int groupSize(const Database& db, const Group& group) {
    Statement query = db.prepare(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(group.table, group.whereClause()));
    group.bindKeys(query);
    // COUNT(*) always yields one row, so the result of step is not checked.
    query.step();
    return query.integer(0);
}

// A position no row of the group holds, for a row added before the renumbering.
int freePosition(const Database& db, const Group& group) {
    Statement query = db.prepare(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2%3")
                                     .arg(group.positionColumn, group.table, group.whereClause()));
    group.bindKeys(query);
    query.step();
    return query.integer(0);
}

// Gives the rows, in the order listed, the positions 1, 2, 3, ... The rows first pass through
// negative positions, so that no row is ever set to a position another row still holds.
void assignPositions(const Database& db, const Group& group, const QVector<qint64>& rowids) {
    // One prepared statement is rebound for every row. To swap rows at 1 and 2, the first pass
    // sets them to -1 and -2 and the second to 1 and 2.
    Statement update = db.prepare(
        QStringLiteral("UPDATE %1 SET %2 = :position WHERE rowid = :rowid").arg(group.table, group.positionColumn));
    for (int i = 0; i < rowids.size(); ++i) update.bind(":position", -(i + 1)).bind(":rowid", rowids[i]).run();
    for (int i = 0; i < rowids.size(); ++i) update.bind(":position", i + 1).bind(":rowid", rowids[i]).run();
}

QVector<qint64> rowidsOf(const QVector<StoredRow>& rows) {
    QVector<qint64> rowids;
    rowids.reserve(rows.size());
    for (const StoredRow& row : rows) rowids.push_back(row.rowid);
    return rowids;
}

// Puts `front` first and the group's other rows after it in their order, numbered 1..n.
void moveToFront(const Database& db, const Group& group, qint64 front, const QString& valueColumn) {
    // The front row is listed first and skipped in the loop, so it is never numbered twice.
    QVector<qint64> order{front};
    for (const StoredRow& row : readGroup(db, group, valueColumn))
        if (row.rowid != front) order.push_back(row.rowid);
    assignPositions(db, group, order);
}

// Builds "DELETE FROM T WHERE pos = :position" for a whole table or "... WHERE cond AND pos =
// :position" for a group. A position no row holds deletes nothing, but the group is still
// renumbered.
void deleteAndRenumber(const Database& db, const Group& group, int position, const QString& valueColumn) {
    Transaction transaction(db);
    Statement remove = db.prepare(QStringLiteral("DELETE FROM %1%2 %3 %4 = :position")
                                      .arg(group.table, group.whereClause(),
                                           group.where.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND"),
                                           group.positionColumn));
    group.bindKeys(remove);
    remove.bind(":position", position).run();
    assignPositions(db, group, rowidsOf(readGroup(db, group, valueColumn)));
    transaction.commit();
}

// The LEFT JOIN keeps rows whose code has no kamoku row. The condition is prefixed with "w.",
// which qualifies its first column; the only conditions passed here are none and creditGroup's
// single comparison.
QVector<LearnedAccount> accountsOf(const Database& db, const Group& group, const QString& codeColumn) {
    Statement query =
        db.prepare(QStringLiteral("SELECT w.%1, w.%2, k.\"科目名\" FROM %3 AS w "
                                  "LEFT JOIN kamoku AS k ON k.code = w.%2%4 ORDER BY w.%1, w.rowid")
                       .arg(group.positionColumn, codeColumn, group.table,
                            group.where.isEmpty() ? QString() : QStringLiteral(" WHERE w.") + group.where));
    group.bindKeys(query);
    QVector<LearnedAccount> rows;
    while (query.step()) rows.push_back({query.integer(0), query.text(1), query.text(2)});
    return rows;
}

}  // namespace

// The slash is kept: "ab／cd" gives "ab／" before the length cut; text without the slash is only
// cut.
QString descriptionToStore(const QString& text) {
    const qsizetype slash = text.indexOf(fullWidthSlash);
    return truncateUtf16(slash < 0 ? text : text.left(slash + 1), kLearnedDescriptionLength);
}

// --- WKTBL0 ---

QVector<LearnedAccount> LearnedLists::debitAccounts() const {
    return accountsOf(unit_, debitList(), QStringLiteral("code1"));
}

bool LearnedLists::hasDebitAccounts() const { return groupSize(unit_, debitList()) > 0; }

// Looks for the code in position order. A new code first drops the highest-positioned row once the
// list holds kLearnedDebitLimit rows or more. The code is then inserted at a free position and
// moved to the front. With 21 rows, row 21 is dropped, the new row enters at 21 and becomes 1, and
// the old rows 1 to 20 become 2 to 21.
bool LearnedLists::recordDebitAccount(const QString& debitCode) const {
    if (!hasCodeLength(debitCode)) return false;
    const Group group = debitList();
    const QString column = QStringLiteral("code1");
    Transaction transaction(unit_);
    QVector<StoredRow> rows = readGroup(unit_, group, column);
    // 0 marks "not in the list".
    qint64 front = 0;
    for (const StoredRow& row : rows) {
        if (row.value == debitCode) {
            front = row.rowid;
            break;
        }
    }
    if (front == 0) {
        if (rows.size() >= kLearnedDebitLimit) {
            Statement drop = unit_.prepare(QStringLiteral("DELETE FROM WKTBL0 WHERE rowid = :rowid"));
            // A single row is dropped per call, so a list holding more than the limit keeps its
            // size.
            drop.bind(":rowid", rows.last().rowid).run();
        }
        Statement add = unit_.prepare(QStringLiteral("INSERT INTO WKTBL0 (renNo, code1) VALUES (:position, :code)"));
        add.bind(":position", freePosition(unit_, group)).bind(":code", debitCode).run();
        // The new row's rowid, read right after its INSERT on the same connection.
        front = unit_.lastInsertRowId();
    }
    moveToFront(unit_, group, front, column);
    transaction.commit();
    return true;
}

void LearnedLists::deleteDebitAccount(int position) const {
    deleteAndRenumber(unit_, debitList(), position, QStringLiteral("code1"));
}

// --- WKTBL1 ---

QVector<LearnedAccount> LearnedLists::creditAccounts(const QString& debitCode) const {
    return accountsOf(unit_, creditGroup(debitCode), QStringLiteral("code2"));
}

bool LearnedLists::hasCreditAccounts(const QString& debitCode) const {
    return groupSize(unit_, creditGroup(debitCode)) > 0;
}

// Same steps as recordDebitAccount within the debit account's group, but without a size limit; the
// new row carries the debit code in code1.
bool LearnedLists::recordCreditAccount(const QString& debitCode, const QString& creditCode) const {
    if (!hasCodeLength(debitCode) || !hasCodeLength(creditCode)) return false;
    const Group group = creditGroup(debitCode);
    const QString column = QStringLiteral("code2");
    Transaction transaction(unit_);
    qint64 front = 0;
    for (const StoredRow& row : readGroup(unit_, group, column)) {
        if (row.value == creditCode) {
            front = row.rowid;
            break;
        }
    }
    if (front == 0) {
        Statement add = unit_.prepare(
            QStringLiteral("INSERT INTO WKTBL1 (code1, renNo, code2) VALUES (:debit, :position, :credit)"));
        add.bind(":debit", debitCode).bind(":position", freePosition(unit_, group)).bind(":credit", creditCode).run();
        front = unit_.lastInsertRowId();
    }
    moveToFront(unit_, group, front, column);
    transaction.commit();
    return true;
}

void LearnedLists::deleteCreditAccount(const QString& debitCode, int position) const {
    deleteAndRenumber(unit_, creditGroup(debitCode), position, QStringLiteral("code2"));
}

// --- TEKIYOU ---

namespace {

// Column holding a description's text in TEKIYOU.
const QString descriptionColumn = QStringLiteral("摘要名");

// The rowid of the row at `position` in the group; 0 when there is none.
qint64 rowAt(const Database& db, const Group& group, std::optional<int> position) {
    if (!position) return 0;
    Statement find =
        db.prepare(QStringLiteral("SELECT rowid FROM TEKIYOU WHERE %1 AND RenNo = :position").arg(group.where));
    group.bindKeys(find);
    find.bind(":position", *position);
    return find.step() ? find.int64(0) : 0;
}

void updateDescription(const Database& db, qint64 rowid, const QString& stored) {
    Statement update = db.prepare(QStringLiteral("UPDATE TEKIYOU SET \"摘要名\" = :text WHERE rowid = :rowid"));
    update.bind(":text", stored).bind(":rowid", rowid).run();
}

// Adds a row after the last one of the group; its position and rowid.
std::pair<int, qint64> appendDescription(const Database& db, const Group& group, const QString& stored) {
    const int position = freePosition(db, group);  // the number of rows + 1 in a renumbered group
    Statement add = db.prepare(QStringLiteral(
        "INSERT INTO TEKIYOU (code1, code2, RenNo, \"摘要名\") VALUES (:debit, :credit, :position, :text)"));
    group.bindKeys(add);
    add.bind(":position", position).bind(":text", stored).run();
    return {position, db.lastInsertRowId()};
}

}  // namespace

QVector<LearnedDescription> LearnedLists::descriptions(const QString& debitCode, const QString& creditCode) const {
    QVector<LearnedDescription> rows;
    for (const StoredRow& row : readGroup(unit_, descriptionGroup(debitCode, creditCode), descriptionColumn))
        rows.push_back({row.position.toInt(), row.value});
    return rows;
}

// An existing row at position gets the text unless the stored form is empty, and keeps its
// position. A position that no row holds is handled like a new row, so the returned position can
// differ from the one given.
std::optional<int> LearnedLists::saveDescription(const QString& debitCode, const QString& creditCode,
                                                 std::optional<int> position, const QString& text) const {
    const Group group = descriptionGroup(debitCode, creditCode);
    const QString stored = descriptionToStore(text);
    Transaction transaction(unit_);
    if (const qint64 rowid = rowAt(unit_, group, position)) {
        if (!stored.isEmpty()) updateDescription(unit_, rowid, stored);  // the grid does not empty a description
        transaction.commit();
        return position;
    }
    // Returns before commit with nothing written.
    if (stored.isEmpty()) return std::nullopt;
    const int added = appendDescription(unit_, group, stored).first;
    transaction.commit();
    return added;
}

// Unlike saveDescription, an empty stored text returns before any transaction is opened. Otherwise
// the row is updated or appended, then moved to position 1.
QString LearnedLists::chooseDescription(const QString& debitCode, const QString& creditCode,
                                        std::optional<int> position, const QString& text) const {
    const Group group = descriptionGroup(debitCode, creditCode);
    const QString stored = descriptionToStore(text);
    if (stored.isEmpty()) return {};
    Transaction transaction(unit_);
    qint64 rowid = rowAt(unit_, group, position);
    if (rowid != 0)
        updateDescription(unit_, rowid, stored);
    else
        rowid = appendDescription(unit_, group, stored).second;
    moveToFront(unit_, group, rowid, descriptionColumn);
    transaction.commit();
    return stored;
}

void LearnedLists::deleteDescription(const QString& debitCode, const QString& creditCode, int position) const {
    deleteAndRenumber(unit_, descriptionGroup(debitCode, creditCode), position, descriptionColumn);
}

// IS '' matches only empty text, not NULL, and renNo = 0 only rows left at position 0; both
// deletes commit together.
void LearnedLists::removeHalfWrittenRows() const {
    Transaction transaction(unit_);
    unit_.exec(QStringLiteral("DELETE FROM WKTBL0 WHERE renNo = 0"));
    unit_.exec(QStringLiteral("DELETE FROM WKTBL1 WHERE code1 IS ''"));
    transaction.commit();
}

}  // namespace mdr
