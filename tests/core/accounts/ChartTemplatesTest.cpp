#include "accounts/ChartTemplates.h"

#include "common/Cp932.h"
#include "store/Database.h"
#include "support/TempProgramDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace mdr {
namespace {

// kamoku in insertion order, one "code|科目名|FlgA|FlgB|FlgC|FlgE" line per row (NULL empty).
QStringList kamokuRows(const Database& db) {
    Statement rows =
        db.prepare(QStringLiteral("SELECT code, 科目名, FlgA, FlgB, FlgC, FlgE FROM kamoku ORDER BY rowid"));
    QStringList lines;
    while (rows.step()) {
        QStringList values;
        for (int column = 0; column < 6; ++column) values << rows.text(column);
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

QByteArray sha1(const QStringList& rows) {
    QByteArray text;
    for (const QString& row : rows) text += row.toUtf8() + '\n';
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A row as it must be stored: the code, the number of full-width blanks that open the name,
// and the rest of the line after those blanks.
struct ExpectedRow {
    const char* code;
    int indent;
    const char* rest;

    QString line() const {
        return QString::fromUtf8(code) + QLatin1Char('|') + QString(indent, QChar(0x3000)) + QString::fromUtf8(rest);
    }
};

struct ExpectedTemplate {
    int index;
    int rows;
    const char* sha1;
    std::vector<ExpectedRow> samples;
};

// Transcribed separately from the data in the program: the counts, a digest of every row, and
// rows whose blanks or flags are easy to get wrong.
const std::vector<ExpectedTemplate> kExpected = {
    {0,
     104,
     "236b473e6a7e5419ffc4ac6f0255d2b349522d02",
     {{"1000", 0, "資　　　　産|3|1|0|"},
      {"1100", 2, "現　金・預　金|1|1|0|"},
      {"1132", 3, "当座預金３|0|1|0|1"},
      {"1170", 2, "定　期　預　金|0|1|0|"},
      {"1350", 2, "建 物 附属設備|0|1|0|"},
      {"1400", 2, "|0|1|0|"},
      {"1410", 2, "仮払消費税|0|1|0|40"},
      {"1490", 1, "資　産　合　計|4|1|0|"},
      {"1500", 0, "||1|0|"},
      {"3500", 0, "繰  越  金|3|1|1|"},
      {"3520", 2, "青申控除前所得|0|1|1|10"},
      {"6510", 2, "貸倒引当金繰戻|0|2|1|"},
      {"6810", 2, "青申控除前所得|0|2|0|20"},
      {"6830", 0, "||3||"},
      {"9940", 3, "貸　方　合　計|5|2|1|"}}},
    {1,
     124,
     "32a0dcdcca145a3f55ea3b98082fa829ee857f04",
     {{"5040", 2, "当期製造原価|0|2|0|31"},
      {"6190", 2, "車　両　経　費|0|2|0|"},
      {"6510", 2, "貸倒引当金繰戻△|0|2|1|"},
      {"7000", 0, "||2|0|"},
      {"7120", 2, "原材料　仕入高|0|3|0|"},
      {"7150", 2, "原／労　務　費|0|3|0|"},
      {"7310", 1, "当 期 製 造 原 価|4|3|0|30"},
      {"9000", 0, "||3||"},
      {"9910", 3, "借　方　合　計|5|1|0|"}}},
    {2,
     138,
     "d1072a89241725f5ee84a04c23f354b08888115d",
     {{"1180", 3, "その他の預金|0|1|0|1"},
      {"1240", 2, "棚　卸　資  産|0|1|0|"},
      {"1320", 2, "建物附属 設 備|0|1|0|"},
      {"2060", 2, "預　　り　　金|1|1|1|"},
      {"2066", 3, "預り金・その他|0|1|1|1"},
      {"2070", 2, "賞 与 引 当 金|0|1|1|"},
      {"3010", 2, "資　  本    金|0|1|1|"},
      {"3520", 2, "前期繰越金|0|1|1|11"},
      {"3540", 2, "（うち当期未処分利益）||1|1|12"},
      {"6530", 2, "雑    収    入|0|2|1|"},
      {"6850", 0, "当期利益（損失）|3|2|0|"},
      {"6860", 2, "前期繰越利益|0|2|0|21"},
      {"6890", 0, "||3||"}}},
    {3,
     154,
     "2500a372e9a3c4e0d044bc725df4e488147834a1",
     {{"3000", 0, "資　本  金|3|1|1|"},
      {"3520", 2, "前期繰越利益|0|1|1|11"},
      {"4020", 2, "売上雑収入|0|2|1|"},
      {"5200", 1, "売　上　総　利　益|4|2|0|"},
      {"6860", 2, "前期繰越未処分利益|0|2|0|21"},
      {"6890", 0, "||2|0|"},
      {"7390", 2, "雑費|0|3|0|"},
      {"7400", 1, "当期製造原価|4|3|0|30"},
      {"7410", 0, "||3|0|"}}},
    {4,
     91,
     "5a1fff77c1c720fefc3bcdaf61da8b8629bcb539",
     {{"1000", 0, "資　　産|3|1|0|"},
      {"1120", 2, "その他の預  金|0|1|0|"},
      {"1500", 2, "事業主報 酬 額|0|1|0|"},
      {"2020", 2, "買    掛    金|0|1|1|"},
      {"3530", 2, "青申控除前所得(R)|0|1|1|10"},
      {"5031", 1, "差引金額１|4|2|0|"},
      {"6200", 0, "経　費  Ｂ|3|2|0|"},
      {"6230", 2, "素　　畜　  費|0|2|0|"},
      {"7020", 2, "農産物外期末棚卸高△|0|2|0|"},
      {"9510", 2, "青申控除前所得|0|2|0|20"},
      {"9530", 0, "||3||"}}},
    {5,
     83,
     "3b0ac11579da4b7f7137a5a08da1a8946053cba7",
     {{"1280", 2, "公共施設負担金|0|1|0|"},
      {"2070", 2, "保証金 ・ 敷金|0|1|1|"},
      {"4020", 2, "礼金・権利金　更新料|0|2|1|"},
      {"5050", 1, "収 入 金 額 計|4|2|0|"},
      {"6410", 1, "差　引　金　額（３）=(1)-(2)|4|2|0|"},
      {"6800", 0, "青申特別控除前の所得金額（５）|3|2|0|"},
      {"6830", 0, "||3||"}}},
};

// The rules every chart relies on, checked on the rows as stored.
void expectChartInvariants(const QStringList& rows) {
    QList<QStringList> cells;
    for (const QString& row : rows) cells << row.split(QLatin1Char('|'));

    QStringList codes;
    for (const QStringList& row : cells) codes << row[0];
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted) << "rows are not in code order";
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << "duplicate code";

    QStringList grandTotals;
    QMap<QString, int> roleCodes;
    QStringList heading;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QStringList& row = cells[i];
        const QString& kind = row[2];
        if (kind == QLatin1String("5")) grandTotals << row[0];
        if (!row[5].isEmpty() && row[5] != QLatin1String("1")) ++roleCodes[row[5]];
        if (kind == QLatin1String("3")) heading = row;
        if (kind == QLatin1String("0")) {
            ASSERT_FALSE(heading.isEmpty()) << "posting account before any heading: " << row[0].toStdString();
            EXPECT_EQ(row.mid(3, 2), heading.mid(3, 2))
                << "account " << row[0].toStdString() << " is not on the side of heading " << heading[0].toStdString();
        }
        if (row[5] == QLatin1String("1")) {
            ASSERT_GT(i, 0);
            const QStringList& above = cells[i - 1];
            EXPECT_TRUE(above[2] == QLatin1String("1") || above[5] == QLatin1String("1"))
                << "small item " << row[0].toStdString() << " does not follow a small heading";
        }
    }
    EXPECT_EQ(grandTotals, (QStringList{"9910", "9920", "9930", "9940"}));
    EXPECT_EQ(codes.mid(codes.size() - 4), grandTotals) << "the grand totals do not end the chart";
    for (const char* code : {"10", "20", "40", "41"})
        EXPECT_EQ(roleCodes.value(QString::fromLatin1(code)), 1) << "FlgE " << code;
    // The row before the grand totals is the blank row of the manufacturing statement.
    EXPECT_EQ(cells[cells.size() - 5].mid(1, 3), (QStringList{"", "", "3"}));
}

TEST(ChartTemplate, BuiltInTemplatesLoadRowForRow) {
    test::TempProgramDir program;
    for (const ExpectedTemplate& expected : kExpected) {
        SCOPED_TRACE("template " + std::to_string(expected.index));
        Database unit;
        program.makeUnit(QStringLiteral("unit%1").arg(expected.index), unit);

        EXPECT_EQ(loadChartTemplate(unit, program.path(), expected.index), expected.rows);

        const QStringList rows = kamokuRows(unit);
        EXPECT_EQ(rows.size(), expected.rows);
        EXPECT_EQ(sha1(rows), QByteArray(expected.sha1));
        for (const ExpectedRow& sample : expected.samples)
            EXPECT_TRUE(rows.contains(sample.line())) << sample.line().toStdString();
        expectChartInvariants(rows);
        EXPECT_EQ(unit.scalar(QStringLiteral("SELECT count(*) FROM kamoku WHERE FlgD IS NOT NULL OR FlgF IS NOT NULL")),
                  QVariant(0LL));
    }
}

TEST(ChartTemplate, TextsStartWithTheHeaderAndHaveOneLinePerRow) {
    for (const ExpectedTemplate& expected : kExpected) {
        const QStringList lines = builtInTemplateText(expected.index).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QString::fromUtf8(kTemplateHeader));
        EXPECT_EQ(lines.size(), expected.rows + 1) << "template " << expected.index;
        for (const QString& line : lines) EXPECT_EQ(splitTemplateLine(line).size(), 8) << line.toStdString();
    }
    EXPECT_TRUE(builtInTemplateText(kTemplateCount).isEmpty());
}

// The built-in texts saved as template files (Shift-JIS, CR LF) load to the same rows: the
// file path and the built-in path read the same layout.
TEST(ChartTemplate, BuiltInTextSavedAsTemplateFileLoadsTheSameRows) {
    for (const ExpectedTemplate& expected : kExpected) {
        SCOPED_TRACE("template " + std::to_string(expected.index));
        test::TempProgramDir program;
        QString text = builtInTemplateText(expected.index);
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QByteArray bytes = cp932::encode(text);
        ASSERT_EQ(cp932::decode(bytes), text) << "a name the code page cannot hold";
        writeFile(templateFolder(program.path()) + templateFileName(expected.index), bytes);

        Database unit;
        program.makeUnit(QStringLiteral("unit"), unit);
        EXPECT_EQ(loadChartTemplate(unit, program.path(), expected.index), expected.rows);
        EXPECT_EQ(sha1(kamokuRows(unit)), QByteArray(expected.sha1));
    }
}

TEST(ChartTemplate, TemplateFileReplacesBuiltInTemplateOfItsNumberOnly) {
    test::TempProgramDir program;
    QFile fixture(QStringLiteral(MDR_FIXTURES "/accounts/mdrM3.CSV"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    writeFile(program.path() + QStringLiteral("/kamokuM/mdrM3.CSV"), fixture.readAll());

    Database corporate;
    program.makeUnit(QStringLiteral("corporate"), corporate);
    corporate.exec(QStringLiteral("INSERT INTO kamoku (code, 科目名, FlgA) VALUES ('5555', 'old', 0)"));

    EXPECT_EQ(loadChartTemplate(corporate, program.path(), 2), 5);
    Statement rows = corporate.prepare(
        QStringLiteral("SELECT code, 科目名, FlgA, FlgB, FlgC, FlgE, FlgD, FlgF FROM kamoku ORDER BY code"));
    QStringList stored;
    while (rows.step()) {
        QStringList values;
        for (int column = 0; column < 8; ++column)
            values << (rows.isNull(column) ? QStringLiteral("NULL") : rows.text(column));
        stored << values.join(QLatin1Char('|'));
    }
    // The old row is gone, the quoted comma stays in the name, a short line leaves its flags
    // NULL, a ninth value is dropped and the last line counts without a line end.
    EXPECT_EQ(stored, (QStringList{
                          QStringLiteral("1000|資産の部|3|1|0|NULL|NULL|NULL"),
                          QStringLiteral("1110|　　現金, 小口|0|1|0|1|NULL|NULL"),
                          QStringLiteral("1200|　　売掛金|NULL|NULL|NULL|NULL|NULL|NULL"),
                          QStringLiteral("2000|負債の部|3|1|1|NULL|1|2"),
                          QStringLiteral("9910|　　　借方合計|5|1|0|NULL|NULL|NULL"),
                      }));

    Database personal;
    program.makeUnit(QStringLiteral("personal"), personal);
    EXPECT_EQ(loadChartTemplate(personal, program.path(), 0), 104);
}

TEST(ChartTemplate, FailedLoadLeavesKamokuAsItWas) {
    test::TempProgramDir program;
    Database unit;
    program.makeUnit(QStringLiteral("unit"), unit);
    // The last row of the template collides with this one, after every other row was appended.
    unit.exec(QStringLiteral("INSERT INTO kamoku (code, 科目名) VALUES ('9940', 'mine')"));

    EXPECT_THROW(loadChartTemplate(unit, program.path(), 0), DbError);
    EXPECT_EQ(kamokuRows(unit), QStringList{QStringLiteral("9940|mine||||")});
    EXPECT_THROW(loadChartTemplate(unit, program.path(), 6), std::out_of_range);
}

TEST(ChartTemplate, SplitTemplateLine) {
    struct Case {
        const char* line;
        QStringList values;
    };
    const std::vector<Case> cases = {
        {R"("1000","資　　　　産",3,1,0,,,)", {"1000", "資　　　　産", "3", "1", "0", "", "", ""}},
        {R"("3500","繰  越  金",3)", {"3500", "繰  越  金", "3"}},
        {"a b", {"a", "b"}},
        {"a　b", {"a　b"}},
        {"a  ,  b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"  a  ", {"a"}},
        {R"(x"y z"w,"")", {"xy zw", ""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitTemplateLine(QString::fromUtf8(c.line)), c.values) << c.line;
}

}  // namespace
}  // namespace mdr
