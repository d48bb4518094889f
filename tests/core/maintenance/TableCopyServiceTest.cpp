// Table copy from another database file: replacing and creating tables, names checked against
// the other file's catalogue, and failures that leave the unit's table as it was.

#include "maintenance/TableCopyService.h"

#include "core/maintenance/MaintenanceFixture.h"

using namespace mdr;

namespace {

class TableCopy : public test::MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        workspace.unit.exec(
            QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA, \"残高\") VALUES ('1110', '現金', 0, 500), "
                           "('5110', '仕入高', 0, 1000)"));
        otherFile = dir.makeUnit(QStringLiteral("other"), other) + QStringLiteral("mdrE5Data.db");
        other.exec(
            QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA, \"残高\") VALUES ('1110', '現金', 0, 7), "
                           "('1120', '小口現金', 0, 8), ('6100', '水道光熱費', 0, 9)"));
    }

    // The connection's temporary database (the journal history's scratch) is not counted.
    int attachedDatabases() const {
        return workspace.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name <> 'temp'"))
            .toInt();
    }

    Database other;
    QString otherFile;
    TableCopyService copy{workspace};
};

TEST_F(TableCopy, ReplacesTheWholeChartIncludingBalances) {
    EXPECT_TRUE(copy.tablesOf(otherFile).contains(QStringLiteral("kamoku")));
    const Outcome outcome = copy.copyTable(otherFile, QStringLiteral("kamoku"));
    EXPECT_EQ(outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(outcome.message, QStringLiteral("テーブル \"kamoku\" のコピーが完了しました。"));
    EXPECT_EQ(rows(workspace.unit, QStringLiteral("kamoku")), rows(other, QStringLiteral("kamoku")));
    EXPECT_EQ(attachedDatabases(), 1);
}

TEST_F(TableCopy, CreatesATableTheUnitLacksEvenUnderAHostileName) {
    // Neither the table name nor the file name can reach the SQL as text.
    const QString hostile = QStringLiteral("x\"; DROP TABLE kamoku; --");
    const QString oddFile = dir.file(QStringLiteral("it's \"odd\".db"));
    Database odd;
    odd.open(oddFile);
    odd.exec(QStringLiteral("CREATE TABLE extra (a INTEGER, b TEXT)"));
    odd.exec(QStringLiteral("INSERT INTO extra VALUES (1, 'one'), (2, 'two')"));
    odd.exec(QStringLiteral("CREATE TABLE %1 (v)").arg(quoteIdentifier(hostile)));
    odd.exec(QStringLiteral("INSERT INTO %1 VALUES ('safe')").arg(quoteIdentifier(hostile)));
    odd.close();

    EXPECT_EQ(copy.tablesOf(oddFile), (QStringList{QStringLiteral("extra"), hostile}));
    for (const QString& table : {QStringLiteral("extra"), hostile})
        EXPECT_TRUE(copy.copyTable(oddFile, table).ok()) << table.toStdString();
    EXPECT_EQ(rows(workspace.unit, QStringLiteral("extra")), (QStringList{"1|one", "2|two"}));
    EXPECT_EQ(rows(workspace.unit, hostile), QStringList{QStringLiteral("safe")});
    EXPECT_TRUE(workspace.unit.tableExists(QStringLiteral("kamoku")));
}

TEST_F(TableCopy, AFailedCopyLeavesTheTableAsItWas) {
    const QStringList chart = rows(workspace.unit, QStringLiteral("kamoku"));
    const QString narrowFile = dir.file(QStringLiteral("narrow.db"));
    {
        Database narrow;
        narrow.open(narrowFile);
        // Same name, other columns: the insert fails after the delete has run.
        narrow.exec(QStringLiteral("CREATE TABLE kamoku (code, name)"));
        narrow.exec(QStringLiteral("INSERT INTO kamoku VALUES ('9999', 'x')"));
        narrow.exec(QStringLiteral("CREATE TABLE onlyThere (v)"));
    }
    writeFile(QStringLiteral("notadb.db"), QByteArray(2048, 'z'));

    struct Case {
        const char* name;
        QString file;
        QString table;
        Outcome::Kind kind;
        QString message;
    } cases[] = {
        {"table missing in the other file", otherFile, QStringLiteral("nosuch"), Outcome::Kind::Error,
         QStringLiteral("コピー元のデータベースにテーブル \"nosuch\" がありません。")},
        {"columns do not match", narrowFile, QStringLiteral("kamoku"), Outcome::Kind::Error,
         QStringLiteral("テーブル \"kamoku\" をコピーできませんでした。テーブルは元のままです。")},
        {"not a database", dir.file(QStringLiteral("notadb.db")), QStringLiteral("kamoku"), Outcome::Kind::Error,
         QString::fromUtf8(kTableCopySourceUnreadable)},
        {"missing file", dir.file(QStringLiteral("gone.db")), QStringLiteral("kamoku"), Outcome::Kind::Error,
         QString::fromUtf8(kTableCopySourceUnreadable)},
        {"no table chosen", otherFile, QString(), Outcome::Kind::Warning,
         QStringLiteral("コピーするテーブルを選択してください。")},
    };
    for (const Case& c : cases) {
        const Outcome outcome = copy.copyTable(c.file, c.table);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.message.section(QLatin1Char('\n'), 0, 0), c.message) << c.name;
        EXPECT_EQ(rows(workspace.unit, QStringLiteral("kamoku")), chart) << c.name;
        EXPECT_EQ(attachedDatabases(), 1) << c.name;
        EXPECT_FALSE(workspace.unit.inTransaction()) << c.name;
    }
    EXPECT_FALSE(workspace.unit.tableExists(QStringLiteral("nosuch")));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("gone.db"))));
}

}  // namespace
