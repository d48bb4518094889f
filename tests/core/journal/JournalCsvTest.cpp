// The journal CSV: the exported file's shape, round trips, the import modes, skipped and
// unconvertible lines, the count message, the failure of an import, and the three encodings.

#include "common/AtomicFile.h"
#include "common/Cp932.h"
#include "core/journal/JournalFixture.h"
#include "journal/JournalCsv.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <QStringEncoder>

namespace mdr::test {
namespace {

// The 21 quoted column names, in file order. The test uses them both to check the exported first
// line and to build the header that writeCsv puts before its lines.
const QString kHeader = QStringLiteral(
    "\"SNo\",\"Sub_No\",\"hizuke\",\"Lcode\",\"Rcode\",\"LHcode\",\"RHcode\",\"Lkingaku\",\"Rkingaku\",\"tekiyou1\","
    "\"tekiyou2\",\"LflgS\",\"RflgS\",\"FlgT\",\"FlgU\",\"FlgV\",\"FlgW\",\"cnect\",\"FlgX\",\"FlgY\",\"FlgZ\"");

// Every column of every journal line in number order; NULL and '' both shown empty, as the
// file cannot tell them apart.
QStringList journalText(const Database& unit) {
    // SELECT * follows the table's column order, so a new column changes every expected string.
    // The lines are joined with '|' so that commas in descriptions stay visible.
    Statement rows = unit.prepare(QStringLiteral("SELECT * FROM denpyou1 ORDER BY SNo, Sub_No"));
    QStringList lines;
    while (rows.step()) {
        QStringList values;
        for (int c = 0; c < rows.columnCount(); ++c) values << rows.text(c);
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

// Each entry has the form "SNo/Sub_No Lkingaku", which is enough to tell which import mode kept or
// replaced each line.
QStringList amounts(const Database& unit) {
    Statement rows = unit.prepare(QStringLiteral("SELECT SNo, Sub_No, Lkingaku FROM denpyou1 ORDER BY SNo, Sub_No"));
    QStringList lines;
    while (rows.step()) lines << QStringLiteral("%1/%2 %3").arg(rows.text(0), rows.text(1), rows.text(2));
    return lines;
}

// The open result is not checked, so a missing file gives an empty array.
QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper. The calling test then goes on with
// the file unwritten.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A UTF-8 file with a byte-order mark: the header and the lines, CR LF.
void writeCsv(const QString& path, const QStringList& lines) {
    // Every line, the last included, ends with CR LF, the same shape the export writes.
    writeFile(path, QByteArray("\xEF\xBB\xBF") + (QStringList{kHeader} + lines).join(QStringLiteral("\r\n")).toUtf8() +
                        "\r\n");
}

// Three vouchers with five lines; a comma and a double quote in descriptions, a fractional amount.
void storeThreeVouchers(const Database& unit) {
    // Each row gives all 21 values in table order. Between them they cover a comma and doubled
    // quotes in descriptions, full-width text, a fractional amount of 12.5, a negative amount of
    // -300, a zero amount, and NULL against ''.
    unit.exec(QStringLiteral(
        "INSERT INTO denpyou1 VALUES "
        "(1, 1, '2025-04-01', '5020', '', '', '', 10000, NULL, '仕入,東京', NULL, 3, NULL, NULL, NULL, 0, 0, 0, 0, "
        "NULL, NULL),"
        "(1, 2, '2025-04-01', '', '1110', '', '', NULL, 10000, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, NULL, "
        "NULL),"
        "(2, 1, '2025-04-02', '6100', '1120', '', '001', 12.5, 12.5, 'say \"hi\"', '２行目', NULL, NULL, NULL, 1, 0, "
        "0, 0, 0, NULL, NULL),"
        "(3, 1, '2025-04-03', '5020', '1110', '', '', -300, -300, '戻し', NULL, 3, NULL, NULL, NULL, 0, 0, 4, 2, NULL, "
        "NULL),"
        "(3, 2, '2025-04-03', '6100', '1110', '', '', 0, 0, NULL, NULL, NULL, NULL, 7, NULL, 0, 0, 4, 0, NULL, NULL)"));
}

// file() gives a path inside the fixture's directory, so each test's files stay apart.
struct CsvFixture : JournalFixture {
    QString file(const char* name) const { return dir.file(QString::fromUtf8(name)); }
};

TEST(JournalCsvExport, WritesAHeaderAndOneLinePerJournalLineInUtf8WithMarkAndCrLf) {
    CsvFixture f;
    storeThreeVouchers(f.unit);
    CsvExport all = exportJournalCsv(f.unit, {0, 9999}, f.file("all.CSV"));
    EXPECT_EQ(all.outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(all.outcome.message, QStringLiteral("ＣＳＶ出力が完了しました。"));
    EXPECT_EQ(all.lines, 5);
    const QByteArray bytes = readAll(f.file("all.CSV"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n")),
        (QStringList{
            kHeader,
            "1,1,\"2025/04/01\",\"5020\",\"\",\"\",\"\",10000,,\"仕入,東京\",\"\",3,,,,0,0,0,0,,",
            "1,2,\"2025/04/01\",\"\",\"1110\",\"\",\"\",,10000,\"\",\"\",,,,,0,0,0,0,,",
            "2,1,\"2025/04/02\",\"6100\",\"1120\",\"\",\"001\",12.5,12.5,\"say \"\"hi\"\"\",\"２行目\",,,,1,0,0,0,0,,",
            "3,1,\"2025/04/03\",\"5020\",\"1110\",\"\",\"\",-300,-300,\"戻し\",\"\",3,,,,0,0,4,2,,",
            "3,2,\"2025/04/03\",\"6100\",\"1110\",\"\",\"\",0,0,\"\",\"\",,,7,,0,0,4,0,,",
            "",
        }));

    // The range {2, 2} selects voucher 2 only. The header plus its one line makes exactly two CR
    // LF.
    CsvExport one = exportJournalCsv(f.unit, {2, 2}, f.file("one.CSV"));
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(QString::fromUtf8(readAll(f.file("one.CSV"))).count(QStringLiteral("\r\n")), 2);

    // The question text is returned only when the file already exists; for an absent file it is
    // empty.
    EXPECT_EQ(csvOverwriteQuestion(f.file("one.CSV")),
              QStringLiteral("同名のファイルがあります。上書をしてもよいですか？"));
    EXPECT_TRUE(csvOverwriteQuestion(f.file("none.CSV")).isEmpty());
}

TEST(JournalCsvExport, AFailedWriteReportsTheCauseAndKeepsTheOldFile) {
    CsvFixture f;
    storeThreeVouchers(f.unit);
    writeFile(f.file("Denpyo.CSV"), "old");
    // A hook that returns true for any path makes every atomic write fail. It is cleared straight
    // after the call so that later tests write normally.
    AtomicFile::setFailureHook([](const QString&) { return true; });
    CsvExport result = exportJournalCsv(f.unit, {0, 9999}, f.file("Denpyo.CSV"));
    AtomicFile::setFailureHook({});
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
    // The error message ends with the disk-full text, and the file still holds "old", so a failed
    // write leaves the earlier file in place.
    EXPECT_TRUE(result.outcome.message.endsWith(QString::fromUtf8(kDiskFull)));
    EXPECT_EQ(readAll(f.file("Denpyo.CSV")), QByteArray("old"));
}

// Reading back its own export in AddOverwrite leaves every column unchanged. The message counts 5
// journal lines, and no conversion notice is raised.
TEST(JournalCsvImport, AnExportReadBackChangesNothingAndRecreatesTheJournalElsewhere) {
    CsvFixture f;
    storeThreeVouchers(f.unit);
    const QStringList expected = journalText(f.unit);  // commas and double quotes included
    ASSERT_TRUE(exportJournalCsv(f.unit, {0, 9999}, f.file("Denpyo.CSV")).outcome.ok());

    CsvImport same = importJournalCsv(f.unit, f.file("Denpyo.CSV"), CsvImportMode::AddOverwrite);
    EXPECT_EQ(same.outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(same.outcome.message, QStringLiteral(" 5 件の仕訳を読込見ました。"));
    EXPECT_TRUE(same.conversionNotice.isEmpty());
    EXPECT_EQ(journalText(f.unit), expected);
    // Read once more, every line is there as the file has it and is left alone.
    EXPECT_EQ(importJournalCsv(f.unit, f.file("Denpyo.CSV"), CsvImportMode::AddOverwrite).stored, 0);
    EXPECT_EQ(journalText(f.unit), expected);

    // A second unit is made in the same directory; importing the file into it gives back the same
    // five lines.
    Database other;
    f.dir.makeUnit(QStringLiteral("other"), other);
    CsvImport elsewhere = importJournalCsv(other, f.file("Denpyo.CSV"), CsvImportMode::AddOverwrite);
    EXPECT_EQ(elsewhere.stored, 5);
    EXPECT_EQ(journalText(other), expected);
}

// The journal starts with 1/1 100 and 1/2 200, and the file holds 1/1 111 and 2/1 300. AddOnly
// keeps the stored 1/1, AddOverwrite replaces it, and ReplaceAll also drops 1/2 because the file
// does not have it.
TEST(JournalCsvImport, ModesAddOnlyAddOverwriteAndReplaceAll) {
    struct Case {
        CsvImportMode mode;
        QStringList journal;
    };
    const Case cases[] = {
        {CsvImportMode::AddOnly, {"1/1 100", "1/2 200", "2/1 300"}},
        {CsvImportMode::AddOverwrite, {"1/1 111", "1/2 200", "2/1 300"}},
        {CsvImportMode::ReplaceAll, {"1/1 111", "2/1 300"}},
    };
    for (const Case& c : cases) {
        // The trace text is looked up by the enum's integer value, so kCsvImportModeTexts follows
        // the enum order.
        SCOPED_TRACE(kCsvImportModeTexts[static_cast<int>(c.mode)]);
        CsvFixture f;
        f.store(1, 1, QStringLiteral("2025-04-01"), QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
        f.store(1, 2, QStringLiteral("2025-04-01"), QStringLiteral("5020"), 200, QStringLiteral("1110"), 200);
        writeCsv(f.file("in.CSV"), {"1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",111,111,\"\",\"\",,,,,,,,,,",
                                    "2,1,\"2025/04/02\",\"5020\",\"1110\",\"\",\"\",300,300,\"\",\"\",,,,,,,,,,"});
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), c.mode);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information);
        EXPECT_EQ(amounts(f.unit), c.journal);
    }
}

TEST(JournalCsvImport, RefusesLinesWithAnotherValueCountAndStoresUnconvertibleValuesAsNullWithOneNotice) {
    CsvFixture f;
    writeCsv(f.file("in.CSV"),
             {"1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",,,,,,,,,,",
              "2,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",,,,,,,,,,,",  // one value too many
              "3,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",12x,100,\"\",\"\",,,,,,,,,,",
              "4,1,\"someday\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",A,,,,,,,,,"});
    CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::AddOverwrite);
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(result.outcome.message, QStringLiteral(" 3 件の仕訳を読込見ました。\n3 件を取り込みました。1 "
                                                     "件は取り込めませんでした。\n3 行目: 値の数が見出しと違います。"));
    EXPECT_EQ(result.accepted, 3);
    EXPECT_EQ(result.skipped, 1);
    // Only the first of the three unconvertible values is told.
    EXPECT_EQ(result.conversionNotice,
              QStringLiteral("ConversionError\n'12x' は金額ではありません（4 行目 Lkingaku）。\n"
                             "処理は継続しますが、読込ファイルを確認してください。"));
    // IFNULL with '~' makes NULL distinguishable from an empty text in the result.
    Statement rows =
        f.unit.prepare(QStringLiteral("SELECT SNo, IFNULL(hizuke, '~'), IFNULL(Lkingaku, '~'), Rkingaku, IFNULL(LflgS, "
                                      "'~') FROM denpyou1 ORDER BY SNo"));
    QStringList stored;
    while (rows.step())
        stored << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4));
    EXPECT_EQ(stored, (QStringList{"1 2025-04-01 100 100 ~", "3 2025-04-01 ~ 100 ~", "4 ~ 100 100 ~"}));
}

// Categories 21 and 99 become NULL, while 20, 3 and 0 are kept. The count of 2 is added to the
// message.
TEST(JournalCsvImport, ClearsTaxCategoriesAboveTwentyAndSaysHowMany) {
    CsvFixture f;
    writeCsv(f.file("in.CSV"), {"1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",21,20,,,,,,,,",
                                "1,2,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",3,99,,,,,,,,",
                                "2,1,\"2025/04/02\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",0,,,,,,,,,"});
    CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::ReplaceAll);
    EXPECT_EQ(result.clearedCategories, 2);
    EXPECT_EQ(result.outcome.message,
              QStringLiteral(" 3 件の仕訳を読込見ました。\n21 以上の税区分 2 件を空欄（対象外）にしました。"));
    Statement rows = f.unit.prepare(
        QStringLiteral("SELECT IFNULL(LflgS, '-') || '/' || IFNULL(RflgS, '-') FROM denpyou1 ORDER BY SNo, Sub_No"));
    QStringList stored;
    while (rows.step()) stored << rows.text(0);
    EXPECT_EQ(stored, (QStringList{"-/20", "3/-", "0/-"}));
}

// The stored count is 10, the lines in the file, but the message and journalLines give 50, the
// size of the whole journal after the import.
TEST(JournalCsvImport, TheMessageCountsEveryLineOfTheJournalAfterwards) {
    CsvFixture f;
    for (int i = 1; i <= 40; ++i)
        f.store(i, 1, QStringLiteral("2025-04-01"), QStringLiteral("5020"), i, QStringLiteral("1110"), i);
    QStringList lines;
    for (int i = 41; i <= 50; ++i)
        lines << QStringLiteral("%1,1,\"2025/05/01\",\"5020\",\"1110\",\"\",\"\",%1,%1,\"\",\"\",,,,,,,,,,").arg(i);
    writeCsv(f.file("in.CSV"), lines);
    CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::AddOverwrite);
    EXPECT_EQ(result.stored, 10);
    EXPECT_EQ(result.journalLines, 50);
    EXPECT_EQ(result.outcome.message, QStringLiteral(" 50 件の仕訳を読込見ました。"));
}

TEST(JournalCsvImport, AFailedImportLeavesTheJournalExactlyAsItWasInEveryMode) {
    // Enough lines for several insert statements; the one that fails (file line 59, voucher 68)
    // is named. Adding, a trigger of the journal refuses it; replacing, whose lines make a new
    // journal, it repeats the number of the line before.
    for (CsvImportMode mode : {CsvImportMode::ReplaceAll, CsvImportMode::AddOverwrite, CsvImportMode::AddOnly}) {
        SCOPED_TRACE(kCsvImportModeTexts[static_cast<int>(mode)]);
        const bool replacing = mode == CsvImportMode::ReplaceAll;
        QStringList lines;
        for (int i = 1; i <= 100; ++i)
            lines << QStringLiteral("%1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",1,1,\"\",\"\",,,,,,,,,,")
                         .arg(replacing && i == 58 ? 67 : i + 10);
        CsvFixture f;
        storeThreeVouchers(f.unit);
        const QStringList before = journalText(f.unit);
        f.unit.exec(
            QStringLiteral("CREATE TRIGGER fail_import BEFORE INSERT ON denpyou1 WHEN NEW.SNo = 68 "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        writeCsv(f.file("in.CSV"), lines);
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), mode);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
        // section(0, 1) keeps the first two lines: the failure sentence and the named file line.
        const QString message = result.outcome.message.section(QLatin1Char('\n'), 0, 1);
        EXPECT_TRUE(message.startsWith(QStringLiteral("ＣＳＶ入力ができませんでした。仕訳は元のままです。\n59 行目: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(replacing ? QStringLiteral("UNIQUE") : QStringLiteral("injected failure")))
            << message.toStdString();
        // The stored count is 0 and the text is unchanged, so the lines stored before the failing
        // statement are undone too.
        EXPECT_EQ(result.stored, 0);
        EXPECT_EQ(journalText(f.unit), before);
    }

    // A replacing file that holds a line twice cannot be stored either.
    CsvFixture f;
    storeThreeVouchers(f.unit);
    const QStringList before = journalText(f.unit);
    const QString line = QStringLiteral("7,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",1,1,\"\",\"\",,,,,,,,,,");
    writeCsv(f.file("twice.CSV"), {line, line});
    // Two identical lines in a replacing file fail on their repeated number, and the three stored
    // vouchers remain.
    EXPECT_EQ(importJournalCsv(f.unit, f.file("twice.CSV"), CsvImportMode::ReplaceAll).outcome.kind,
              Outcome::Kind::Error);
    EXPECT_EQ(journalText(f.unit), before);
}

// The lines are read and converted ahead of the storing, some thousands at a time: whatever part
// a line falls in, it is named by its own line of the file, the refusals keep the file's order,
// the progress reaches the file's size, and a failure leaves the journal as it was.
TEST(JournalCsvImport, AFileOfManyThousandLinesIsReadAheadAndStillNamesItsLines) {
    auto fileLines = [](int count, int repeatedAt) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            QString line = QStringLiteral("%1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",%2,1,\"\",\"\",,,,,,,,,,")
                               .arg(i == repeatedAt ? i - 1
                                    : i == 6000     ? 0
                                                    : i)  // 0: no voucher number
                               .arg(i == 8500 ? QStringLiteral("abc") : QStringLiteral("1"));
            if (i == 2) line += QStringLiteral(",");  // a value too many
            lines << line;
        }
        return lines;
    };
    {
        CsvFixture f;
        storeThreeVouchers(f.unit);
        writeCsv(f.file("many.CSV"), fileLines(9001, 0));
        qint64 last = -1, total = 0;
        bool ordered = true;
        const CsvImport result =
            importJournalCsv(f.unit, f.file("many.CSV"), CsvImportMode::ReplaceAll, [&](qint64 done, qint64 all) {
                ordered = ordered && done >= last;
                last = done;
                total = all;
            });
        ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
        EXPECT_EQ(result.accepted, 8999);
        EXPECT_EQ(result.skipped, 2);
        ASSERT_EQ(result.refusals.size(), 2);
        EXPECT_TRUE(result.refusals[0].startsWith(QStringLiteral("3 行目: "))) << result.refusals[0].toStdString();
        EXPECT_TRUE(result.refusals[1].startsWith(QStringLiteral("6001 行目: "))) << result.refusals[1].toStdString();
        EXPECT_TRUE(result.conversionNotice.contains(QStringLiteral("'abc'"))) << result.conversionNotice.toStdString();
        EXPECT_TRUE(result.conversionNotice.contains(QStringLiteral("8501 行目")))
            << result.conversionNotice.toStdString();
        EXPECT_EQ(result.stored, 8999);
        EXPECT_EQ(f.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt(), 8999);
        EXPECT_TRUE(f.unit.scalar(QStringLiteral("SELECT Lkingaku FROM denpyou1 WHERE SNo = 8500")).isNull());
        EXPECT_TRUE(ordered);
        EXPECT_EQ(last, total);
    }
    // A repeated number in a later part, and one in the first part of a long file; also where
    // SQLite takes few parameters to a statement (fewer lines go in at a time).
    struct Repeated {
        int at;
        int parameterLimit;  // 0: SQLite's own
    };
    for (Repeated repeated : {Repeated{7000, 0}, Repeated{10, 0}, Repeated{7000, 300}}) {
        const int repeatedAt = repeated.at;
        SCOPED_TRACE(repeatedAt);
        SCOPED_TRACE(repeated.parameterLimit);
        CsvFixture f;
        if (repeated.parameterLimit > 0)
            sqlite3_limit(f.unit.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, repeated.parameterLimit);
        storeThreeVouchers(f.unit);
        const QStringList before = journalText(f.unit);
        writeCsv(f.file("twice.CSV"), fileLines(12000, repeatedAt));
        const CsvImport result = importJournalCsv(f.unit, f.file("twice.CSV"), CsvImportMode::ReplaceAll);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
        // The repeated line is found on file line repeatedAt + 1, whichever part it falls in.
        EXPECT_TRUE(result.outcome.message.contains(QStringLiteral("\n%1 行目: ").arg(repeatedAt + 1)))
            << result.outcome.message.toStdString();
        EXPECT_EQ(journalText(f.unit), before);
    }
}

TEST(JournalCsvImport, LinesOfOneNumberLaterInTheFileOverwriteEarlierOnesOrAreLeftOut) {
    // (1, 1) on file lines 3, 31 and 45: within one insert statement and across two.
    QStringList lines;
    for (int i = 1; i <= 50; ++i) {
        const bool repeated = i == 2 || i == 30 || i == 44;
        lines << QStringLiteral("%1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",%2,%2,\"\",\"\",,,,,,,,,,")
                     .arg(repeated ? 1 : 100 + i)
                     .arg(i);
    }
    // AddOverwrite keeps the last of the repeats (44); AddOnly keeps the first (2).
    for (auto [mode, amount] : {std::pair{CsvImportMode::AddOverwrite, "44"}, std::pair{CsvImportMode::AddOnly, "2"}}) {
        SCOPED_TRACE(kCsvImportModeTexts[static_cast<int>(mode)]);
        CsvFixture f;
        writeCsv(f.file("in.CSV"), lines);
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), mode);
        // Of the 50 lines, three share (1, 1), so the journal holds 48.
        EXPECT_EQ(result.journalLines, 48);
        EXPECT_EQ(amounts(f.unit).first(), QStringLiteral("1/1 %1").arg(QLatin1String(amount)));
    }
}

// Each case must give exactly two lines. The quoted comma in "a,b" and the CR LF inside "x\r\ny"
// stay inside their fields and do not split the line.
TEST(JournalCsvImport, ReadsEveryLineWhateverTheLineEndsBlankLinesOrQuotedBreaks) {
    const QString line1 =
        QStringLiteral("1,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"a,b\",\"\",,,,,,,,,,");
    const QString line2 =
        QStringLiteral("2,1,\"2025/04/02\",\"5020\",\"1110\",\"\",\"\",200,200,\"x\r\ny\",\"\",,,,,,,,,,");
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"CR LF", kHeader + "\r\n" + line1 + "\r\n" + line2 + "\r\n"},
        {"LF only", kHeader + "\n" + line1 + "\n" + line2},
        {"CR only", kHeader + "\r" + line1 + "\r" + line2 + "\r"},
        {"blank lines first and between, Ctrl-Z last",
         "\r\n\r\n" + kHeader + "\r\n\r\n" + line1 + "\r\n" + line2 + "\r\n\x1A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvFixture f;
        writeFile(f.file("in.CSV"), c.text.toUtf8());
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::ReplaceAll);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information) << result.outcome.message.toStdString();
        EXPECT_EQ(result.accepted, 2);
        Statement rows = f.unit.prepare(QStringLiteral("SELECT tekiyou1 FROM denpyou1 ORDER BY SNo"));
        QStringList descriptions;
        while (rows.step()) descriptions << rows.text(0);
        EXPECT_EQ(descriptions, (QStringList{"a,b", "x\r\ny"}));
    }
}

TEST(JournalCsvImport, RefusesLinesThatCannotBeReachedOrHoldTooMuchAndNamesThem) {
    const QString good = QStringLiteral("5,1,\"2025/04/01\",\"5020\",\"1110\",\"\",\"\",100,100,\"\",\"\",,,,,,,,,,");
    auto with = [&](const QString& from, const QString& to) { return QString(good).replace(from, to); };
    struct Case {
        const char* name;
        QString line;
        QString reason;
    };
    // Values out of range are refused rather than converted: SNo must be 1 to 999999999, Sub_No 1
    // to 20, and an amount at most 999,999,999,999. A NUL character inside a field also refuses
    // the line.
    const Case cases[] = {
        {"empty SNo", with("5,1,", ",1,"), "伝票番号 '' は 1 から 999999999 の範囲にありません。"},
        {"zero SNo", with("5,1,", "0,1,"), "伝票番号 '0' は 1 から 999999999 の範囲にありません。"},
        {"negative SNo", with("5,1,", "-5,1,"), "伝票番号 '-5' は 1 から 999999999 の範囲にありません。"},
        {"SNo beyond numbering", with("5,1,", "1000000000,1,"),
         "伝票番号 '1000000000' は 1 から 999999999 の範囲にありません。"},
        {"empty Sub_No", with("5,1,", "5,,"), "行番号 '' は 1 から 20 の範囲にありません。"},
        {"Sub_No 21", with("5,1,", "5,21,"), "行番号 '21' は 1 から 20 の範囲にありません。"},
        {"amount of 10^13 yen", with(",100,100,", ",10000000000000,100,"),
         "金額は 999,999,999,999 円までです。（Lkingaku 10000000000000）"},
        {"NUL", with("\"\",\"\",,", QStringLiteral("\"a") + QChar(u'\0') + "b\",\"\",,"), "NUL 文字を含んでいます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvFixture f;
        writeCsv(f.file("in.CSV"), {good, c.line});
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::AddOverwrite);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information);
        EXPECT_EQ(result.accepted, 1);
        EXPECT_EQ(result.skipped, 1);
        EXPECT_EQ(result.refusals, QStringList{QStringLiteral("3 行目: ") + c.reason});
        EXPECT_EQ(result.journalLines, 1);
    }
}

// The dates 1899/12/31 and 2200/01/01 become NULL while their lines are still stored; 2199/12/31
// is kept. Only the first failed conversion is named in the notice, so the 2200 date is not.
TEST(JournalCsvImport, DatesOutsideTheYearsAndLongDescriptionsAreConvertedNotLost) {
    CsvFixture f;
    const QString long1 = QString(19, QChar(u'あ')) + QStringLiteral("\U0001F600") + QStringLiteral("い");
    writeCsv(f.file("in.CSV"), {"1,1,\"1899/12/31\",\"5020\",\"1110\",\"\",\"\",1,1,\"" + long1 + "\",\"\",,,,,,,,,,",
                                "2,1,\"2200/01/01\",\"5020\",\"1110\",\"\",\"\",1,1,\"\",\"\",,,,,,,,,,",
                                "3,1,\"2199/12/31\",\"5020\",\"1110\",\"\",\"\",1,1,\"\",\"\",,,,,,,,,,"});
    // AddOnly into an empty journal stores all three lines, as journalLines 3 shows.
    CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::AddOnly);
    EXPECT_EQ(result.journalLines, 3);
    EXPECT_TRUE(result.conversionNotice.contains(QStringLiteral("'1899/12/31' は日付ではありません（2 行目 hizuke）")));
    Statement rows =
        f.unit.prepare(QStringLiteral("SELECT IFNULL(hizuke, '~'), IFNULL(tekiyou1, '') FROM denpyou1 ORDER BY SNo"));
    QStringList stored;
    while (rows.step()) stored << rows.text(0) + QLatin1Char(' ') + rows.text(1);
    // 38 bytes of "あ", then the emoji counted as two bytes: 40; "い" no longer fits.
    EXPECT_EQ(stored, (QStringList{"~ " + long1.chopped(1), "~ ", "2199-12-31 "}));
}

// An empty file, a file with only the header, and a header among blank lines are all refused when
// replacing. The journal is never emptied this way and keeps its three vouchers.
TEST(JournalCsvImport, ReplacingByAFileWithoutDataLinesIsRefused) {
    CsvFixture f;
    storeThreeVouchers(f.unit);
    const QStringList before = journalText(f.unit);
    for (const QByteArray& bytes : {QByteArray(), kHeader.toUtf8(), "\r\n\r\n" + kHeader.toUtf8() + "\r\n\r\n"}) {
        writeFile(f.file("in.CSV"), bytes);
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::ReplaceAll);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
        EXPECT_EQ(result.outcome.message, QStringLiteral("ファイルに仕訳の行がありません。仕訳は元のままです。"));
        EXPECT_EQ(journalText(f.unit), before);
    }
}

// UTF-8 and both UTF-16 byte orders carry a byte-order mark; the Shift-JIS file, built with
// cp932::encode, has none. Each file must give the same stored row.
TEST(JournalCsvImport, ReadsUtf8AndUtf16WithAMarkAndShiftJisWithout) {
    const QString text = kHeader + QStringLiteral(
                                       "\r\n1,1,\"2025/04/01\",\"6100\",\"1110\",\"\",\"\",3000,3000,"
                                       "\"水道代／６月分\",\"①\",,,,,,,,,,\r\n");
    QStringEncoder littleEndian(QStringConverter::Utf16LE);
    QStringEncoder bigEndian(QStringConverter::Utf16BE);
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16LE", QByteArray("\xFF\xFE") + QByteArray(littleEndian(text))},
        {"UTF-16BE", QByteArray("\xFE\xFF") + QByteArray(bigEndian(text))},
        {"Shift-JIS", cp932::encode(text)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        CsvFixture f;
        writeFile(f.file("in.CSV"), bytes);
        CsvImport result = importJournalCsv(f.unit, f.file("in.CSV"), CsvImportMode::AddOnly);
        EXPECT_EQ(result.accepted, 1);
        // The expected row has 21 '|'-separated values, with the empty columns shown as nothing
        // between the bars.
        EXPECT_EQ(journalText(f.unit), QStringList{"1|1|2025-04-01|6100|1110|||3000|3000|水道代／６月分|①||||||||||"});
    }
}

}  // namespace
}  // namespace mdr::test
