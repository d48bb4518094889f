// The tables, keys and indexes of HM.db and of a unit database, the journal upgrade and
// the tax-category fix-ups.

#include "store/MakeTable.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <utility>
#include <vector>

using namespace mdr;

namespace {

// "name TYPE" for every column in order, with "*" after the type of key columns.
QString describeTable(const Database& db, const QString& table) {
    // Reads the columns in cid order, so the comparison also checks their order, and marks each
    // column with a nonzero pk with * as a key column. The type is the declared text, such as
    // VARCHAR(5) or MONEY, as SQLite keeps it.
    Statement info = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:t) ORDER BY cid"));
    info.bind(":t", table);
    QStringList columns;
    while (info.step())
        columns << info.text(0) + QLatin1Char(' ') + info.text(1) + (info.integer(2) ? QStringLiteral("*") : QString());
    return columns.join(QStringLiteral(", "));
}

// Joins pattern.arg(i) for every i from "from" to "to" inclusive: repeat("PM%1 INTEGER", 1, 3)
// gives "PM1 INTEGER, PM2 INTEGER, PM3 INTEGER".
QString repeat(const QString& pattern, int from, int to) {
    QStringList parts;
    for (int i = from; i <= to; ++i) parts << pattern.arg(i);
    return parts.join(QStringLiteral(", "));
}

// The flag columns that kamoku and tukibetu share after their name column.
const QString kFlags = QStringLiteral(
    "FlgA SMALLINT, FlgB SMALLINT, FlgC SMALLINT, FlgD SMALLINT, FlgE SMALLINT, FlgF SMALLINT, FlgG SMALLINT, "
    "FlgH SMALLINT, FlgI SMALLINT, FlgJ SMALLINT, FlgK SMALLINT, FlgL SMALLINT, FlgAN SMALLINT");
// Voucher columns keyed by SNo and Sub_No, shared by tmpDenpyo and DMem. They use VARCHAR where
// denpyou1 declares CHARACTER, so denpyou1 is spelled out on its own.
const QString kVoucherCommon = QStringLiteral(
    "SNo INTEGER*, Sub_No INTEGER*, hizuke DATE, Lcode VARCHAR(5), Rcode VARCHAR(5), LHcode VARCHAR(3), "
    "RHcode VARCHAR(3), Lkingaku MONEY, Rkingaku MONEY, tekiyou1 VARCHAR(40), tekiyou2 VARCHAR(40), "
    "LflgS SMALLINT, RflgS SMALLINT, FlgT SMALLINT, FlgU SMALLINT, FlgV SMALLINT, FlgW SMALLINT");

struct TableCase {
    QString table;
    QString columns;
};

// The tables of HM.db, with every column in order.
std::vector<TableCase> masterTables() {
    return {
        {"HeadM",
         "法人名 CHARACTER(100), 施設名 CHARACTER(100), 代表者 CHARACTER(20), 郵便番号 CHARACTER(15), "
         "住所 CHARACTER(100), 電話 CHARACTER(15), " +
             repeat("PM%1 INTEGER", 1, 15) +
             ", PassWord CHARACTER(10), PassWord1 CHARACTER(10), PassWord2 CHARACTER(10), PassCheck BOOLEAN, "
             "PathName1 CHARACTER(100), PathName2 CHARACTER(100)"},
        {"BUMON", "code INTEGER*, 部門 CHARACTER(40), Path CHARACTER(100), F1 INTEGER, F2 INTEGER, F3 INTEGER"},
        {"Regist", "ID INTEGER*, " + repeat("S%1 VARCHAR(50)", 1, 10) + ", " + repeat("P%1 INTEGER", 1, 20) + ", " +
                       repeat("F%1 FLOAT", 1, 10) + ", " + repeat("D%1 DATE", 1, 10)},
        {"tmpDenpyo", kVoucherCommon + ", cnect INTEGER, FlgX SMALLINT, FlgY SMALLINT, FlgZ SMALLINT"},
    };
}

// The tables of a unit database; balances is the run of amount columns that both kamoku and
// hojokamoku carry.
std::vector<TableCase> unitTables() {
    const QString balances =
        QStringLiteral("前残高 MONEY, 借方 MONEY, 貸方 MONEY, 残高 MONEY, 残高合計 MONEY, 差異 MONEY, 比 FLOAT");
    return {
        {"Head",
         "法人名 CHARACTER(100), 施設名 CHARACTER(100), 代表者 CHARACTER(30), 郵便番号 CHARACTER(15), "
         "住所 CHARACTER(100), 電話 CHARACTER(15), " +
             repeat("PM%1 INTEGER", 1, 15) +
             ", 会計期首 DATE, 自期日 DATE, 至期日 DATE, PassWord CHARACTER(10), PathName1 CHARACTER(100), "
             "PathName2 CHARACTER(100), 職印１ CHARACTER(8), 職印２ CHARACTER(8), 職印３ CHARACTER(8), "
             "職印４ CHARACTER(8), 職印５ CHARACTER(8), 開始科目code CHARACTER(5), 終了科目code CHARACTER(5), "
             "開始科目名 CHARACTER(40), 終了科目名 CHARACTER(40), 開始補助code1 CHARACTER(5), "
             "終了補助code1 CHARACTER(5), 開始補助code2 CHARACTER(3), 終了補助code2 CHARACTER(3), "
             "K1 CHARACTER(40), K2 CHARACTER(20), K3 CHARACTER(40), K4 CHARACTER(20), " +
             repeat("chk%1 BOOLEAN", 0, 5) + ", " + repeat("kin%1 MONEY", 1, 5)},
        {"denpyou1",
         "SNo INTEGER*, Sub_No INTEGER*, hizuke DATE, Lcode CHARACTER(5), Rcode CHARACTER(5), "
         "LHcode CHARACTER(3), RHcode CHARACTER(3), Lkingaku MONEY, Rkingaku MONEY, "
         "tekiyou1 CHARACTER(40), tekiyou2 CHARACTER(40), LflgS SMALLINT, RflgS SMALLINT, FlgT SMALLINT, "
         "FlgU SMALLINT, FlgV SMALLINT, FlgW SMALLINT, cnect INTEGER, FlgX SMALLINT, FlgY SMALLINT, "
         "FlgZ SMALLINT"},
        {"kamoku",
         "code CHARACTER(5)*, 科目名 CHARACTER(40), " + kFlags +
             ", 当初予算 MONEY, 補正額１ MONEY, 補正額２ MONEY, 補正額３ MONEY, 補正額４ MONEY, 補正額５ MONEY, "
             "予算 MONEY, 前年度予算 MONEY, 予算増減額 MONEY, 期首繰越 MONEY, " +
             balances + ", 次年度予算 MONEY, 予算増減額２ MONEY, 注記 CHARACTER(40), 注記２ CHARACTER(40)"},
        {"hojokamoku",
         "kamoku_CD CHARACTER(5)*, hojo_CD CHARACTER(3)*, 補助科目名 CHARACTER(20), 予算 MONEY, "
         "期首繰越 MONEY, " +
             balances},
        {"WKTBL0", "renNo SMALLINT*, code1 CHARACTER(5), F SMALLINT"},
        {"WKTBL1", "code1 CHARACTER(5)*, renNo SMALLINT*, code2 CHARACTER(5), F SMALLINT"},
        {"TEKIYOU", "code1 CHARACTER(5)*, code2 CHARACTER(5)*, RenNo SMALLINT*, 摘要名 CHARACTER(60)"},
        {"DMem", kVoucherCommon + ", Lkamoku VARCHAR(40), Rkamoku VARCHAR(40), LHkamoku VARCHAR(20), "
                                  "RHkamoku VARCHAR(20), Bumonmei VARCHAR(20)"},
        {"DMemH", "ID INTEGER*, Name VARCHAR(20)"},
        {"tukibetu", "code CHARACTER(5)*, 科目名 CHARACTER(40), " + kFlags +
                         ", 予算 MONEY, 前残高 MONEY, 月合計 MONEY, 予算差異 MONEY, " + repeat("M%1 MONEY", 1, 15)},
        {"syohizeiset",
         "SkisaiID INTEGER*, Skisaimei CHARACTER(20), S1 CHARACTER(20), S2 CHARACTER(20), "
         "S3 CHARACTER(20)"},
    };
}

// sql IS NOT NULL leaves out the indexes SQLite makes by itself for keys. Only indexes created by
// a statement are listed, as "name ON table" in name order.
QStringList namedIndexes(const Database& db) {
    Statement rows = db.prepare(QStringLiteral(
        "SELECT name || ' ON ' || tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    QStringList names;
    while (rows.step()) names << rows.text(0);
    return names;
}

// The whole schema as text, one object per line in a fixed order, for comparing before and after.
QString schemaText(const Database& db) {
    Statement rows = db.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    QString text;
    while (rows.step()) text += rows.text(0) + rows.text(1) + rows.text(2) + QLatin1Char('\n');
    return text;
}

}  // namespace

TEST(Schema, MasterDatabaseHasEveryTableColumnAndKey) {
    test::TempProgramDir dir;
    Database db;
    dir.openMaster(db);
    for (const TableCase& expected : masterTables())
        EXPECT_EQ(describeTable(db, expected.table), expected.columns) << expected.table.toStdString();
    // Only two indexes are made in HM.db, both on tmpDenpyo.
    EXPECT_EQ(namedIndexes(db), (QStringList{"cnect ON tmpDenpyo", "hizuke ON tmpDenpyo"}));
}

// Besides the columns, a fresh unit must have every table empty.
TEST(Schema, UnitDatabaseHasEveryTableColumnAndKey) {
    test::TempProgramDir dir;
    Database db;
    dir.makeUnit(QStringLiteral("unit"), db);
    for (const TableCase& expected : unitTables()) {
        EXPECT_EQ(describeTable(db, expected.table), expected.columns) << expected.table.toStdString();
        // quoteIdentifier makes the table name usable inside the statement text.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteIdentifier(expected.table)).toInt(), 0);
    }
}

// Index names form one namespace per database in SQLite, and cnect and hizuke belong to denpyou1,
// so DMem and tukibetu get none.
TEST(Schema, SharedIndexNamesLeaveMemorizedVouchersAndMonthlyTableWithoutIndexes) {
    test::TempProgramDir dir;
    Database db;
    dir.makeUnit(QStringLiteral("unit"), db);
    EXPECT_EQ(namedIndexes(db), (QStringList{"FlgCBcode ON kamoku", "JournalHistoryVoucher ON JournalHistory",
                                             "cnect ON denpyou1", "hizuke ON denpyou1"}));
}

// Running both creation scripts on databases that already have everything must leave sqlite_master
// unchanged and keep the data. The stored LflgS of 3 survives.
TEST(Schema, RunningBothScriptsAgainChangesNothing) {
    test::TempProgramDir dir;
    Database master, unit;
    dir.openMaster(master);
    dir.makeUnit(QStringLiteral("unit"), unit);
    unit.exec(QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, LflgS) VALUES (1, 1, 3)"));
    QString masterBefore = schemaText(master), unitBefore = schemaText(unit);
    createMasterTables(master);
    // An empty result means no problem was reported.
    EXPECT_TRUE(createOrUpgradeUnitTables(unit).isEmpty());
    EXPECT_EQ(schemaText(master), masterBefore);
    EXPECT_EQ(schemaText(unit), unitBefore);
    EXPECT_EQ(unit.scalar(QStringLiteral("SELECT LflgS FROM denpyou1")).toInt(), 3);
}

// A journal from before FlgX, FlgY and FlgZ gets them as its last columns. Rows already there hold
// null in them and keep their other values.
TEST(Schema, OldJournalGetsTheNotationColumnsWithNullInExistingRows) {
    test::TempProgramDir dir;
    QString folder = dir.file(QStringLiteral("old/"));
    QDir().mkpath(folder);
    Database unit;
    // A bare file holding only the old table, not a unit made by makeUnit.
    unit.open(folder + QStringLiteral("mdrE5Data.db"));
    unit.execScript(QStringLiteral(
        "CREATE TABLE denpyou1 (SNo INTEGER, Sub_No INTEGER, hizuke DATE, Lcode CHARACTER(5), Rcode CHARACTER(5), "
        "LHcode CHARACTER(3), RHcode CHARACTER(3), Lkingaku MONEY, Rkingaku MONEY, tekiyou1 CHARACTER(40), "
        "tekiyou2 CHARACTER(40), LflgS SMALLINT, RflgS SMALLINT, FlgT SMALLINT, FlgU SMALLINT, FlgV SMALLINT, "
        "FlgW SMALLINT, cnect INTEGER, PRIMARY KEY (SNo, Sub_No));"
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Lkingaku) VALUES (1, 1, '2024-04-01', '1110', 5000);"
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Rcode, Rkingaku) VALUES (1, 2, '2024-04-01', '4010', 5000);"));
    EXPECT_TRUE(createOrUpgradeUnitTables(unit).isEmpty());
    QStringList columns = unit.columnNames(QStringLiteral("denpyou1"));
    EXPECT_EQ(columns.mid(columns.size() - 3), (QStringList{"FlgX", "FlgY", "FlgZ"}));
    EXPECT_EQ(unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE FlgX IS NULL AND FlgY IS NULL "
                                         "AND FlgZ IS NULL"))
                  .toInt(),
              2);
    EXPECT_EQ(unit.scalar(QStringLiteral("SELECT Lkingaku FROM denpyou1 WHERE Sub_No = 1")).toInt(), 5000);
}

// The fix-up passes over the journal only while user_version is 0. It clears any LflgS or RflgS
// above 20 to null and sets the version to 1. Traced through the rows: 21/20 becomes -/20, 20/99
// becomes 20/-, and 0/null stays 0/-.
TEST(Schema, TaxCategoriesAboveTwentyAreClearedOnceWhenAnOlderUnitIsFirstOpened) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("unit"), unit);
    auto categories = [&] {
        Statement rows = unit.prepare(QStringLiteral("SELECT LflgS, RflgS FROM denpyou1 ORDER BY Sub_No"));
        QStringList seen;
        while (rows.step())
            seen << (rows.isNull(0) ? QStringLiteral("-") : rows.text(0)) + QLatin1Char('/') +
                        (rows.isNull(1) ? QStringLiteral("-") : rows.text(1));
        return seen;
    };
    // A database of an older release: nothing recorded yet.
    unit.execScript(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, LflgS, RflgS) VALUES (1, 1, 21, 20);"
                       "INSERT INTO denpyou1 (SNo, Sub_No, LflgS, RflgS) VALUES (1, 2, 20, 99);"
                       "INSERT INTO denpyou1 (SNo, Sub_No, LflgS, RflgS) VALUES (1, 3, 0, NULL);"
                       "PRAGMA user_version = 0;"));
    createOrUpgradeUnitTables(unit);
    EXPECT_EQ(categories(), (QStringList{"-/20", "20/-", "0/-"}));
    EXPECT_EQ(unit.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);

    // Recorded: a later opening does not pass the journal again.
    unit.exec(QStringLiteral("UPDATE denpyou1 SET LflgS = 30 WHERE Sub_No = 3"));
    // With the version at 1, the second opening leaves the 30 set above in place.
    createOrUpgradeUnitTables(unit);
    EXPECT_EQ(categories(), (QStringList{"-/20", "20/-", "30/-"}));
}

// The script runs statement by statement, so the first creation succeeds. The error carries the
// database file, the failing statement alone and SQLite's message naming the missing table.
TEST(Schema, ErrorsNameTheFileAndTheStatement) {
    test::TempProgramDir dir;
    Database db;
    dir.openMaster(db);
    try {
        db.execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS ok (a);\nSELECT nonsense FROM missing_table;"));
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.file().endsWith(QStringLiteral("HM.db")));
        EXPECT_EQ(error.statement(), QStringLiteral("SELECT nonsense FROM missing_table;"));
        EXPECT_TRUE(error.message().contains(QStringLiteral("missing_table")));
    }
}

// A Transaction rolls back when it goes out of scope uncommitted. The nested one undoes only its
// own insert of 2, leaving the outer insert of 1 to be committed, and the abandoned one undoes 3.
TEST(Schema, TransactionRollsBackUnlessCommitted) {
    test::TempProgramDir dir;
    Database db;
    dir.openMaster(db);
    {
        Transaction outer(db);
        db.exec(QStringLiteral("INSERT INTO BUMON (code) VALUES (1)"));
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO BUMON (code) VALUES (2)"));
        }  // inner rolled back
        outer.commit();
    }
    {
        Transaction abandoned(db);
        db.exec(QStringLiteral("INSERT INTO BUMON (code) VALUES (3)"));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(code) FROM BUMON")).toString(), QStringLiteral("1"));
}

// In one transaction, a statement that changes more pages than SQLite keeps of its statement
// journal in memory, then another one: both are stored. (SQLite 3.40 fails the second with
// "database or disk is full" when that journal may hold more than its default 64 KiB in
// memory.)
TEST(Schema, AStatementAfterOneWithALargeStatementJournalIsStored) {
    test::TempProgramDir dir;
    Database db;
    dir.openMaster(db);
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER, s INTEGER, b TEXT, c TEXT, h TEXT, PRIMARY KEY (a, s))"));
    db.exec(QStringLiteral("CREATE INDEX tb ON t (b)"));
    // Fills 60000 rows outside the transaction. x / 3 and x % 3 make the key (a, s), b starts out
    // unique, and h is null everywhere.
    db.exec(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 60000) "
                       "INSERT INTO t SELECT x / 3, x % 3, printf('%08d', x), 'q', NULL FROM n"));
    Transaction transaction(db);
    // Rewrites every row, and the index on b with it, inside the transaction, so this one
    // statement changes many pages.
    db.exec(QStringLiteral("UPDATE t SET b = (a * 31 + s * 17) % 300, c = printf('%.40c', 'w') || a"));
    // b has TEXT affinity, so the computed number was stored as text and matches '5'. This second
    // statement is the one that must still be stored.
    db.exec(QStringLiteral("UPDATE t SET h = printf('%03d', 1 + (a + s) % 7) WHERE b = '5'"));
    transaction.commit();
    // The count checks that the second update was kept after the commit.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE h IS NOT NULL")).toInt(), 200);
}

// 4096 bytes of 'x' are not an SQLite database: opening throws DbError and leaves the connection
// closed rather than half open.
TEST(Schema, AForeignFileIsRefusedWithAClearError) {
    test::TempProgramDir dir;
    QFile junk(dir.file(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Database db;
    EXPECT_THROW(db.open(junk.fileName()), DbError);
    EXPECT_FALSE(db.isOpen());
}

namespace {

// Which of the statements of a script a connection runs, by a fragment of each.
class RunStatements {
public:
    // Installs a statement trace on the connection. The Database must outlive this object, which
    // holds only a reference to it.
    RunStatements(const Database& db, QStringList fragments) : db_(db), fragments_(std::move(fragments)) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &RunStatements::traced, this);
    }
    // Removes the trace so SQLite does not call back into a destroyed object.
    ~RunStatements() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    // Returns the indexes gathered so far and empties the list, so each check sees only the
    // statements run since the last take.
    std::vector<int> take() { return std::exchange(run_, {}); }

private:
    // Called as each statement starts. sqlite3_sql gives the statement's text as prepared, and
    // every fragment it contains adds its index, so one statement can add several.
    static int traced(unsigned, void* context, void* statement, void*) {
        auto* self = static_cast<RunStatements*>(context);
        const QString text = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        for (int i = 0; i < self->fragments_.size(); ++i)
            if (text.contains(self->fragments_[i])) self->run_.push_back(i);
        return 0;
    }
    const Database& db_;
    QStringList fragments_;
    std::vector<int> run_;
};

}  // namespace

// ensureSchema skips a CREATE ... IF NOT EXISTS whose object already exists, matching names
// regardless of case, quotes or brackets, and always runs any other statement. A semicolon inside
// a comment or a string does not end a statement. A temporary table exists only on its own
// connection, so a new connection makes it again.
TEST(Schema, AnOpeningCompilesOnlyTheCreationsOfObjectsNotThereYet) {
    test::TempProgramDir dir;
    // Quoted and bracketed names in any case, a semicolon inside a string and comments, a
    // temporary table, and a statement that is no creation.
    static const char script[] = R"SQL(
CREATE TABLE IF NOT EXISTS "Mixed Case" (a /* ; */); -- a comment; with a semicolon
create index if not exists [Mixed Index] on "mixed case" (a);
CREATE TEMP TABLE IF NOT EXISTS scratch (b);
INSERT INTO "Mixed Case" (a) VALUES ('x;y');
)SQL";
    // Index 0 is the table, 1 the index, 2 the temporary table and 3 the insert.
    const QStringList fragments{"TABLE IF NOT EXISTS \"Mixed Case\"", "[Mixed Index]", "scratch", "INSERT"};
    Database db;
    db.open(dir.file(QStringLiteral("s.db")));
    RunStatements run(db, fragments);
    db.ensureSchema(script);
    EXPECT_EQ(run.take(), (std::vector<int>{0, 1, 2, 3}));

    // All there: only the insertion runs again.
    db.ensureSchema(script);
    // The second insert adds another row. "x;y" arrives whole, so the semicolon inside the string
    // did not split the statement, and the upper-case name finds the same table.
    EXPECT_EQ(run.take(), std::vector<int>{3});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(a, '|') FROM \"MIXED CASE\"")).toString(), "x;y|x;y");

    // A dropped index is made again; so is the temporary table on a new connection.
    db.exec(QStringLiteral("DROP INDEX \"Mixed Index\""));
    db.ensureSchema(script);
    // Besides the insert, only the dropped index is made again.
    EXPECT_EQ(run.take(), (std::vector<int>{1, 3}));
    Database other;
    other.open(dir.file(QStringLiteral("s.db")));
    RunStatements otherRun(other, fragments);
    other.ensureSchema(script);
    // The other connection sees the table and the index in the file but has no temporary table
    // yet.
    EXPECT_EQ(otherRun.take(), (std::vector<int>{2, 3}));
}

// A fresh file is opened with a 16 MiB mapping. Once the file has grown past that, the next
// opening sets mmap_size to 0, and the data is still read in full.
TEST(Schema, ASmallDatabaseIsReadThroughAMappingALargeOneIsNot) {
    test::TempProgramDir dir;
    const QString path = dir.file(QStringLiteral("big.db"));
    Database db;
    db.open(path);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong(), 16 * 1024 * 1024);
    db.exec(QStringLiteral("CREATE TABLE big (b)"));
    db.exec(QStringLiteral("INSERT INTO big VALUES (zeroblob(17 * 1024 * 1024))"));
    db.close();
    db.open(path);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT length(b) FROM big")).toLongLong(), 17 * 1024 * 1024);
}
