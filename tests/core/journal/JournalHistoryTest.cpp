// The history of the journal: the records of writing, correcting and deleting a voucher, the
// chain and its check after another tool changed a stored record, the late-addition mark, the
// records every bulk operation leaves, and nothing recorded for a change rolled back.

#include "core/journal/JournalFixture.h"
#include "journal/JournalCsv.h"
#include "journal/JournalHistory.h"
#include "journal/JournalMaintenance.h"
#include "journal/JournalRebuild.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <functional>
#include <utility>

namespace mdr::test {
namespace {

// The records after the first `skip` as "operation kind SNo" lines.
QStringList summary(const Database& unit, qint64 skip = 0) {
    // Only records with an id above `skip` are listed; callers pass lastId() taken before a step
    // so only that step's records remain, and the default 0 keeps them all.
    QStringList lines;
    for (const HistoryRecord& record : readHistory(unit)) {
        if (record.id <= skip) continue;
        // A record without a voucher number shows "-" in the third field, as bulk adds do, e.g.
        // "import-add add -".
        lines << QStringLiteral("%1 %2 %3")
                     .arg(record.operation, record.kind, record.voucher ? QString::number(*record.voucher) : "-");
    }
    return lines;
}

qint64 lastId(const Database& unit) {
    const std::vector<HistoryRecord> records = readHistory(unit);
    // An empty history gives 0, which as summary's `skip` keeps every record.
    return records.empty() ? 0 : records.back().id;
}

// Each step of one voucher's life leaves one record: the add has only an after image, the
// correction both, the delete only a before image, compared in describeHistoryImages' "SNo-Sub
// date debit amount | credit amount description" form.
TEST(JournalHistory, WritingCorrectingAndDeletingAVoucherLeaveThreeRecordsWithTheirImages) {
    JournalFixture f;
    f.open();
    // The fixture dates the voucher 2025-06-01 and it becomes voucher 1, which
    // openForCorrection(1) then reopens.
    ASSERT_TRUE(f.write({{1, "5020", "1000", "1110", "1000", "文具"}}).written);
    f.entry->openForCorrection(1);
    ASSERT_TRUE(f.write({{1, "5020", "1200", "1110", "1200", "文具"}}).written);
    ASSERT_TRUE(f.entry->deleteVoucher().ok());

    const std::vector<HistoryRecord> records = readHistory(f.unit);
    ASSERT_EQ(records.size(), 3u);
    const QString first = QStringLiteral("1-1 2025-06-01 5020 1000 | 1110 1000 文具");
    const QString corrected = QStringLiteral("1-1 2025-06-01 5020 1200 | 1110 1200 文具");
    struct Expected {
        const char* kind;
        QStringList before, after;
    };
    // The correction's before image equals the add's after image, and the delete's before image
    // equals the correction's after, so consecutive images line up.
    const Expected expected[] = {
        {kHistoryAdded, {}, {first}}, {kHistoryCorrected, {first}, {corrected}}, {kHistoryDeleted, {corrected}, {}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].operation, QLatin1String(kHistoryVoucher));
        EXPECT_EQ(records[i].kind, QLatin1String(expected[i].kind));
        EXPECT_EQ(records[i].voucher, 1);
        EXPECT_EQ(describeHistoryImages(records[i].before), expected[i].before);
        EXPECT_EQ(describeHistoryImages(records[i].after), expected[i].after);
    }
    // An untouched chain verifies whole, and the count shows all three records were checked.
    EXPECT_TRUE(verifyHistory(f.unit).whole());
    EXPECT_EQ(verifyHistory(f.unit).records, 3);
}

// Each case damages the same three-record chain through a second connection, outside the code
// under test, and expects verification to name the record it hit.
TEST(JournalHistory, VerificationNamesTheFirstRecordAnotherToolChanged) {
    struct Case {
        const char* change;  // run through another connection to the same file
        qint64 broken;
    };
    // Changing any stored field of a record, even only the case of one letter, its late flag or
    // its hash, breaks that record; deleting record 2 shows at record 3, whose chain value was
    // computed from record 2's.
    const Case cases[] = {
        {"UPDATE JournalHistory SET linesAfter = replace(linesAfter, '1200', '1201') WHERE id = 2", 2},
        {"UPDATE JournalHistory SET operation = 'voucheR' WHERE id = 1", 1},
        {"UPDATE JournalHistory SET late = 1 WHERE id = 3", 3},
        {"UPDATE JournalHistory SET hash = replace(hash, substr(hash, 1, 1), 'x') WHERE id = 3", 3},
        {"DELETE FROM JournalHistory WHERE id = 2", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh fixture for each case, since every change damages the history permanently.
        JournalFixture f;
        f.open();
        ASSERT_TRUE(f.write({{1, "5020", "1000", "1110", "1000"}}).written);
        f.entry->openForCorrection(1);
        ASSERT_TRUE(f.write({{1, "5020", "1200", "1110", "1200"}}).written);
        ASSERT_TRUE(f.entry->deleteVoucher().ok());
        ASSERT_TRUE(verifyHistory(f.unit).whole());

        // The other connection is closed before verifying, as a separate tool's edit would be
        // finished by then.
        Database other;
        other.openExisting(f.unit.path());
        other.exec(QString::fromLatin1(c.change));
        other.close();
        EXPECT_EQ(verifyHistory(f.unit).firstBroken, c.broken);
    }
}

// Records stored by earlier versions keep verifying: the chain's definition is fixed (values
// worked out with another SHA-256 implementation).
TEST(JournalHistory, TheChainValueOfARecordIsFixed) {
    HistoryRecord first;
    first.id = 1;
    first.at = QStringLiteral("2026-01-02 03:04:05");
    first.operation = QStringLiteral("voucher");
    first.voucher = 7;
    first.kind = QStringLiteral("added");
    first.after = QStringLiteral("[[7,1,\"2026-01-02\",\"売上 ①\"]]");
    // The first record is chained from an empty previous value; the second is chained from the
    // first's value, so each value depends on every record before it.
    const QString firstHash = JournalHistory::chainHash({}, first);
    // The after image holds non-ASCII text, so this value also fixes how such text becomes bytes
    // before hashing.
    EXPECT_EQ(firstHash, QStringLiteral("60e88131828c922a33acd7eb40f0d5ed37b7fb86144a1801544f43c992125cb4"));

    HistoryRecord second;
    second.id = 2;
    second.at = QStringLiteral("2026-01-02 03:04:06");
    second.operation = QStringLiteral("renumber");
    second.kind = QStringLiteral("added");
    // The late flag is set and the voucher number left empty here, so how both enter the hash is
    // fixed as well.
    second.late = true;
    second.after = QStringLiteral("{\"lines\":2}");
    EXPECT_EQ(JournalHistory::chainHash(firstHash, second),
              QStringLiteral("b5f6f8f8204a8e2b47bbdae9855e4a0a5739dcf053228e9ab04396f5c5b5d393"));
}

TEST(JournalHistory, AVoucherEnteredMoreThanTheSetDaysAfterItsDateIsALateAddition) {
    JournalFixture f;
    f.open();
    EXPECT_EQ(lateAdditionDays(f.unit), kDefaultLateAdditionDays);
    // Ages are counted back from the machine's date, not from the fixture's fixed 2025-06-01.
    const QDate today = QDate::currentDate();
    struct Case {
        int days;  // setting
        int age;   // days between the voucher's date and today
        bool late;
    };
    // A voucher is late only when its age is strictly greater than the setting: 60 days old with
    // 60 set is on time, 61 is late; the same edge is checked at 10.
    const Case cases[] = {{60, 0, false}, {60, 60, false}, {60, 61, true}, {10, 11, true}, {10, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 days, %2 old").arg(c.days).arg(c.age).toStdString());
        setLateAdditionDays(f.unit, c.days);
        // Each case starts a new voucher, so the last history record is that case's add.
        f.entry->startNewEntry();
        ASSERT_TRUE(f.write({{1, "5020", "500", "1110", "500"}}, today.addDays(-c.age)).written);
        EXPECT_EQ(readHistory(f.unit).back().late, c.late);
    }
    // A correction is no addition, however old the voucher.
    f.entry->openForCorrection(1);
    // Dated 100 days back, past the last setting of 10, yet a correction's record is not marked
    // late.
    ASSERT_TRUE(f.write({{1, "5020", "600", "1110", "600"}}, today.addDays(-100)).written);
    EXPECT_FALSE(readHistory(f.unit).back().late);
}

// Vouchers 1 (two lines), 2 and 3 stored by hand in one transaction.
void storeJournal(JournalFixture& f) {
    // One transaction stores four lines, yet the history gets one "change add" record per voucher,
    // as the bulk test checks.
    Transaction transaction(f.unit);
    // Voucher 1 spreads its debit and credit over two lines, each leaving the other side empty.
    f.store(1, 1, "2025-04-01", "5020", 100, "", QVariant());
    f.store(1, 2, "2025-04-01", "", QVariant(), "1110", 100);
    f.store(2, 1, "2025-04-03", "5020", 200, "1110", 200);
    // Voucher 3 is dated before voucher 2, so renumbering by date swaps those two while voucher 1
    // keeps its number.
    f.store(3, 1, "2025-04-02", "6100", 300, "1110", 300);
    transaction.commit();
}

TEST(JournalHistory, EveryBulkOperationLeavesItsRecords) {
    // The journal's 21 column names, quoted, in the order the CSV rows below give their values.
    const QString header = QStringLiteral(
        "\"SNo\",\"Sub_No\",\"hizuke\",\"Lcode\",\"Rcode\",\"LHcode\",\"RHcode\",\"Lkingaku\",\"Rkingaku\","
        "\"tekiyou1\",\"tekiyou2\",\"LflgS\",\"RflgS\",\"FlgT\",\"FlgU\",\"FlgV\",\"FlgW\",\"cnect\",\"FlgX\","
        "\"FlgY\",\"FlgZ\"");
    auto importFile = [&](JournalFixture& f, CsvImportMode mode) {
        const QString path = f.dir.path() + QStringLiteral("/in.CSV");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds voucher 2, already in the journal, and voucher 9, which is new; the modes
        // differ in what they do with voucher 2.
        file.write((header + "\r\n2,1,\"2025/05/01\",\"5020\",\"1110\",\"\",\"\",250,250,\"\",\"\",,,,,,,,,,\r\n"
                             "9,1,\"2025/05/02\",\"5020\",\"1110\",\"\",\"\",90,90,\"\",\"\",,,,,,,,,,\r\n")
                       .toUtf8());
        file.close();
        EXPECT_TRUE(importJournalCsv(f.unit, path, mode).outcome.ok());
    };
    struct Case {
        const char* name;
        std::function<void(JournalFixture&)> run;
        QStringList records;
    };
    // Bulk adds carry no voucher number; add-and-overwrite records voucher 2 as corrected before
    // its add, and replace-all records every old voucher deleted before the add.
    const Case cases[] = {
        {"import, add only", [&](JournalFixture& f) { importFile(f, CsvImportMode::AddOnly); }, {"import-add add -"}},
        {"import, add and overwrite",
         [&](JournalFixture& f) { importFile(f, CsvImportMode::AddOverwrite); },
         {"import-overwrite correct 2", "import-overwrite add -"}},
        {"import, replace all",
         [&](JournalFixture& f) { importFile(f, CsvImportMode::ReplaceAll); },
         {"import-replace delete 1", "import-replace delete 2", "import-replace delete 3", "import-replace add -"}},
        {"renumbering",
         [](JournalFixture& f) { EXPECT_TRUE(renumberByDate(f.unit).ok()); },
         // Voucher 1 keeps its numbers; 2 and 3 trade theirs.
         {"renumber delete 2", "renumber delete 3", "renumber add -"}},
        {"renumbering a journal whose rows are far apart",
         [](JournalFixture& f) {
             // Moving voucher 3's rowids far up is itself a change, recorded as "change correct 3"
             // before renumbering writes anything.
             f.unit.exec(QStringLiteral("UPDATE denpyou1 SET rowid = rowid + 100000000000 WHERE SNo = 3"));
             EXPECT_TRUE(renumberByDate(f.unit).ok());
         },
         {"change correct 3", "renumber delete 2", "renumber delete 3", "renumber add -"}},
        {"range deletion",
         [](JournalFixture& f) {
             // The range 2..3 holds one line of each voucher, so two lines go and each voucher
             // gets its own delete record.
             EXPECT_EQ(deleteVoucherRange(f.unit, {2, 3}).lines, 2);
         },
         {"range-delete delete 2", "range-delete delete 3"}},
        {"code reassignment",
         [](JournalFixture& f) { EXPECT_TRUE(reassignAccountCode(f.unit, "5020", "5030").outcome.ok()); },
         {"code-reassign correct 1", "code-reassign correct 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalFixture f;
        storeJournal(f);
        // The id of the last of the three "change add" records the stored journal left, so only
        // the operation's records are compared.
        const qint64 before = lastId(f.unit);
        EXPECT_EQ(summary(f.unit), QStringList({"change add 1", "change add 2", "change add 3"}));
        c.run(f);
        EXPECT_EQ(summary(f.unit, before), c.records);
        // After every operation the chain must still verify from its first record.
        EXPECT_TRUE(verifyHistory(f.unit).whole());
    }
}

TEST(JournalHistory, TheLinesABulkOperationAddsAreCountedAndHashed) {
    JournalFixture f;
    storeJournal(f);
    ASSERT_TRUE(renumberByDate(f.unit).ok());
    // The last record is the renumbering's bulk add, whose after image describes as a line count
    // and a digest rather than the lines themselves.
    const HistoryRecord added = readHistory(f.unit).back();
    EXPECT_TRUE(added.before.isEmpty());
    const QStringList text = describeHistoryImages(added.after);
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text[0].startsWith(QStringLiteral("2 lines, SHA-256 "))) << text[0].toStdString();
    // The hash is over the images of the two lines that moved (vouchers 2 and 3 now), each
    // followed by a line feed, as the journal holds them.
    QStringList columns;
    // The same json_array over kHistoryImageColumns, in SNo, Sub_No order, each image followed by
    // a line feed, reproduces the stored digest.
    for (const char* column : kHistoryImageColumns) columns << QString::fromLatin1(column);
    QCryptographicHash images(QCryptographicHash::Sha256);
    Statement lines = f.unit.prepare(QStringLiteral("SELECT json_array(%1) FROM denpyou1 WHERE SNo IN (2, 3) "
                                                    "ORDER BY SNo, Sub_No")
                                         .arg(columns.join(QLatin1Char(','))));
    while (lines.step()) images.addData(lines.text(0).toUtf8() + '\n');
    EXPECT_EQ(text[0], QStringLiteral("2 lines, SHA-256 ") + QString::fromLatin1(images.result().toHex()));
    // Old dates: the lines were added long after their date.
    EXPECT_TRUE(added.late);
    // The lines that moved are kept whole under their old numbers.
    const std::vector<HistoryRecord> records = readHistory(f.unit);
    // The two records before the add are the renumber deletes of old vouchers 2 and 3, in that
    // order.
    EXPECT_EQ(describeHistoryImages(records[records.size() - 3].before),
              QStringList({"2-1 2025-04-03 5020 200 | 1110 200"}));
    EXPECT_EQ(describeHistoryImages(records[records.size() - 2].before),
              QStringList({"3-1 2025-04-02 6100 300 | 1110 300"}));
}

TEST(JournalHistory, ABulkOperationKeepsTheLinesInTheImagesTheTriggersWrite) {
    JournalFixture f;
    storeJournal(f);
    // Voucher 3 moves when renumbered: a line of every kind of value, and characters JSON escapes.
    f.unit.exec(QStringLiteral(
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku, tekiyou1, tekiyou2, "
        "cnect) VALUES (3, 2, '2025-04-02', '6100', NULL, 'abcdefghijklmnop\"qrstuvwxyz0123456789\\', 12.5, 0.1, "
        "'ｶ)ﾐﾄﾞﾘ \"引用\" a\\b', char(10, 9, 13, 8, 12, 1, 31, 127), 1e20)"));
    // The expected before image is SQLite's own json_array for each line of voucher 3, joined into
    // one JSON array, so the stored text must match it exactly.
    QStringList columns;
    for (const char* column : kHistoryImageColumns) columns << QString::fromLatin1(column);
    const QString expected =
        f.unit
            .scalar(QStringLiteral("SELECT '[' || group_concat(image, ',') || ']' FROM (SELECT json_array(%1) AS "
                                   "image FROM denpyou1 WHERE SNo = 3 ORDER BY Sub_No)")
                        .arg(columns.join(QLatin1Char(','))))
            .toString();
    ASSERT_TRUE(renumberByDate(f.unit).ok());
    const std::vector<HistoryRecord> records = readHistory(f.unit);
    // The renumber record for old voucher 3 holds the lines it had before moving.
    const auto moved = std::find_if(records.begin(), records.end(), [](const HistoryRecord& record) {
        return record.operation == QLatin1String(kHistoryRenumber) && record.voucher == 3;
    });
    ASSERT_NE(moved, records.end());
    EXPECT_EQ(moved->before, expected);
    EXPECT_TRUE(verifyHistory(f.unit).whole());
}

// A value JSON cannot hold stops the operation with the history's message, whether the line is
// on its way out or copied; nothing changes.
TEST(JournalHistory, ALineHoldingABlobStopsABulkOperation) {
    // Gives the DbError's message, or an empty string when nothing threw, which then fails the
    // contains check.
    auto message = [](const std::function<void(JournalFixture&)>& run, JournalFixture& f) {
        try {
            run(f);
        } catch (const DbError& error) {
            return error.message();
        }
        return QString();
    };
    const std::pair<const char*, std::function<void(JournalFixture&)>> operations[] = {
        {"renumbering (voucher 3 moves)",
         [](JournalFixture& f) {
             // renumberByDate reports failure as an Outcome, not by throwing, so its message is
             // rethrown to test both operations the same way.
             const Outcome outcome = renumberByDate(f.unit);
             if (!outcome.ok()) throw DbError(f.unit.path(), QString(), outcome.message);
         }},
        {"the old lines recorded as a rebuilt journal replaces them",
         [](JournalFixture& f) {
             Transaction transaction(f.unit);
             // The scope files what is recorded under kHistoryImportReplace, as a replace-all
             // import does.
             HistoryScope scope(f.unit, kHistoryImportReplace, true);
             JournalRebuild rebuild(f.unit);
             rebuild.replaceJournal();
             transaction.commit();
         }},
    };
    for (const auto& [name, run] : operations) {
        SCOPED_TRACE(name);
        JournalFixture f;
        storeJournal(f);
        {
            // The blob is written through a separate connection, scoped to this block so it is
            // gone before the operation runs.
            Database other;  // another tool's connection
            other.openExisting(f.unit.path());
            other.exec(QStringLiteral("UPDATE denpyou1 SET tekiyou2 = x'00ff' WHERE SNo = 3"));
        }
        const QStringList before = summary(f.unit);
        EXPECT_TRUE(message(run, f).contains(QStringLiteral("JSON cannot hold BLOB values")));
        // No record was added and all four lines remain, so the failure rolled the whole operation
        // back.
        EXPECT_EQ(summary(f.unit), before);
        EXPECT_EQ(f.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt(), 4);
    }
}

// The old lines recorded ahead a few at a time, while the new ones go in, give the records of
// recording them all at the end, however the parts fall across vouchers.
TEST(JournalHistory, OldLinesRecordedAheadInPartsGiveTheSameRecords) {
    // Copies vouchers 3 down to 1 into the rebuild table, recording old lines ahead in parts of
    // `part` before each copy; 0 leaves all recording to replaceJournal.
    auto replace = [](JournalFixture& f, qint64 part) {
        Transaction transaction(f.unit);
        HistoryScope scope(f.unit, kHistoryImportReplace, true);
        JournalRebuild rebuild(f.unit);
        const QString copy =
            QStringLiteral("INSERT INTO %1 SELECT * FROM denpyou1 WHERE SNo = %2").arg(JournalRebuild::table());
        for (int voucher = 3; voucher >= 1; --voucher) {
            if (part > 0) rebuild.recordRemovedLinesAhead(part);
            f.unit.exec(copy.arg(voucher));
        }
        rebuild.replaceJournal();
        transaction.commit();
    };
    // Kind, voucher number (-1 when none) and before image per record, so both what was recorded
    // and its order are compared.
    auto records = [](const Database& unit, qint64 skip) {
        QStringList lines;
        for (const HistoryRecord& record : readHistory(unit))
            if (record.id > skip) lines << record.kind + QString::number(record.voucher.value_or(-1)) + record.before;
        return lines;
    };
    JournalFixture reference;
    storeJournal(reference);
    // Every fixture stores the same journal first, so their history ids match and this one skip
    // serves them all.
    const qint64 first = lastId(reference.unit);
    replace(reference, 0);
    const QStringList expected = records(reference.unit, first);
    // As in the replace-all import: three voucher deletes and one add.
    ASSERT_EQ(expected.size(), 4);
    // Parts of 1 and 2 split voucher 1's two lines or cross voucher boundaries; 100 covers all
    // four lines at once.
    for (qint64 part : {1, 2, 100}) {
        SCOPED_TRACE(part);
        JournalFixture f;
        storeJournal(f);
        replace(f, part);
        EXPECT_EQ(records(f.unit, first), expected);
        EXPECT_TRUE(verifyHistory(f.unit).whole());
    }
}

// Thousands of old lines, recorded in one go or ahead in parts: one record per voucher holding
// the images SQLite's json_array() writes, in number order, and the chain whole.
TEST(JournalHistory, ManyOldLinesGiveOneRecordPerVoucherWithTheirImages) {
    QStringList columns;
    for (const char* column : kHistoryImageColumns) columns << QString::fromLatin1(column);
    // 0 leaves all recording to replaceJournal; 700 records ahead in parts until
    // recordRemovedLinesAhead reports nothing more.
    for (qint64 part : {0, 700}) {
        SCOPED_TRACE(part);
        JournalFixture f;
        // 2600 lines: SNo = 3000 - k / 3 runs from 3000 down to 2134, three lines each, except
        // 2134, which gets only k = 2598 and 2599; tekiyou2 is NULL on every seventh line.
        f.unit.exec(
            QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 2599) "
                           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Lkingaku, tekiyou1, tekiyou2) "
                           "SELECT 3000 - k / 3, k % 3 + 1, date('2025-04-01', (k % 90) || ' days'), '5020', k * 11, "
                           "'摘要 \"' || k || '\"', CASE WHEN k % 7 = 0 THEN NULL ELSE 1.5 * k END FROM n"));
        QStringList expected;
        Statement vouchers = f.unit.prepare(
            QStringLiteral("SELECT SNo, '[' || group_concat(image, ',') || ']' FROM (SELECT SNo, json_array(%1) AS "
                           "image FROM denpyou1 ORDER BY SNo, Sub_No) GROUP BY SNo ORDER BY SNo")
                .arg(columns.join(QLatin1Char(','))));
        while (vouchers.step()) expected << QStringLiteral("%1 %2").arg(vouchers.text(0), vouchers.text(1));
        // 867 vouchers, from 3000 down to 2134.
        ASSERT_EQ(expected.size(), 867);
        {
            Transaction transaction(f.unit);
            HistoryScope scope(f.unit, kHistoryImportReplace, true);
            JournalRebuild rebuild(f.unit);
            if (part > 0)
                while (rebuild.recordRemovedLinesAhead(part)) {
                }
            rebuild.replaceJournal();
            transaction.commit();
        }
        QStringList records;
        // Only the replace's records are compared; the inserts above left their own.
        for (const HistoryRecord& record : readHistory(f.unit))
            if (record.operation == QLatin1String(kHistoryImportReplace))
                records << QStringLiteral("%1 %2").arg(record.voucher.value_or(-1)).arg(record.before);
        // Joined into one string so a mismatch prints both lists whole.
        EXPECT_EQ(records.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(verifyHistory(f.unit).whole());
    }
}

TEST(JournalHistory, RebuildingTheJournalOnAConnectionThatDoesNotRecordLeavesItSo) {
    JournalFixture f;
    storeJournal(f);
    const qint64 before = lastId(f.unit);
    Database plain;
    plain.openExisting(f.unit.path());
    // Renumbering through a connection opened with openExisting adds no history record.
    ASSERT_TRUE(renumberByDate(plain).ok());
    // The rebuild did not turn recording on for that connection.
    EXPECT_FALSE(JournalHistory::recording(plain));
    EXPECT_EQ(lastId(f.unit), before);
    // The recording connection goes on recording on the new journal.
    Transaction transaction(f.unit);
    f.store(7, 1, "2025-04-09", "5020", 700, "1110", 700);
    transaction.commit();
    EXPECT_EQ(summary(f.unit, before), QStringList({"change add 7"}));
}

TEST(JournalHistory, AChangeRolledBackLeavesNoRecordAndTheChainGoesOn) {
    JournalFixture f;
    {
        Transaction transaction(f.unit);
        HistoryScope scope(f.unit, kHistoryImportReplace, true);
        f.store(1, 1, "2025-04-01", "5020", 100, "1110", 100);
        // The add and the delete both fall in the scope, but the transaction is never committed,
        // so leaving the block rolls them back.
        f.unit.exec(QStringLiteral("DELETE FROM denpyou1"));
    }  // rolled back
    EXPECT_TRUE(readHistory(f.unit).empty());
    storeJournal(f);
    // The rolled-back writes left no gap: the next records number and chain as if they never
    // happened.
    EXPECT_EQ(summary(f.unit), QStringList({"change add 1", "change add 2", "change add 3"}));
    EXPECT_TRUE(verifyHistory(f.unit).whole());
}

}  // namespace
}  // namespace mdr::test
