/*
 * Checks that loadCsvIntoTable reads a Shift-JIS CSV file into a table of a fresh unit database,
 * and how it counts, matches and undoes rows. Each test writes its input through csv(), which
 * always writes the same in.csv in the unit folder. It then calls the loader and compares the
 * whole table through rows(). The fixture's keyed table mixes five column types, so cutting to
 * CHARACTER(n) and integer storage show in the output. The mode argument picks replacing, or
 * updating by the leading fields and appending, and every failure must leave the table as it was.
 */
#include "accounts/CsvTableLoader.h"

#include "common/Cp932.h"
#include "store/Database.h"
#include "support/TempProgramDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace mdr {
namespace {

// Field names in the column order of keyed. As the mode cases show, the keyed modes match on the
// leading ones.
const QStringList kKeyedFields = {"a", "b", "c", "name", "n"};

class CsvLoad : public ::testing::Test {
protected:
    // Runs before every test, so each test starts with its own unit folder and an empty keyed
    // table.
    void SetUp() override {
        folder_ = program_.makeUnit(QStringLiteral("unit"), db_);
        db_.exec(
            QStringLiteral("CREATE TABLE keyed (a CHARACTER(4), b VARCHAR(20), c TEXT, "
                           "name CHARACTER(6), n INTEGER)"));
    }

    // Writes the text as a Shift-JIS file and returns its path.
    QString csv(const QString& text) {
        QString path = folder_ + QStringLiteral("in.csv");
        QFile file(path);
        // Every call writes the same path, and Truncate keeps a shorter text from leaving the tail
        // of an earlier file behind.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cp932::encode(text));
        return path;
    }

    // The rows of a table in insertion order, NULL shown as "NULL".
    QStringList rows(const QString& sql = QStringLiteral("SELECT * FROM keyed ORDER BY rowid")) {
        // Each row becomes its values joined by '|', so a test can compare a whole table with one
        // list of strings.
        Statement select = db_.prepare(sql);
        QStringList lines;
        while (select.step()) {
            QStringList values;
            for (int column = 0; column < select.columnCount(); ++column)
                values << (select.isNull(column) ? QStringLiteral("NULL") : select.text(column));
            lines << values.join(QLatin1Char('|'));
        }
        return lines;
    }

    test::TempProgramDir program_;
    Database db_;
    QString folder_;
};

TEST_F(CsvLoad, ReadsQuotesLineEndsAndMissingValues) {
    const QString file =
        csv(QStringLiteral("\"a\",\"b\",\"c\",\"name\",\"n\"\r\n"
                           "\"1\",\"x,y\",,\"科目\",5\r\n"
                           "2\r\n"
                           "\"3\",\"say \"\"hi\"\"\",\"two\r\nlines\",,7,extra\r\n"
                           "4,,,\"長い名前の科目です\",\r\n"
                           "\"5\",\"no line end\""));

    // Mode 0 replaces the table's rows with the file's data lines.
    CsvLoadResult result = loadCsvIntoTable(db_, file, QStringLiteral("keyed"), kKeyedFields, 0);

    EXPECT_TRUE(result.fileFound);
    // Five data lines give five rows. This includes the line holding a single value and the last
    // line, which has no line end.
    EXPECT_EQ(result.appended, 5);
    // The header is not a row; a doubled quote is a quote; a line break inside quotes stays; a
    // value beyond the fields is dropped; the name is cut to CHARACTER(6); the last line counts
    // without a line end.
    EXPECT_EQ(rows(), (QStringList{
                          QStringLiteral("1|x,y|NULL|科目|5"),
                          QStringLiteral("2|NULL|NULL|NULL|NULL"),
                          QStringLiteral("3|say \"hi\"|two\r\nlines|NULL|7"),
                          QStringLiteral("4|NULL|NULL|長い名前の科|NULL"),
                          QStringLiteral("5|no line end|NULL|NULL|NULL"),
                      }));
    // The column's INTEGER affinity stores the text 5 as a number, not as text.
    EXPECT_EQ(db_.scalar(QStringLiteral("SELECT typeof(n) FROM keyed WHERE a = '1'")),
              QVariant(QStringLiteral("integer")));
}

TEST_F(CsvLoad, EveryLineEndAndBlankLinesLoadTheSameRows) {
    // Each text has a header and two data lines. Blank lines, including those before the header,
    // count as neither.
    const QStringList expected{"1|x|NULL|NULL|NULL", "2|y|NULL|NULL|NULL"};
    const QString texts[] = {
        QStringLiteral("a,b\n1,x\n2,y"),
        QStringLiteral("a,b\r1,x\r2,y\r"),
        QStringLiteral("\r\n\r\na,b\r\n\r\n1,x\r\n2,y\r\n\r\n"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Mode 0 empties the table on each load, so rows() shows only this text's rows and none
        // from earlier passes of the loop.
        CsvLoadResult result = loadCsvIntoTable(db_, csv(text), QStringLiteral("keyed"), kKeyedFields, 0);
        EXPECT_EQ(result.appended, 2);
        EXPECT_EQ(rows(), expected);
    }
}

TEST_F(CsvLoad, ModesReplaceOrUpdateByKeyOrAppend) {
    // Expected counts and table contents for one mode, with every mode loading the same file.
    struct Case {
        int mode;
        int updated;
        int appended;
        QStringList rows;
    };
    // Against one row 1|2|3|old|7, lines keyed 1,2,3 / 1,9,9 / 1,2,8.
    const std::vector<Case> cases = {
        {0, 0, 3, {"1|2|3|new|NULL", "1|9|9|other|4", "1|2|8|third|NULL"}},
        {1, 3, 0, {"1|2|8|third|4"}},
        {2, 2, 1, {"1|2|8|third|7", "1|9|9|other|4"}},
        {3, 1, 2, {"1|2|3|new|7", "1|9|9|other|4", "1|2|8|third|NULL"}},
    };
    const QString file =
        csv(QStringLiteral("a,b,c,name,n\r\n"
                           "1,2,3,new,\r\n"
                           "1,9,9,other,4\r\n"
                           "1,2,8,third\r\n"));
    // In mode 1, lines match on a alone, so all three lines update the one stored row. In mode 2,
    // lines match on a and b, so 1,9 is appended while 1,2,3 and 1,2,8 update. In mode 3, lines
    // match on a, b and c, so only 1,2,3 updates. An updated row keeps its stored n where the line
    // leaves n empty or missing, as the 7 in modes 2 and 3 shows.
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Resetting to the one row 1|2|3|old|7 makes every mode start from the same table.
        db_.exec(QStringLiteral("DELETE FROM keyed"));
        db_.exec(QStringLiteral("INSERT INTO keyed VALUES ('1', '2', '3', 'old', 7)"));

        CsvLoadResult result = loadCsvIntoTable(db_, file, QStringLiteral("keyed"), kKeyedFields, c.mode);

        EXPECT_EQ(result.updated, c.updated);
        EXPECT_EQ(result.appended, c.appended);
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(CsvLoad, FailuresLeaveTheTableAsItWas) {
    db_.exec(QStringLiteral("INSERT INTO keyed VALUES ('1', '2', '3', 'old', 7)"));
    // Captured once and compared after all the failing calls below.
    const QStringList before = rows();
    const QString file = csv(QStringLiteral("h\r\n9,9,9,new,1\r\n"));

    // A missing file is reported through fileFound rather than by an exception.
    EXPECT_FALSE(
        loadCsvIntoTable(db_, folder_ + QStringLiteral("missing.csv"), QStringLiteral("keyed"), kKeyedFields, 0)
            .fileFound);
    EXPECT_THROW(loadCsvIntoTable(db_, file, QStringLiteral("nosuch"), {}, 0), DbError);
    // A field name carrying a quote and further SQL must fail as a DbError, and the table must
    // still hold its row.
    EXPECT_THROW(loadCsvIntoTable(db_, file, QStringLiteral("keyed"), {"a", "name\" ); DELETE FROM keyed; --"}, 0),
                 DbError);
    // Mode 4 is refused with std::invalid_argument rather than a DbError.
    EXPECT_THROW(loadCsvIntoTable(db_, file, QStringLiteral("keyed"), kKeyedFields, 4), std::invalid_argument);
    // Replacing by a file without data lines would empty the table.
    for (const QString& empty : {QString(), QStringLiteral("a,b\r\n"), QStringLiteral("\r\n\r\n")})
        EXPECT_THROW(loadCsvIntoTable(db_, csv(empty), QStringLiteral("keyed"), kKeyedFields, 0), DbError);
    EXPECT_EQ(rows(), before);

    // The second line breaks the key of kamoku after the table was emptied and a row appended.
    db_.exec(QStringLiteral("INSERT INTO kamoku (code, 科目名) VALUES ('1000', 'kept')"));
    // The header line h is skipped whatever it holds. Both data lines carry code 2000.
    const QString duplicate = csv(QStringLiteral("h\r\n\"2000\",\"x\"\r\n\"2000\",\"y\"\r\n"));
    EXPECT_THROW(loadCsvIntoTable(db_, duplicate, QStringLiteral("kamoku"), {"code", "科目名"}, 0), DbError);
    // Only the row from before the load remains, so the emptying and the first append were undone
    // along with the failing line.
    EXPECT_EQ(rows(QStringLiteral("SELECT code, 科目名 FROM kamoku")), QStringList{"1000|kept"});
}

TEST_F(CsvLoad, IntegerPrimaryKeyInFirstFieldIsNumberedBySqlite) {
    db_.exec(QStringLiteral("CREATE TABLE serial (id INTEGER PRIMARY KEY, name TEXT)"));
    // Both data lines give id 99.
    const QString file = csv(QStringLiteral("id,name\r\n99,a\r\n99,b\r\n"));

    // Even with an empty field list, the rows fill both id and name.
    loadCsvIntoTable(db_, file, QStringLiteral("serial"), {}, 0);

    // The file's 99 is not kept in the INTEGER PRIMARY KEY first field; SQLite numbers the rows 1
    // and 2 instead.
    EXPECT_EQ(rows(QStringLiteral("SELECT id, name FROM serial ORDER BY id")), (QStringList{"1|a", "2|b"}));
}

}  // namespace
}  // namespace mdr
