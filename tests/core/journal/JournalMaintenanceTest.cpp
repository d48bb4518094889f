// Renumbering by date, rebuilding the learned lists, deleting a range of vouchers and
// reassigning an account code, each with its failure leaving the data as it was.

#include "core/journal/JournalFixture.h"
#include "journal/JournalMaintenance.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

// Every column of every journal line, NULL shown as "~", in number order.
QStringList fullJournal(const Database& unit) {
    // SELECT * takes every column in table order, so a column lost or moved by a rebuild changes
    // these lines.
    Statement rows = unit.prepare(QStringLiteral("SELECT * FROM denpyou1 ORDER BY SNo, Sub_No"));
    QStringList lines;
    while (rows.step()) {
        QStringList values;
        // Marking NULL as "~" tells it apart from empty text.
        for (int c = 0; c < rows.columnCount(); ++c) values << (rows.isNull(c) ? QStringLiteral("~") : rows.text(c));
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

// "SNo/Sub_No hizuke tekiyou1" per line in number order.
QStringList numbered(const Database& unit) {
    Statement rows =
        unit.prepare(QStringLiteral("SELECT SNo, Sub_No, hizuke, tekiyou1 FROM denpyou1 ORDER BY SNo, Sub_No"));
    QStringList lines;
    while (rows.step())
        lines << QStringLiteral("%1/%2 %3 %4").arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3));
    return lines;
}

QStringList rowsOf(const Database& unit, const QString& sql) {
    Statement rows = unit.prepare(sql);
    QStringList lines;
    while (rows.step()) {
        QStringList values;
        // NULL is not marked here; callers use IFNULL or brackets in their SQL where the
        // difference matters.
        for (int c = 0; c < rows.columnCount(); ++c) values << rows.text(c);
        lines << values.join(QLatin1Char(' '));
    }
    return lines;
}

// Lines identified by their description "v<SNo>-<Sub_No>" as stored before renumbering.
void storeForRenumbering(const Database& unit) {
    // Vouchers 5 and 9 share a date, voucher 9 has a gap in its line numbers, and voucher 12 spans
    // two dates, so each renumbering rule has a case.
    unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1) VALUES "
                       "(5, 1, '2025-04-01', '5020', '', 100, NULL, 'v5-1'),"
                       "(5, 2, '2025-04-01', '', '1110', NULL, 100, 'v5-2'),"
                       "(3, 1, '2025-04-02', '5020', '1110', 200, 200, 'v3-1'),"
                       "(9, 1, '2025-04-01', '5020', '1110', 1, 1, 'v9-1'),"
                       "(9, 2, '2025-04-01', '5020', '1110', 2, 2, 'v9-2'),"
                       "(9, 5, '2025-04-01', '5020', '1110', 5, 5, 'v9-5'),"
                       "(12, 1, '2025-04-01', '5020', '1110', 7, 7, 'v12-1'),"
                       "(12, 2, '2025-04-01', '5020', '1110', 8, 8, 'v12-2'),"
                       "(12, 3, '2025-04-03', '5020', '1110', 9, 9, 'v12-3')"));
    // One line with every column filled, to see that all of them are carried.
    unit.exec(
        QStringLiteral("INSERT INTO denpyou1 VALUES (20, 4, '2025-03-31', '6100', '1120', '001', '002', 12.5, 12.5, "
                       "'水道代', '６月分', "
                       "3, 4, 1, 1, 2, 3, 77, 5, 6, 7)"));
}

TEST(renumberByDate, NumbersVouchersInDateOrderClosesLineGapsAndSplitsVouchersOfSeveralDates) {
    JournalFixture f;
    storeForRenumbering(f.unit);
    std::vector<std::pair<qint64, qint64>> calls;
    // Each progress call is kept as (done, total) so the last one can be checked.
    const Outcome outcome = renumberByDate(f.unit, [&](qint64 done, qint64 total) { calls.push_back({done, total}); });
    EXPECT_EQ(outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(outcome.message, QStringLiteral("終わりました"));
    EXPECT_EQ(numbered(f.unit), (QStringList{
                                    "1/1 2025-03-31 水道代",
                                    "2/1 2025-04-01 v5-1",  // 5 (4/1) before 9 (4/1): former order kept
                                    "2/2 2025-04-01 v5-2",
                                    "3/1 2025-04-01 v9-1",
                                    "3/2 2025-04-01 v9-2",
                                    "3/3 2025-04-01 v9-5",   // lines 1, 2, 5 become 1, 2, 3
                                    "4/1 2025-04-01 v12-1",  // 12 with 4/1, 4/1, 4/3 becomes two vouchers
                                    "4/2 2025-04-01 v12-2",
                                    "5/1 2025-04-02 v3-1",  // 3 (4/2) after every 4/1 voucher
                                    "6/1 2025-04-03 v12-3",
                                }));
    EXPECT_EQ(fullJournal(f.unit).first(),
              QStringLiteral("1|1|2025-03-31|6100|1120|001|002|12.5|12.5|水道代|６月分|3|4|1|1|2|3|77|5|6|7"));
    ASSERT_FALSE(calls.empty());
    EXPECT_GT(calls.back().second, 0);
    // The last progress call reports all of the work done.
    EXPECT_EQ(calls.back().first, calls.back().second);
    // The journal's indexes are there again, and nothing of the rebuilding is left.
    EXPECT_TRUE(f.unit.indexExists(QStringLiteral("hizuke")));
    EXPECT_TRUE(f.unit.indexExists(QStringLiteral("cnect")));
    EXPECT_FALSE(f.unit.tableExists(QStringLiteral("denpyou1_rebuilt")));

    // A journal already in order is left as it is.
    const QStringList renumbered = fullJournal(f.unit);
    EXPECT_TRUE(renumberByDate(f.unit).ok());
    EXPECT_EQ(fullJournal(f.unit), renumbered);
}

// More lines than one statement stores at a time, and some over: every one numbered.
TEST(renumberByDate, ALongJournalInReverseDateOrderIsNumberedThrough) {
    JournalFixture f;
    constexpr int kVouchers = 85;
    // Voucher k is dated 85 - k days after 2025-01-01, so voucher 85 is the earliest and voucher 1
    // the latest.
    f.unit.exec(QStringLiteral("WITH RECURSIVE v(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM v WHERE k < %1) "
                               "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, tekiyou1) "
                               "SELECT k, 1, date('2025-01-01', (%1 - k) || ' days'), 'v' || k FROM v")
                    .arg(kVouchers));
    ASSERT_TRUE(renumberByDate(f.unit).ok());
    QStringList expected;
    // Voucher k becomes 86 - k: voucher 85, dated 2025-01-01, becomes 1, and voucher 1, dated
    // 2025-03-26, becomes 85.
    for (int k = kVouchers; k >= 1; --k)
        expected << QStringLiteral("%1/1 %2 v%3")
                        .arg(kVouchers + 1 - k)
                        .arg(QDate(2025, 1, 1).addDays(kVouchers - k).toString(Qt::ISODate))
                        .arg(k);
    EXPECT_EQ(numbered(f.unit), expected);
}

// A line without a number or a date belongs with the lines next to it that have none either.
TEST(renumberByDate, LinesWithoutANumberOrADateAreNumberedTogether) {
    JournalFixture f;
    f.unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, tekiyou1) VALUES "
                       "(NULL, 1, '2025-04-01', 'a'), (NULL, 2, '2025-04-01', 'b'), (4, 1, NULL, 'c'), "
                       "(4, 2, NULL, 'd'), (7, 1, '2025-04-01', 'e'), (NULL, 1, NULL, 'f')"));
    ASSERT_TRUE(renumberByDate(f.unit).ok());
    // Lines with no date come first, and no number sorts before a number: f leads, then voucher
    // 4's c and d; a and b, unnumbered but dated, form one voucher before e; f's empty date leaves
    // two spaces.
    EXPECT_EQ(numbered(f.unit),
              (QStringList{"1/1  f", "2/1  c", "2/2  d", "3/1 2025-04-01 a", "3/2 2025-04-01 b", "4/1 2025-04-01 e"}));
}

TEST(renumberByDate, AFailureWhileTheJournalIsReplacedLeavesItAsItWas) {
    JournalFixture f;
    storeForRenumbering(f.unit);
    // An index of the journal's own that the renumbered lines cannot satisfy: voucher 3 has one
    // line before and three after. Making it again on the new journal fails.
    f.unit.exec(
        QStringLiteral("CREATE UNIQUE INDEX fail_renumber ON denpyou1 "
                       "((CASE WHEN SNo = 3 THEN 0 ELSE SNo * 1000 + Sub_No END))"));
    const QStringList before = fullJournal(f.unit);
    const Outcome outcome = renumberByDate(f.unit);
    EXPECT_EQ(outcome.kind, Outcome::Kind::Error);
    EXPECT_TRUE(outcome.message.startsWith(QString::fromUtf8(kRenumberFailed))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("UNIQUE"))) << outcome.message.toStdString();
    // The failed run left every line as it was, the journal's own index in place and no rebuild
    // table behind.
    EXPECT_EQ(fullJournal(f.unit), before);
    EXPECT_TRUE(f.unit.indexExists(QStringLiteral("fail_renumber")));
    EXPECT_FALSE(f.unit.tableExists(QStringLiteral("denpyou1_rebuilt")));

    // Without it the next run goes through, and the journal's other indexes and triggers are
    // made again on the renumbered journal.
    f.unit.exec(QStringLiteral("DROP INDEX fail_renumber"));
    // A trigger of the journal's own, to see that triggers are made again as well as indexes.
    f.unit.exec(QStringLiteral("CREATE TRIGGER kept AFTER DELETE ON denpyou1 BEGIN SELECT 1; END"));
    EXPECT_EQ(renumberByDate(f.unit).kind, Outcome::Kind::Information);
    // All ten lines stored for renumbering come through.
    EXPECT_EQ(numbered(f.unit).size(), 10);
    EXPECT_EQ(f.unit
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'kept' AND "
                                         "tbl_name = 'denpyou1'"))
                  .toInt(),
              1);
}

TEST(rebuildLearnedLists, LearnsInOrderOfFirstUseWithTheSlashCutAndReplacesWhatWasThere) {
    JournalFixture f;
    // Old entries in all three lists, which the rebuild must replace.
    f.unit.exec(QStringLiteral("INSERT INTO WKTBL0 (renNo, code1) VALUES (1, '9999')"));
    f.unit.exec(QStringLiteral("INSERT INTO WKTBL1 (code1, renNo, code2) VALUES ('9999', 1, '1110')"));
    f.unit.exec(
        QStringLiteral("INSERT INTO TEKIYOU (code1, code2, RenNo, \"摘要名\") VALUES ('9999', '1110', 1, '古い')"));
    // Stored order, not number order, decides: voucher 7 was stored first.
    f.unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, tekiyou1) VALUES "
                       "(7, 1, '2025-04-01', '6100', '1110', '水道代／６月分'),"
                       "(1, 1, '2025-04-01', '5020', '1110', '仕入'),"
                       "(7, 2, '2025-04-01', '6100', '1120', ''),"
                       "(2, 1, '2025-04-01', '6100', '1110', '水道代／７月分'),"  // same cut: learned once
                       "(3, 1, '2025-04-01', '', '1110', '振込'),"
                       "(3, 2, '2025-04-01', NULL, '1110', NULL),"  // NULL is learned as empty
                       "(4, 1, '2025-04-01', '5020', '1110', '仕入')"));
    const Outcome outcome = rebuildLearnedLists(f.unit);
    EXPECT_EQ(outcome.kind, Outcome::Kind::Done);
    EXPECT_TRUE(outcome.message.isEmpty());
    // Debit codes in stored first-use order: 6100 from voucher 7, then 5020, then empty for
    // voucher 3's empty and NULL debits.
    EXPECT_EQ(rowsOf(f.unit, QStringLiteral("SELECT renNo, '[' || code1 || ']' FROM WKTBL0 ORDER BY renNo")),
              (QStringList{"1 [6100]", "2 [5020]", "3 []"}));
    // Each debit code's credit codes are numbered in first-use order: 6100 gets 1110 as 1, then
    // 1120 as 2.
    EXPECT_EQ(rowsOf(f.unit, QStringLiteral("SELECT '[' || code1 || ']', renNo, code2 FROM WKTBL1 ORDER BY rowid")),
              (QStringList{"[6100] 1 1110", "[5020] 1 1110", "[6100] 2 1120", "[] 1 1110"}));
    // Descriptions are cut just after the full-width slash, so both water lines give one entry;
    // voucher 3's NULL description becomes entry 2 as empty text.
    EXPECT_EQ(rowsOf(f.unit, QStringLiteral("SELECT '[' || code1 || ']', code2, RenNo, '[' || \"摘要名\" || ']' "
                                            "FROM TEKIYOU ORDER BY rowid")),
              (QStringList{"[6100] 1110 1 [水道代／]", "[5020] 1110 1 [仕入]", "[6100] 1120 1 []", "[] 1110 1 [振込]",
                           "[] 1110 2 []"}));
}

TEST(rebuildLearnedLists, AppliesNoSizeLimitAndEmptiesTheListsForAnEmptyJournal) {
    JournalFixture f;
    Statement insert = f.unit.prepare(QStringLiteral(
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode) VALUES (:s, 1, '2025-04-01', :l, '1110')"));
    for (int i = 0; i < 25; ++i) insert.bind(":s", i + 1).bind(":l", QString::number(5000 + i)).run();
    ASSERT_TRUE(rebuildLearnedLists(f.unit).ok());
    // All 25 distinct debit codes are kept; no limit trims the list.
    EXPECT_EQ(f.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM WKTBL0")).toInt(), 25);

    f.unit.exec(QStringLiteral("DELETE FROM denpyou1"));
    ASSERT_TRUE(rebuildLearnedLists(f.unit).ok());
    for (const char* table : {"WKTBL0", "WKTBL1", "TEKIYOU"})
        EXPECT_EQ(f.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0)
            << table;
}

TEST(deleteVoucherRange, DeletesTheVouchersWithinBothBoundsAndRefusesBoundsThatAreNoWholeNumbers) {
    struct Case {
        const char* from;
        const char* to;
        const char* left;   // voucher numbers left, one per line
        const char* error;  // the conversion error, or nullptr
    };
    // Bounds are trimmed (" 4 " works) and inclusive, and the upper one may lie past every
    // voucher; 4..2 is accepted but deletes nothing, while text, decimals and empty input are
    // refused.
    const Case cases[] = {
        {"2", "3", "1 4 5", nullptr},
        {" 4 ", "9999", "1 2 3 3", nullptr},
        {"4", "2", "1 2 3 3 4 5", nullptr},  // an empty range deletes nothing
        {"x", "3", "1 2 3 3 4 5", "'x' は整数ではありません。"},
        {"2", "3.5", "1 2 3 3 4 5", "'3.5' は整数ではありません。"},
        {"", "3", "1 2 3 3 4 5", "'' は整数ではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        JournalFixture f;
        // Voucher 3 has two lines, so it appears twice in each expected list.
        for (auto [sno, sub] : {std::pair{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 1}, {5, 1}})
            f.store(sno, sub, QStringLiteral("2025-04-01"), QStringLiteral("5020"), 1, QStringLiteral("1110"), 1);
        Outcome error;
        std::optional<VoucherRange> range =
            parseVoucherRange(QString::fromUtf8(c.from), QString::fromUtf8(c.to), &error);
        if (c.error) {
            EXPECT_FALSE(range);
            EXPECT_EQ(error.kind, Outcome::Kind::Error);
            EXPECT_EQ(error.message, QString::fromUtf8(c.error));
        } else {
            ASSERT_TRUE(range);
            EXPECT_TRUE(deleteVoucherRange(f.unit, *range).outcome.ok());
        }
        EXPECT_EQ(
            rowsOf(f.unit, QStringLiteral("SELECT SNo FROM denpyou1 ORDER BY SNo, Sub_No")).join(QLatin1Char(' ')),
            QString::fromUtf8(c.left));
    }
}

TEST(reassignAccountCode, MovesBothSidesAndClearsTheirSubAccountsInOneTransaction) {
    JournalFixture f;
    f.unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, RHcode, LflgS, RflgS) VALUES "
                       "(1, 1, '2025-04-01', '5110', '001', '1110', '002', 3, NULL),"
                       "(1, 2, '2025-04-01', '1110', '004', '5110', '003', NULL, 4),"
                       "(2, 1, '2025-04-01', '6100', '004', '1120', '005', 3, 3)"));
    // "[]" means empty text: with NULL the whole concatenation would be NULL; NULL flags show as
    // "-".
    const QString lines = QStringLiteral(
        "SELECT Lcode, '[' || LHcode || ']', Rcode, '[' || RHcode || ']', "
        "IFNULL(LflgS, '-'), IFNULL(RflgS, '-') FROM denpyou1 ORDER BY SNo, Sub_No");
    const QStringList before = rowsOf(f.unit, lines);

    // A failure of the credit side undoes the debit side too.
    f.unit.exec(
        QStringLiteral("CREATE TRIGGER fail_credit BEFORE UPDATE OF Rcode ON denpyou1 "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    Reassignment failed = reassignAccountCode(f.unit, QStringLiteral("5110"), QStringLiteral("5120"));
    EXPECT_EQ(failed.outcome.kind, Outcome::Kind::Error);
    EXPECT_TRUE(failed.outcome.message.startsWith(QString::fromUtf8(kReassignFailed)));
    // Nothing moved, so the debit update was undone with the failed credit one.
    EXPECT_EQ(rowsOf(f.unit, lines), before);
    f.unit.exec(QStringLiteral("DROP TRIGGER fail_credit"));

    Reassignment done = reassignAccountCode(f.unit, QStringLiteral("5110"), QStringLiteral("5120"));
    EXPECT_EQ(done.outcome.kind, Outcome::Kind::Done);
    // 5110 occurs once on each side, the debit of 1/1 and the credit of 1/2; only the moved side's
    // sub-account is emptied, and the flags stay.
    EXPECT_EQ(done.debitLines, 1);
    EXPECT_EQ(done.creditLines, 1);
    EXPECT_EQ(rowsOf(f.unit, lines), (QStringList{
                                         "5120 [] 1110 [002] 3 -",
                                         "1110 [004] 5120 [] - 4",
                                         "6100 [004] 1120 [005] 3 3",
                                     }));

    // Without both codes nothing is touched: an empty old code would hit every unused side.
    for (auto [from, to] : {std::pair{"", "5120"}, std::pair{"5120", ""}}) {
        Reassignment refused = reassignAccountCode(f.unit, QString::fromUtf8(from), QString::fromUtf8(to));
        EXPECT_EQ(refused.outcome.kind, Outcome::Kind::Warning);
        EXPECT_EQ(refused.outcome.message, QString::fromUtf8(kReassignCodeMissing));
    }
    // The refused calls left the journal as the successful reassignment did.
    EXPECT_EQ(rowsOf(f.unit, lines).first(), QStringLiteral("5120 [] 1110 [002] 3 -"));
}

}  // namespace
}  // namespace mdr::test
