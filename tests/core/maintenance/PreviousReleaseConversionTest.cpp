// Loading a previous-release unit folder: tables replaced column by column, deleted rows left
// out, dates and amounts stored as the unit keeps them, and every table that cannot be loaded
// listed with its reason while its old rows stay.

#include "maintenance/PreviousReleaseConversion.h"

#include "core/maintenance/MaintenanceFixture.h"
#include "maintenance/OldTableWriter.h"

#include <QDate>

using namespace mdr;
using namespace mdr::oldtable;

namespace {

// Sets up a unit through MaintenanceFixture, adds one row each to its kamoku, TEKIYOU and
// hojokamoku tables, then writes a folder of old tables for PreviousReleaseConversion to load. The
// folder holds kamoku with a deleted row and a NULL flag, a one-line journal, a descriptions table
// with a repeated key, a hojokamoku copy with a bad version byte, and a table the unit lacks.
// query turns unit rows into pipe-joined text, and expectConvertedUnit shows loaded tables
// replaced while failed ones keep the rows added here.
class Conversion : public test::MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        // The rows inserted here are the ones whose fate is checked. The 9999 account must vanish
        // because kamoku loads, while the TEKIYOU and hojokamoku rows must stay because those
        // loads fail.
        workspace.unit.exec(
            QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA) VALUES ('9999', '古い科目', 1);"));
        workspace.unit.exec(
            QStringLiteral("INSERT INTO TEKIYOU (code1, code2, RenNo, \"摘要名\") VALUES "
                           "('1110', '5110', 1, '残る摘要')"));
        workspace.unit.exec(QStringLiteral(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1110', '001', '残る補助')"));
        ASSERT_TRUE(QDir().mkpath(folder()));

        OldTableContents kamoku;
        kamoku.fields = {{QStringLiteral("code"), kString, 0, 4},
                         {QStringLiteral("科目名"), kString, 0, 40},
                         {QStringLiteral("FlgA"), kSmallInt}};
        // The third row's NULL FlgA has to arrive as NULL, not 0, and the deleted second row must
        // not arrive at all.
        kamoku.rows = {{{QStringLiteral("1110"), QStringLiteral("現金"), 0}},
                       {{QStringLiteral("1120"), QStringLiteral("消えた科目"), 0}, true},
                       {{QStringLiteral("5110"), QStringLiteral("仕入高"), QVariant()}}};
        writeOldTable(file(QStringLiteral("kamoku.dat")), kamoku);

        OldTableContents journal;
        journal.fields = {
            {QStringLiteral("SNo"), kInteger},         {QStringLiteral("Sub_No"), kSmallInt},
            {QStringLiteral("hizuke"), kDate},         {QStringLiteral("Lcode"), kString, 0, 4},
            {QStringLiteral("Rcode"), kString, 0, 4},  {QStringLiteral("LHcode"), kString, 0, 3},
            {QStringLiteral("RHcode"), kString, 0, 3}, {QStringLiteral("Lkingaku"), kFloat, kSubCurrency}};
        journal.rows = {{{7, 1, QDate(2024, 4, 1), QStringLiteral("5110"), QStringLiteral("1110"), QVariant(),
                          QVariant(), 1500.25}}};
        writeOldTable(file(QStringLiteral("denpyou1.dat")), journal);

        // The same key twice: the unit's table refuses the second row.
        OldTableContents descriptions;
        descriptions.fields = {{QStringLiteral("code1"), kString, 0, 4},
                               {QStringLiteral("code2"), kString, 0, 4},
                               {QStringLiteral("RenNo"), kSmallInt},
                               {QStringLiteral("摘要名"), kString, 0, 60}};
        descriptions.rows = {{{QStringLiteral("1"), QStringLiteral("2"), 1, QStringLiteral("a")}},
                             {{QStringLiteral("1"), QStringLiteral("2"), 1, QStringLiteral("b")}}};
        writeOldTable(file(QStringLiteral("TEKIYOU.dat")), descriptions);

        // A damaged file and a table the unit does not have.
        writeOldTable(file(QStringLiteral("hojokamoku.dat")), kamoku);
        // Byte 8 is the format version, 6 in a good file. Writing 5 makes the read fail with the
        // version reason checked in the results.
        QFile damaged(file(QStringLiteral("hojokamoku.dat")));
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.seek(8);
        damaged.write("\x05", 1);
        damaged.close();
        writeOldTable(file(QStringLiteral("Sonota.dat")), kamoku);
    }

    QString folder() const { return dir.file(QStringLiteral("old/2024")); }
    QString file(const QString& name) const { return folder() + QLatin1Char('/') + name; }

    QStringList query(const QString& sql) const {
        Statement statement = workspace.unit.prepare(sql);
        QStringList lines;
        while (statement.step()) {
            QStringList fields;
            for (int i = 0; i < statement.columnCount(); ++i)
                fields << (statement.isNull(i) ? QStringLiteral("NULL") : statement.text(i));
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

    // Columns missing from an old table, such as FlgB or Rkingaku, come out NULL. typeof shows the
    // date stored as ISO text and the currency amount as a real.
    void expectConvertedUnit() const {
        EXPECT_EQ(query(QStringLiteral("SELECT code, \"科目名\", FlgA, FlgB FROM kamoku ORDER BY rowid")),
                  (QStringList{"1110|現金|0|NULL", "5110|仕入高|NULL|NULL"}));
        EXPECT_EQ(query(QStringLiteral("SELECT SNo, Sub_No, hizuke, typeof(hizuke), Lcode, LHcode, Lkingaku, "
                                       "typeof(Lkingaku), Rkingaku FROM denpyou1")),
                  QStringList{QStringLiteral("7|1|2024-04-01|text|5110|NULL|1500.25|real|NULL")});
        EXPECT_EQ(query(QStringLiteral("SELECT \"摘要名\" FROM TEKIYOU")), QStringList{QStringLiteral("残る摘要")});
        EXPECT_EQ(query(QStringLiteral("SELECT \"補助科目名\" FROM hojokamoku")),
                  QStringList{QStringLiteral("残る補助")});
    }

    PreviousReleaseConversion conversion{workspace};
};

TEST_F(Conversion, LoadsTablesAndListsWhatFailedWhileTheirRowsStay) {
    QStringList found;
    const ConversionResult result = conversion.run(folder(), [&found](const QStringList& files) { found = files; });
    // The file list is handed to the callback before loading, sorted without regard to case (d, h,
    // k, S, T). The result lines keep that order.
    EXPECT_EQ(found, (QStringList{"denpyou1.dat", "hojokamoku.dat", "kamoku.dat", "Sonota.dat", "TEKIYOU.dat"}));
    QStringList lines;
    for (const ConvertedTable& table : result.tables) lines << table.line();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("denpyou1.dat：1 件"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("hojokamoku.dat：変換できませんでした（形式の版が違います")));
    EXPECT_EQ(lines[2], QStringLiteral("kamoku.dat：2 件"));
    EXPECT_EQ(lines[3], QStringLiteral("Sonota.dat：読み込みませんでした（変換先にテーブル Sonota がありません）"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("TEKIYOU.dat：変換できませんでした（"))) << lines[4].toStdString();

    EXPECT_TRUE(result.anyFailed());
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Warning);
    // Only the lines of tables that failed follow the heading. The table skipped for lack of a
    // unit table does not count as a failure.
    EXPECT_EQ(result.outcome.message.split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("データ変換が終わりましたが、変換できなかったテーブルがあります。"), lines[1],
                           lines[4]}));
    expectConvertedUnit();
    // The temporary folder must be gone after the run, while the source files stay.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("temp"))));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("kamoku.dat"))));  // the source stays

    // A second run gives the same unit.
    conversion.run(folder());
    expectConvertedUnit();
}

TEST_F(Conversion, DoneOnlyWhenNothingFailed) {
    QFile::remove(file(QStringLiteral("hojokamoku.dat")));
    QFile::remove(file(QStringLiteral("TEKIYOU.dat")));
    // A trailing slash on the folder is accepted. The skipped table is still listed among the
    // three results, yet the outcome stays Information.
    const ConversionResult result = conversion.run(folder() + QLatin1Char('/'));
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(result.outcome.message, QStringLiteral("データ変換が終わりました。"));
    EXPECT_EQ(result.tables.size(), 3);
}

TEST_F(Conversion, RefusesAnEmptyOrWrongFolder) {
    const QString empty = dir.file(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const struct {
        QString folder;
        const char* message;
    } cases[] = {{QString(), "ミドリ４のデータフォルダ(例 2025)を指定してください。"},
                 {empty, "データフォルダの指定が間違っています。"},
                 {dir.file(QStringLiteral("missing")), "データフォルダの指定が間違っています。"}};
    for (const auto& c : cases) {
        const ConversionResult result = conversion.run(c.folder);
        EXPECT_EQ(result.outcome.message, QString::fromUtf8(c.message));
        EXPECT_FALSE(result.outcome.ok());
    }
    // A refused folder loads nothing, so kamoku keeps only the row added in SetUp.
    EXPECT_EQ(rows(workspace.unit, QStringLiteral("kamoku")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("temp"))));
}

}  // namespace
