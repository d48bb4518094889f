/*
 * Creates and accesses the two scratch tables in the master database. recreateEntryTables replaces
 * WTBL and wkdenpyo, fillEntryRows replaces every wkdenpyo row, readEntryRows and postEntryRow
 * read and overwrite those rows, and readFindings reads WTBL. Every wkdenpyo statement is built
 * from kEntryColumns, so that list, the value array in bindRow and the column indices in
 * readEntryRows must all keep the same order. Empty texts, absent optionals and invalid dates are
 * written as NULL.
 */
#include "journal/EntryTables.h"

namespace mdr {

namespace {

// Dropping each table before creating it discards every row left from earlier use. Sub_No is
// declared float, so a fractional line number can be stored under the key (SNo, Sub_No).
const char kEntryTablesScript[] = R"sql(DROP TABLE IF EXISTS "WTBL";
CREATE TABLE "WTBL" (
  "SNo" INTEGER PRIMARY KEY AUTOINCREMENT,
  "BumonCD" INTEGER,
  "denpyoNo" INTEGER,
  "denpyoSub" INTEGER,
  "LkamokuCD" VARCHAR(14),
  "RkamokuCD" VARCHAR(14),
  "LHkamokuCD" VARCHAR(14),
  "RHkamokuCD" VARCHAR(14),
  "hizuke" DATE,
  "Lkingaku" MONEY,
  "Rkingaku" MONEY,
  "Memo" VARCHAR(20)
);
DROP TABLE IF EXISTS "wkdenpyo";
CREATE TABLE "wkdenpyo" (
  "SNo" Integer,
  "Sub_No" float,
  "Hizuke" Date,
  "Lcode" Char(5),
  "Rcode" Char(5),
  "LHcode" Char(3),
  "RHcode" Char(3),
  "Lkamoku" Char(40),
  "Rkamoku" Char(40),
  "LHkamoku" Char(20),
  "RHkamoku" Char(20),
  "LKingaku" Money,
  "RKingaku" Money,
  "tekiyou1" Char(40),
  "tekiyou2" Char(40),
  "LflgF" Integer,
  "RflgF" Integer,
  "LflgS" Integer,
  "RflgS" Integer,
  "LkubunS" Char(10),
  "RkubunS" Char(10),
  "flgT" Integer,
  "flgU" Integer,
  "flgV" Integer,
  "flgW" Integer,
  "flgBumon" Integer,
  "Bumonmei" Char(20),
  "cnect" Integer,
  "Skisai" Integer,
  "flgX" Integer,
  "flgY" Integer,
  "flgZ" Integer,
  PRIMARY KEY ("SNo","Sub_No")
);
)sql";

// Columns of wkdenpyo in table order; the statements below are built from this list.
const char* const kEntryColumns[] = {"SNo",      "Sub_No",  "Hizuke",   "Lcode",    "Rcode",    "LHcode",   "RHcode",
                                     "Lkamoku",  "Rkamoku", "LHkamoku", "RHkamoku", "LKingaku", "RKingaku", "tekiyou1",
                                     "tekiyou2", "LflgF",   "RflgF",    "LflgS",    "RflgS",    "LkubunS",  "RkubunS",
                                     "flgT",     "flgU",    "flgV",     "flgW",     "flgBumon", "Bumonmei", "cnect",
                                     "Skisai",   "flgX",    "flgY",     "flgZ"};
// Taken from the array itself (32 names); this count sets the positional parameters ?1..?32.
constexpr int kEntryColumnCount = static_cast<int>(std::size(kEntryColumns));

// An empty text is stored as NULL rather than as ''.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
// An absent optional becomes NULL; a present money value is stored in its toVariant form.
QVariant intOrNull(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }
QVariant moneyOrNull(const std::optional<Money>& value) { return value ? value->toVariant() : QVariant(); }
// Keeps a NULL integer column apart from a stored 0.
std::optional<int> optionalInt(const Statement& row, int column) {
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

QString columnList() {
    QStringList names;
    // Gives "SNo","Sub_No",... in table order; the names are fixed literals.
    for (const char* name : kEntryColumns) names << QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
    return names.join(QLatin1Char(','));
}

// Binds the values of a row to the positional parameters 1..32, in column order.
void bindRow(Statement& statement, const EntryRow& row) {
    // Position i must match kEntryColumns[i]. A shifted entry would store a value in the wrong
    // column while the count still matches.
    const QVariant values[] = {row.SNo,
                               row.Sub_No,
                               row.Hizuke.isValid() ? QVariant(row.Hizuke) : QVariant(),
                               textOrNull(row.debit.code),
                               textOrNull(row.credit.code),
                               textOrNull(row.debit.subCode),
                               textOrNull(row.credit.subCode),
                               textOrNull(row.debit.accountName),
                               textOrNull(row.credit.accountName),
                               textOrNull(row.debit.subAccountName),
                               textOrNull(row.credit.subAccountName),
                               moneyOrNull(row.debit.amount),
                               moneyOrNull(row.credit.amount),
                               textOrNull(row.tekiyou1),
                               textOrNull(row.tekiyou2),
                               textOrNull(row.debit.taxFlag),
                               textOrNull(row.credit.taxFlag),
                               textOrNull(row.debit.category),
                               textOrNull(row.credit.category),
                               textOrNull(row.debit.categoryLabel),
                               textOrNull(row.credit.categoryLabel),
                               textOrNull(row.flgT),
                               intOrNull(row.flgU),
                               intOrNull(row.flgV),
                               intOrNull(row.flgW),
                               intOrNull(row.flgBumon),
                               textOrNull(row.Bumonmei),
                               intOrNull(row.cnect),
                               intOrNull(row.Skisai),
                               intOrNull(row.flgX),
                               intOrNull(row.flgY),
                               intOrNull(row.flgZ)};
    // Catches a missing or extra value at compile time; it does not check the order.
    static_assert(std::size(values) == kEntryColumnCount);
    for (int i = 0; i < kEntryColumnCount; ++i) statement.bind(i + 1, values[i]);
}

}  // namespace

void recreateEntryTables(const Database& master) {
    // One transaction: one write to disk instead of one per statement.
    Transaction transaction(master);
    master.execScript(QString::fromUtf8(kEntryTablesScript));
    transaction.commit();
}

void fillEntryRows(const Database& master, const std::vector<EntryRow>& rows) {
    QStringList marks;
    // Builds "?1,?2,...,?32" to match the column list.
    for (int i = 1; i <= kEntryColumnCount; ++i) marks << QStringLiteral("?%1").arg(i);
    Transaction transaction(master);
    // Every earlier row goes first, so the table ends up holding exactly the given rows; an empty
    // vector leaves it empty.
    master.exec(QStringLiteral("DELETE FROM wkdenpyo"));
    Statement insert = master.prepare(
        QStringLiteral("INSERT INTO wkdenpyo (%1) VALUES (%2)").arg(columnList(), marks.join(QLatin1Char(','))));
    for (const EntryRow& row : rows) {
        bindRow(insert, row);
        insert.run();
    }
    transaction.commit();
}

std::vector<EntryRow> readEntryRows(const Database& master) {
    Statement select = master.prepare(QStringLiteral("SELECT %1 FROM wkdenpyo ORDER BY Sub_No").arg(columnList()));
    std::vector<EntryRow> rows;
    while (select.step()) {
        EntryRow row;
        row.SNo = select.integer(0);
        // Read as a real because Sub_No can hold a fractional line number such as 4.9.
        row.Sub_No = select.real(1);
        row.Hizuke = select.date(2);
        row.debit.code = select.text(3);
        row.credit.code = select.text(4);
        row.debit.subCode = select.text(5);
        row.credit.subCode = select.text(6);
        row.debit.accountName = select.text(7);
        row.credit.accountName = select.text(8);
        row.debit.subAccountName = select.text(9);
        row.credit.subAccountName = select.text(10);
        // Indices follow kEntryColumns. A new column has to be added here, in bindRow and in the
        // list itself.
        row.debit.amount = Money::fromVariant(select.value(11));
        row.credit.amount = Money::fromVariant(select.value(12));
        row.tekiyou1 = select.text(13);
        row.tekiyou2 = select.text(14);
        row.debit.taxFlag = select.text(15);
        row.credit.taxFlag = select.text(16);
        row.debit.category = select.text(17);
        row.credit.category = select.text(18);
        row.debit.categoryLabel = select.text(19);
        row.credit.categoryLabel = select.text(20);
        row.flgT = select.text(21);
        row.flgU = optionalInt(select, 22);
        row.flgV = optionalInt(select, 23);
        row.flgW = optionalInt(select, 24);
        row.flgBumon = optionalInt(select, 25);
        row.Bumonmei = select.text(26);
        row.cnect = optionalInt(select, 27);
        row.Skisai = optionalInt(select, 28);
        row.flgX = optionalInt(select, 29);
        row.flgY = optionalInt(select, 30);
        row.flgZ = optionalInt(select, 31);
        rows.push_back(std::move(row));
    }
    return rows;
}

void postEntryRow(const Database& master, const EntryRow& row) {
    QStringList assignments;
    for (int i = 0; i < kEntryColumnCount; ++i)
        assignments << QStringLiteral("\"%1\"=?%2").arg(QLatin1String(kEntryColumns[i])).arg(i + 1);
    Statement update = master.prepare(
        QStringLiteral("UPDATE wkdenpyo SET %1 WHERE SNo=?1 AND Sub_No=?2").arg(assignments.join(QLatin1Char(','))));
    bindRow(update, row);
    update.run();
}

std::vector<CheckFinding> readFindings(const Database& master) {
    Statement select = master.prepare(QStringLiteral(
        "SELECT SNo, BumonCD, denpyoNo, denpyoSub, LkamokuCD, RkamokuCD, LHkamokuCD, RHkamokuCD, hizuke, Memo "
        "FROM WTBL ORDER BY SNo"));
    std::vector<CheckFinding> findings;
    while (select.step()) {
        CheckFinding finding;
        finding.SNo = select.integer(0);
        finding.BumonCD = optionalInt(select, 1);
        finding.denpyoNo = select.integer(2);
        finding.denpyoSub = select.integer(3);
        finding.LkamokuCD = select.text(4);
        finding.RkamokuCD = select.text(5);
        finding.LHkamokuCD = select.text(6);
        finding.RHkamokuCD = select.text(7);
        finding.hizuke = select.date(8);
        finding.Memo = select.text(9);
        findings.push_back(std::move(finding));
    }
    return findings;
}

}  // namespace mdr
