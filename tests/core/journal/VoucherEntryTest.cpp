// Loading, checking, writing and deleting vouchers through the entry screen's state object.

#include "core/journal/JournalFixture.h"

#include "accounts/LearnedLists.h"
#include "common/Cp932.h"
#include "common/Limits.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

// The date each stored or typed voucher gets unless a case sets its own; it falls after
// 2024-12-31, which the refusal cases treat as before the fiscal start.
const QString kDate = QStringLiteral("2025-06-01");

// New numbers come from the highest stored voucher, never from gaps: with 1, 2 and 5 stored the
// next is 6, and only once 5 is deleted does the next new voucher become 3, the highest left plus
// one.
TEST(VoucherNumbering, NextNumberFollowsTheHighestAndReusesOnlyTheTop) {
    JournalFixture f;
    f.open();
    EXPECT_EQ(f.entry->currentVoucherNo, 1);  // empty journal
    EXPECT_EQ(f.entry->list().count(), 0);

    // Vouchers 1, 2 and 5, one line each, leave 3 and 4 as a gap.
    for (int sno : {1, 2, 5}) f.store(sno, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.open();
    EXPECT_EQ(f.entry->currentVoucherNo, 6);
    EXPECT_EQ(f.entry->list().count(), 3);

    // Opens 5, the highest, so deleting it frees the top number.
    f.entry->openForCorrection(5);
    ASSERT_TRUE(f.entry->deleteVoucher().ok());
    EXPECT_EQ(f.entry->list().count(), 2);
    EXPECT_EQ(f.entry->currentVoucherNo, 2);  // 5 was the last: the last one left is shown

    f.entry->startNewEntry();
    EXPECT_EQ(f.entry->currentVoucherNo, 3);
    // The number is assigned at write time and reported in put.SNo; 3 follows the 2 left after the
    // deletion.
    PutOutcome put = f.write({{1, "6100", "300", "1110", "300"}});
    ASSERT_TRUE(put.ok()) << put.message.toStdString();
    EXPECT_EQ(put.SNo, 3);
    EXPECT_EQ(f.entry->list().count(), 3);
    EXPECT_EQ(f.entry->currentVoucherNo, 4);  // the next blank voucher
    EXPECT_EQ(f.entry->mode, EntryMode::NewVoucher);
}

// After deleting from the middle, the screen moves on to the next higher voucher and stays in
// correction; once the journal runs empty, it falls back to a blank voucher numbered 1.
TEST(VoucherNumbering, DeletingInTheMiddleShowsTheNextAndTheLastLeavesABlankFirstVoucher) {
    JournalFixture f;
    for (int sno : {1, 2, 3}) f.store(sno, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.open();
    f.entry->openForCorrection(2);
    f.entry->deleteVoucher();
    EXPECT_EQ(f.entry->currentVoucherNo, 3);
    EXPECT_EQ(f.entry->mode, EntryMode::Correction);
    // Deletes 3, now the last, so 1 is shown as the last one left; the next call deletes 1, which
    // empties the journal.
    f.entry->deleteVoucher();
    f.entry->deleteVoucher();
    EXPECT_EQ(f.entry->list().count(), 0);
    EXPECT_EQ(f.entry->mode, EntryMode::NewVoucher);
    EXPECT_EQ(f.entry->currentVoucherNo, 1);
    EXPECT_TRUE(f.journal().isEmpty());
}

// The screen opened on 1, but another voucher 1 is stored before the write, so the write takes the
// highest stored plus one, 2, instead of clashing.
TEST(VoucherNumbering, NewEntryNumbersAfterVouchersWrittenMeanwhile) {
    JournalFixture f;
    f.open();
    f.store(1, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);  // another writer
    PutOutcome put = f.write({{1, "6100", "300", "1110", "300"}});
    EXPECT_EQ(put.SNo, 2);
}

// With the highest allowed number already used, highest plus one is out of range, so the write is
// refused and nothing is added.
TEST(VoucherNumbering, NoNumberPastTheLastOneTheFieldsCanShow) {
    JournalFixture f;
    f.store(kMaxVoucherNumber, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.open();
    PutOutcome put = f.write({{1, "6100", "300", "1110", "300"}});
    EXPECT_FALSE(put.ok());
    EXPECT_EQ(put.message, QString::fromUtf8(kVoucherNumberExhausted));
    EXPECT_EQ(f.journal().size(), 1);
}

// Line numbers typed in new entry are stored as typed, gaps included; loading for correction packs
// them into 1, 2, 3, and writing back stores the packed numbers.
TEST(VoucherLoad, StoredGapsCloseUpAndAreWrittenBackClosed) {
    JournalFixture f;
    f.open();
    PutOutcome put = f.write({{1, "5020", "1000", "", ""}, {2, "6100", "500", "", ""}, {5, "", "", "1110", "1500"}});
    ASSERT_TRUE(put.ok()) << put.message.toStdString();
    EXPECT_EQ(f.journal(),
              (QStringList{"1/1 2025-06-01 5020 1000  ", "1/2 2025-06-01 6100 500  ", "1/5 2025-06-01   1110 1500"}));

    f.entry->openForCorrection(1);
    const VoucherLineArray& lines = f.entry->voucherLines;
    EXPECT_EQ(lines[2].Sub_No, 3);
    EXPECT_EQ(lines[2].credit.code, QStringLiteral("1110"));
    EXPECT_EQ(lines[2].credit.accountName, QStringLiteral("現金"));  // names without blanks
    EXPECT_TRUE(lines[3].credit.code.isEmpty() && lines[4].credit.code.isEmpty());
    // The grid has 20 rows, and the loaded credit line also sits in row index 2 there.
    std::vector<EntryRow> rows = readEntryRows(f.master);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[2].credit.code, QStringLiteral("1110"));
    EXPECT_EQ(rows[2].credit.amount, Money::fromYen(1500));

    // No edits are made: writing replaces the voucher's stored lines with the packed ones, so 1/5
    // becomes 1/3.
    ASSERT_TRUE(f.entry->writeVoucher().ok());
    EXPECT_EQ(f.journal(),
              (QStringList{"1/1 2025-06-01 5020 1000  ", "1/2 2025-06-01 6100 500  ", "1/3 2025-06-01   1110 1500"}));
}

// Columns the screen does not show survive a correction round trip, all but FlgT; names, flags and
// the date come from the stored row and the chart.
TEST(VoucherLoad, CorrectionCarriesFlagsAndNamesAndClearsFlgT) {
    JournalFixture f;
    // FlgF on the account becomes the line's taxFlag and FlgD its bySubAccount, as checked below.
    f.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1, FlgD = 1 WHERE code = '5020'"));
    f.unit.exec(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('5020', '001', '本　店 A')"));
    // Inserted directly so that Sub_No 7 and the flag columns hold values the screen itself would
    // not type.
    f.unit.exec(QStringLiteral(
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, Lkingaku, Rkingaku, LflgS, FlgT, FlgU, "
        "FlgV, FlgW, cnect, FlgX) VALUES (4, 7, '2025-03-03', '5020', '001', '9999', 800, 800, 3, 2, 1, 5, 6, 77, 2)"));
    f.open();
    f.entry->openForCorrection(4);
    const VoucherLine& line = f.entry->voucherLines[0];
    EXPECT_EQ(line.Sub_No, 1);
    EXPECT_EQ(line.debit.accountName, QStringLiteral("仕入"));
    EXPECT_EQ(line.debit.subAccountName, QStringLiteral("本店A"));
    EXPECT_TRUE(line.credit.accountName.isEmpty());  // 9999 is not in the chart: the line still loads
    EXPECT_EQ(line.debit.taxFlag, QStringLiteral("1"));
    EXPECT_EQ(line.debit.bySubAccount, 1);
    EXPECT_EQ(line.flgT, QStringLiteral("2"));
    // FlgU = 1 on the stored line turns the loaded voucher into an adjustment voucher.
    EXPECT_TRUE(f.entry->adjustmentVoucher);
    // The date fields carry no leading zeros: 2025, 3 and 3 join to 202533.
    EXPECT_EQ(f.entry->dateFields.year + f.entry->dateFields.month + f.entry->dateFields.day, QStringLiteral("202533"));
    // LflgS 3 is shown as the label "   10%", padded on the left.
    EXPECT_EQ(readEntryRows(f.master)[0].debit.categoryLabel, QStringLiteral("   10%"));

    ASSERT_TRUE(f.entry->writeVoucher().ok());
    Statement row = f.unit.prepare(QStringLiteral(
        "SELECT Sub_No, LflgS, FlgT, FlgU, FlgV, FlgW, cnect, FlgX, LHcode FROM denpyou1 WHERE SNo = 4"));
    ASSERT_TRUE(row.step());
    // Sub_No 7 was packed to 1 on loading and is stored as 1.
    EXPECT_EQ(row.integer(0), 1);
    EXPECT_EQ(row.integer(1), 3);
    EXPECT_TRUE(row.isNull(2));  // the entry screen stores FlgT empty
    EXPECT_EQ(row.integer(3), 1);
    EXPECT_EQ(row.integer(4), 5);
    EXPECT_EQ(row.integer(5), 6);
    EXPECT_EQ(row.integer(6), 77);
    EXPECT_EQ(row.integer(7), 2);
    // The sub-account code is written back unchanged.
    EXPECT_EQ(row.text(8), QStringLiteral("001"));
    EXPECT_FALSE(row.step());
}

// When the voucher on screen no longer exists, reloading it or opening it gives a blank new
// voucher numbered highest plus one (2, with only voucher 1 left) and keeps the date of the
// voucher shown last.
TEST(VoucherLoad, AVoucherDeletedMeanwhileOpensAsABlankNewVoucher) {
    JournalFixture f;
    f.store(1, 1, QStringLiteral("2025-02-10"), QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.store(2, 1, QStringLiteral("2025-03-20"), QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    // Mode and selection are set before the tables are prepared and the screen is activated, as
    // when the screen is opened from a list on voucher 2.
    f.entry->mode = EntryMode::Correction;
    f.entry->selectedVoucherNo = 2;
    f.entry->prepareEntryTables();
    f.entry->firstActivation();
    EXPECT_EQ(f.entry->currentVoucherNo, 2);
    deleteVoucherLines(f.unit, 2);  // gone behind the screen's back

    f.entry->loadVoucher();  // "編集前に戻す"
    EXPECT_EQ(f.entry->mode, EntryMode::NewVoucher);
    EXPECT_EQ(f.entry->currentVoucherNo, 2);
    EXPECT_TRUE(f.entry->voucherLines[0].debit.code.isEmpty());
    EXPECT_EQ(f.entry->dateFields.month + f.entry->dateFields.day, QStringLiteral("320"));  // the voucher shown last
    // The grid is cleared too: the first debit amount holds no value at all, not zero.
    EXPECT_FALSE(readEntryRows(f.master)[0].debit.amount.has_value());

    // Opened from a list for a number that no longer exists: the same.
    f.entry->openForCorrection(9);
    EXPECT_EQ(f.entry->mode, EntryMode::NewVoucher);
    EXPECT_EQ(f.entry->currentVoucherNo, 2);
}

// From a new voucher, First shows the last stored voucher (8), and only a second First goes to the
// first (3); paging stops at both ends, and a search for an unknown number leaves the screen where
// it is.
TEST(VoucherNavigation, NavigatorFromNewEntryShowsTheLastAndPagesStopAtTheEnds) {
    JournalFixture f;
    for (int sno : {3, 4, 8}) f.store(sno, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    // Opening shows blank voucher 9, since 8 is the highest stored.
    f.open();
    f.entry->navigate(VoucherEntry::Navigate::First);
    EXPECT_EQ(f.entry->currentVoucherNo, 8);
    EXPECT_EQ(f.entry->mode, EntryMode::Correction);
    f.entry->navigate(VoucherEntry::Navigate::First);
    EXPECT_EQ(f.entry->currentVoucherNo, 3);
    f.entry->moveByPage(false);
    EXPECT_EQ(f.entry->currentVoucherNo, 3);
    f.entry->moveByPage(true);
    EXPECT_EQ(f.entry->currentVoucherNo, 4);
    f.entry->searchNumber(7);  // unknown: stays
    EXPECT_EQ(f.entry->currentVoucherNo, 4);
    f.entry->searchNumber(8);
    EXPECT_EQ(f.entry->currentVoucherNo, 8);
    f.entry->moveByPage(true);
    EXPECT_EQ(f.entry->currentVoucherNo, 8);
}

// With 12 stored, copying voucher 7 gives number 13, the highest plus one; the write adds 13 with
// 7's line and amount, while 7 stays at journal index 6.
TEST(VoucherCopy, CopyWritesANewVoucherAndLeavesTheOriginal) {
    JournalFixture f;
    for (int sno = 1; sno <= 12; ++sno)
        f.store(sno, 1, kDate, QStringLiteral("5020"), sno * 100, QStringLiteral("1110"), sno * 100);
    f.open();
    f.entry->openForCorrection(7);
    f.entry->copyAsNew();
    EXPECT_EQ(f.entry->currentVoucherNo, 13);
    PutOutcome put = f.entry->writeVoucher();
    ASSERT_TRUE(put.ok());
    EXPECT_EQ(put.SNo, 13);
    QStringList journal = f.journal();
    EXPECT_EQ(journal.at(6), QStringLiteral("7/1 2025-06-01 5020 700 1110 700"));
    EXPECT_EQ(journal.at(12), QStringLiteral("13/1 2025-06-01 5020 700 1110 700"));
}

// Each case starts from one stored voucher, so the blank voucher is 2; a refused write must leave
// the journal, the number and the typed grid untouched.
TEST(VoucherWrite, RefusalsKeepTheJournalAndTheScreen) {
    struct Case {
        const char* name;
        std::vector<TypedLine> lines;
        QDate date;
        Outcome::Kind kind;
        QString message;
    };
    const QString a = QString::fromUtf8(kIncompleteVoucherA), b = QString::fromUtf8(kIncompleteVoucherB);
    // A code without an amount, or an amount without a code, gives message A; sums that differ
    // give message B; a date before the fiscal start is only a warning.
    const Case cases[] = {
        {"day before the fiscal start",
         {{1, "5020", "100", "1110", "100"}},
         QDate(2024, 12, 31),
         Outcome::Kind::Warning,
         QString::fromUtf8(kBeforeFiscalStart)},
        {"credit code without amount", {{1, "5020", "100", "1110", ""}}, QDate(2025, 6, 1), Outcome::Kind::Error, a},
        {"debit amount without code", {{1, "", "100", "1110", "100"}}, QDate(2025, 6, 1), Outcome::Kind::Error, a},
        {"unbalanced", {{1, "5020", "10000", "1110", "9000"}}, QDate(2025, 6, 1), Outcome::Kind::Error, b},
        // An empty debit sum is not a credit sum of 0.
        {"credit 0 alone", {{1, "", "", "1110", "0"}}, QDate(2025, 6, 1), Outcome::Kind::Error, b},
    };
    for (const Case& c : cases) {
        JournalFixture f;
        f.store(1, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
        f.open();
        const QStringList before = f.journal();
        // Types the lines into the grid with c.date as the voucher date.
        f.type(c.lines, c.date);
        PutOutcome put = f.entry->writeVoucher();
        EXPECT_EQ(put.kind, c.kind) << c.name;
        EXPECT_EQ(put.message, c.message) << c.name;
        EXPECT_FALSE(put.written) << c.name;
        EXPECT_EQ(f.journal(), before) << c.name;
        // No number was used: the blank voucher is still 2.
        EXPECT_EQ(f.entry->currentVoucherNo, 2) << c.name;
        EXPECT_EQ(readEntryRows(f.master)[0].credit.code, c.lines[0].Rcode) << c.name;  // no reload
    }
}

// Descriptions are learned per debit/credit code pair only when learnTypedDescriptions is set;
// they are cut at the first "／", stored once per pair and never learned from lines without text.
TEST(VoucherWrite, TypedDescriptionsAreLearnedOnlyWhenTurnedOn) {
    JournalFixture f;
    f.open();
    const LearnedLists lists(f.unit);
    // Collects the learned texts for one pair of account codes, in the order LearnedLists returns
    // them.
    auto learned = [&](const char* debit, const char* credit) {
        QStringList texts;
        for (const LearnedDescription& d : lists.descriptions(QString::fromLatin1(debit), QString::fromLatin1(credit)))
            texts << d.text;
        return texts;
    };
    ASSERT_TRUE(f.write({{1, "5020", "100", "1110", "100", QStringLiteral("仕入／６月分")}}).ok());
    EXPECT_TRUE(learned("5020", "1110").isEmpty());  // off by default

    f.entry->learnTypedDescriptions = true;
    ASSERT_TRUE(f.write({{1, "5020", "100", "1110", "100", QStringLiteral("仕入／７月分")},
                         {2, "6100", "50", "1110", "50", QStringLiteral("文具")},
                         {3, "6100", "30", "", "", QString()},
                         {4, "", "", "1110", "30", QString()}})
                    .ok());
    // 仕入／８月分 cuts to the same 仕入／ as ７月分, so the pair still has one entry.
    ASSERT_TRUE(f.write({{1, "5020", "100", "1110", "100", QStringLiteral("仕入／８月分")}}).ok());
    // Kept as the picker keeps it (up to the first "／"), once per pair; nothing for no text.
    EXPECT_EQ(learned("5020", "1110"), QStringList{QStringLiteral("仕入／")});
    EXPECT_EQ(learned("6100", "1110"), QStringList{QStringLiteral("文具")});
    EXPECT_TRUE(learned("6100", "").isEmpty());
}

// Category 25 on the debit is dropped and stored as NULL, while 20 on the credit is stored as is.
TEST(VoucherWrite, ACategoryAboveTheLastOneIsNotKept) {
    JournalFixture f;
    f.open();
    f.type({{1, "5020", "100", "1110", "100"}});
    std::vector<EntryRow> rows = readEntryRows(f.master);
    rows[0].debit.category = QStringLiteral("25");
    rows[0].credit.category = QStringLiteral("20");
    // Puts the edited categories back into the grid, where writeVoucher reads them.
    fillEntryRows(f.master, rows);
    ASSERT_TRUE(f.entry->writeVoucher().ok());
    // LflgS IS NULL yields 1 when the column is NULL, so the first column checks that nothing was
    // stored.
    Statement stored = f.unit.prepare(QStringLiteral("SELECT LflgS IS NULL, RflgS FROM denpyou1"));
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.integer(0), 1);
    EXPECT_EQ(stored.integer(1), 20);
}

// 2025-02-30 fills all three fields but is no calendar day, so the write stops with an Error whose
// message starts with kErrorPrefix; a day that is not a number fails as well.
TEST(VoucherWrite, DateFieldsThatAreNoDateStopWithTheErrorPrefix) {
    JournalFixture f;
    f.open();
    f.type({{1, "5020", "100", "1110", "100"}});
    f.entry->dateFields = {QStringLiteral("2025"), QStringLiteral("2"), QStringLiteral("30")};
    PutOutcome put = f.entry->writeVoucher();
    EXPECT_EQ(put.kind, Outcome::Kind::Error);
    EXPECT_TRUE(put.message.startsWith(QString::fromUtf8(kErrorPrefix))) << put.message.toStdString();
    f.entry->dateFields.day = QStringLiteral("x");
    EXPECT_FALSE(f.entry->writeVoucher().ok());
    EXPECT_TRUE(f.journal().isEmpty());
}

// Shapes that must be written: zero amounts with codes, one-sided lines, negative amounts, and
// lines whose sides differ while the voucher totals agree (700 + 300 = 1000).
TEST(VoucherWrite, AcceptedShapesOfVouchers) {
    struct Case {
        const char* name;
        std::vector<TypedLine> lines;
        QDate date;
        QStringList stored;
    };
    const Case cases[] = {
        {"zero amount with its code",
         {{1, "6100", "0", "1110", "0"}},
         QDate(2025, 1, 1),
         {"1/1 2025-01-01 6100 0 1110 0"}},
        {"one-sided compound lines",
         {{1, "5020", "10000", "", ""}, {2, "", "", "1110", "10000"}},
         QDate(2031, 12, 31),
         {"1/1 2031-12-31 5020 10000  ", "1/2 2031-12-31   1110 10000"}},
        {"negative reversal",
         {{1, "5020", "-500", "1110", "-500"}},
         QDate(2025, 6, 1),
         {"1/1 2025-06-01 5020 -500 1110 -500"}},
        {"compound with different sides",
         {{1, "5020", "700", "1110", "1000"}, {3, "6100", "300", "", ""}},
         QDate(2025, 6, 1),
         {"1/1 2025-06-01 5020 700 1110 1000", "1/3 2025-06-01 6100 300  "}},
    };
    for (const Case& c : cases) {
        JournalFixture f;
        f.open();
        PutOutcome put = f.write(c.lines, c.date);
        EXPECT_TRUE(put.ok()) << c.name << ": " << put.message.toStdString();
        EXPECT_TRUE(put.written) << c.name;
        EXPECT_EQ(f.journal(), c.stored) << c.name;
        // The next blank voucher keeps the date just used.
        EXPECT_EQ(f.entry->dateFields.year, QString::number(c.date.year())) << c.name;
        EXPECT_EQ(f.entry->dateFields.day, QString::number(c.date.day())) << c.name;
    }
}

// A voucher with no amounts writes as a success without storing anything: in new entry no number
// is used, and in correction the stored voucher is deleted.
TEST(VoucherWrite, VoucherWithoutAmountsDeletesInCorrectionAndUsesNoNumberInNewEntry) {
    JournalFixture f;
    f.store(1, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.open();
    PutOutcome put = f.entry->writeVoucher();  // the blank voucher 2
    EXPECT_TRUE(put.ok());
    // Still 2: no number was taken.
    EXPECT_EQ(f.entry->currentVoucherNo, 2);
    EXPECT_EQ(f.journal().size(), 1);

    f.entry->openForCorrection(1);
    f.type({{1, "", "", "", ""}});
    put = f.entry->writeVoucher();
    EXPECT_TRUE(put.ok());
    EXPECT_TRUE(f.journal().isEmpty());
    EXPECT_EQ(f.entry->list().count(), 0);
    // The journal is empty, so the screen falls back to blank voucher 1.
    EXPECT_EQ(f.entry->mode, EntryMode::NewVoucher);
    EXPECT_EQ(f.entry->currentVoucherNo, 1);
}

TEST(VoucherWrite, DescriptionsAreCutTo40BytesOfShiftJis) {
    JournalFixture f;
    f.open();
    // 41 bytes whose 40th byte starts a double-byte character: 39 bytes are kept.
    const QString text = QStringLiteral("a") + QStringLiteral("あ").repeated(20);
    ASSERT_TRUE(f.write({{1, "5020", "100", "1110", "100", text}}).ok());
    QString stored = f.unit.scalar(QStringLiteral("SELECT tekiyou1 FROM denpyou1")).toString();
    // The text is 1 + 2 × 20 = 41 bytes; the 20th あ would take bytes 40 and 41, so it is dropped
    // whole, leaving 1 + 2 × 19 = 39.
    EXPECT_EQ(stored, QStringLiteral("a") + QStringLiteral("あ").repeated(19));
    EXPECT_EQ(cp932::byteLength(stored), 39);
}

// The adjustment flag is written as FlgU = 1 on each line, cleared for the next blank voucher, and
// read back when the voucher is loaded again.
TEST(VoucherWrite, AdjustmentVoucherMarksEveryLine) {
    JournalFixture f;
    f.open();
    f.type({{1, "5020", "100", "", ""}, {2, "", "", "1110", "100"}});
    f.entry->adjustmentVoucher = true;
    ASSERT_TRUE(f.entry->writeVoucher().ok());
    EXPECT_FALSE(f.entry->adjustmentVoucher);  // the next blank voucher
    EXPECT_EQ(f.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE FlgU = 1")).toInt(), 2);
    f.entry->openForCorrection(1);
    EXPECT_TRUE(f.entry->adjustmentVoucher);
}

// A trigger that refuses lines described "壊す" stands in for any failing insert.
void breakInsertsOf(const Database& unit) {
    // RAISE(ABORT) fails only the insert it fires on; undoing the writer's other steps is left to
    // the code under test.
    unit.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON denpyou1 WHEN NEW.tekiyou1 = '壊す' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
}

// When one new line of a correction fails, the removal of the stored lines and all edits are
// undone, and the screen reloads the stored voucher.
TEST(VoucherWrite, AFailingLineRollsTheWholeCorrectionBack) {
    JournalFixture f;
    f.store(1, 1, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.store(1, 2, kDate, QStringLiteral("6100"), 50, QStringLiteral("1110"), 50);
    breakInsertsOf(f.unit);
    f.open();
    f.entry->openForCorrection(1);
    const QStringList before = f.journal();
    f.type({{1, "5020", "900", "1110", "900"}, {2, "6100", "50", "1110", "50", QStringLiteral("壊す")}});
    PutOutcome put = f.entry->writeVoucher();
    EXPECT_EQ(put.kind, Outcome::Kind::Error);
    EXPECT_EQ(put.message, QString::fromUtf8(kWriteFailed));
    EXPECT_EQ(put.earlierErrors, QStringList{QString::fromUtf8(kDuplicateLine) + QStringLiteral("1 - 2")});
    EXPECT_FALSE(put.written);
    EXPECT_EQ(f.journal(), before);  // the deletion of the old lines is undone too
    EXPECT_EQ(f.entry->list().count(), 1);
    // Reloaded from the journal: the unsaved edits are gone.
    EXPECT_EQ(f.entry->voucherLines[0].debit.amount, Money::fromYen(100));
}

// A new voucher whose insert fails leaves the journal empty and the blank number at 1, so the next
// try reuses it.
TEST(VoucherWrite, AFailingNewVoucherUsesNoNumber) {
    JournalFixture f;
    breakInsertsOf(f.unit);
    f.open();
    PutOutcome put = f.write({{1, "5020", "100", "1110", "100", QStringLiteral("壊す")}});
    EXPECT_FALSE(put.ok());
    EXPECT_TRUE(f.journal().isEmpty());
    EXPECT_EQ(f.entry->currentVoucherNo, 1);
    EXPECT_EQ(f.entry->list().count(), 0);
}

// Voucher 1 has 21 lines, one more than the 20-row grid; writing it as a correction is refused so
// the 21st line is not lost, while a copy writes only the 20 lines shown.
TEST(VoucherWrite, AVoucherLongerThanTheScreenIsNotCutByACorrection) {
    JournalFixture f;
    for (int sub = 1; sub <= 21; ++sub)
        f.store(1, sub, kDate, QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.open();
    f.entry->openForCorrection(1);
    EXPECT_EQ(f.entry->storedLineCount, 21);
    PutOutcome put = f.entry->writeVoucher();
    EXPECT_EQ(put.message, QString::fromUtf8(kVoucherTooLong));
    EXPECT_EQ(f.journal().size(), 21);
    // Copied as a new voucher it may be written: the original keeps its lines.
    f.entry->copyAsNew();
    EXPECT_TRUE(f.entry->writeVoucher().ok());
    // The 21 original lines plus the 20 copied ones make 41.
    EXPECT_EQ(f.journal().size(), 41);
}

// Amounts are exact decimals: 0.1 + 0.2 equals 0.3, and 3,000,000,000, which is beyond a 32-bit
// int, still sums.
TEST(VoucherTotals, ExactSumsAndTheirDisplay) {
    JournalFixture f;
    f.open();
    f.type({{1, "5020", "0.1", "", ""},
            {2, "5020", "0.2", "1110", "0.3"},
            {3, "6100", "3000000000", "1110", "3000000000"}});
    const VoucherTotals& totals = f.entry->refreshTotals();
    // count is 20 with three lines typed: it matches the grid's rows, not the lines filled.
    EXPECT_EQ(totals.count, 20);
    EXPECT_EQ(totals.debit, totals.credit);  // 0.1 + 0.2 == 0.3, exactly
    // The total 3,000,000,000.3 is shown without its fraction, grouped by thousands and
    // right-aligned to 17 characters; an absent total shows as 0 in the same width.
    EXPECT_EQ(formatTotal(totals.debit), QStringLiteral("    3,000,000,000"));
    EXPECT_EQ(formatTotal(std::nullopt), QStringLiteral("                0"));
}

// storeCategoryLabels takes a 1-based row: 2 labels rows[1] from debit category 8 and credit "x",
// and stores the debit label into the grid.
TEST(VoucherTaxLabels, DataGet2LabelsTheRowFromItsCategories) {
    JournalFixture f;
    f.open();
    std::vector<EntryRow> rows = readEntryRows(f.master);
    rows[1].debit.category = QStringLiteral("8");
    rows[1].credit.category = QStringLiteral("x");  // not a number: read as 0
    fillEntryRows(f.master, rows);
    auto labels = f.entry->storeCategoryLabels(2);
    EXPECT_EQ(labels.first, QStringLiteral("経過8%(50%)"));
    EXPECT_EQ(labels.second, QStringLiteral("   非課税"));
    EXPECT_EQ(readEntryRows(f.master)[1].debit.categoryLabel, QStringLiteral("経過8%(50%)"));
    // An empty category, 12 and 17 each give no label.
    EXPECT_TRUE(taxCategoryLabel(f.workspace.state, QString()).isEmpty());
    EXPECT_TRUE(taxCategoryLabel(f.workspace.state, QStringLiteral("12")).isEmpty());
    EXPECT_TRUE(taxCategoryLabel(f.workspace.state, QStringLiteral("17")).isEmpty());
}

// The proposal depends on the account's tax flag, the category already filled, the last debit and
// credit codes, the tax mode and a default, here 8.
TEST(TaxCategoryProposal, ProposesFromTheDefaultOrTheAccountFlag) {
    struct Case {
        const char* name;
        QString flag, category, lastDebit, lastCredit;
        int taxMode;
        QString expected;
        bool toField;
    };
    const QString def = QStringLiteral("8");
    const Case cases[] = {
        {"no tax flag empties", "", "3", "5020", "1110", kTaxModeGeneral, "", false},
        {"general: the default", "1", "", "5020", "1110", kTaxModeGeneral, "8", true},
        {"simplified: the account flag", "5", "", "4010", "1110", kTaxModeSimplified, "5", true},
        {"filled category kept", "1", "2", "5020", "1110", kTaxModeGeneral, "2", true},
        {"same codes: nothing proposed", "1", "", "5020", "5020", kTaxModeGeneral, "", true},
    };
    for (const Case& c : cases) {
        TaxProposal proposal = proposeTaxCategory(c.flag, c.category, c.lastDebit, c.lastCredit, c.taxMode, def);
        EXPECT_EQ(proposal.category, c.expected) << c.name;
        EXPECT_EQ(proposal.toCategoryField, c.toField) << c.name;
    }
    // Under the general mode, the starting category switches on 2019-10-01: 2 the day before, 3
    // from that day on; the simplified mode starts with none.
    const QDate change(2019, 10, 1);
    EXPECT_EQ(startingTaxCategory(kTaxModeGeneral, QDate(2019, 9, 30), change), QStringLiteral("2"));
    EXPECT_EQ(startingTaxCategory(kTaxModeGeneral, change, change), QStringLiteral("3"));
    EXPECT_TRUE(startingTaxCategory(kTaxModeSimplified, change, change).isEmpty());
}

// The default starts at 3 for this fixture; leaving the category field with 8 makes 8 the next
// proposal, and leaving it empty keeps 8.
TEST(TaxCategoryProposal, TheCategoryLastLeftBecomesTheNextProposal) {
    JournalFixture f;
    f.open();
    EXPECT_EQ(f.entry->defaultTaxCategory, QStringLiteral("3"));
    f.entry->categoryFieldLeft(QStringLiteral("8"));
    f.entry->categoryFieldLeft(QString());  // left empty: no change
    EntryRow row;
    row.credit.taxFlag = QStringLiteral("1");
    f.entry->lastDebitCode = QStringLiteral("1110");
    f.entry->lastCreditCode = QStringLiteral("4010");
    // The credit tax flag is set and the last codes differ, so 8 goes into the credit category and
    // toCategoryField is set.
    EXPECT_TRUE(f.entry->proposeTaxCategory(row, false).toCategoryField);
    EXPECT_EQ(row.credit.category, QStringLiteral("8"));
}

}  // namespace
}  // namespace mdr::test
