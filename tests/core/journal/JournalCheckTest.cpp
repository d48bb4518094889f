// The journal check and the journal lines of the list page.

#include "core/journal/JournalFixture.h"
#include "journal/JournalCheck.h"
#include "journal/JournalLines.h"
#include "journal/JournalStatements.h"
#include "tax/TaxCategories.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

QString describe(const CheckFinding& f) {
    return QStringLiteral("%1/%2 %3 [%4|%5|%6|%7] %8 %9")
        .arg(f.denpyoNo)
        .arg(f.denpyoSub)
        .arg(f.BumonCD ? QString::number(*f.BumonCD) : QStringLiteral("-"))
        .arg(f.LkamokuCD, f.LHkamokuCD, f.RkamokuCD, f.RHkamokuCD, f.hizuke.toString(Qt::ISODate), f.Memo);
}

TEST(JournalCheck, ListsUnknownCodesAndMissingSubAccountsAndClearsStrayCategories) {
    JournalFixture f;
    f.unit.exec(QStringLiteral("UPDATE kamoku SET FlgD = 1 WHERE code IN ('1120', '2020')"));
    f.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1 WHERE code = '5020'"));
    f.unit.exec(QStringLiteral(
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, RHcode, LflgS, RflgS, FlgT) VALUES "
        "(1, 1, '2025-04-01', '5020', '', '1110', '', 3, 3, NULL),"          // clean; 1110 has no tax flag
        "(2, 1, '2025-04-02', '8888', '', '7777', '', NULL, NULL, 4),"       // two unknown codes
        "(2, 3, '2025-04-02', '1120', '', '2020', NULL, NULL, NULL, NULL),"  // two missing sub-accounts
        "(3, 1, '2025-04-03', '1120', '001', '', '', NULL, NULL, NULL)"));   // given: fine
    recreateEntryTables(f.master);
    JournalCheckResult result = checkJournal(f.unit, f.master, kTaxModeGeneral);
    QStringList found;
    for (const CheckFinding& finding : result.findings) found << describe(finding);
    EXPECT_EQ(found, (QStringList{
                         "2/1 4 [8888(?\?)|||] 2025-04-02 不正な科目コード",
                         "2/1 4 [||7777(?\?)|] 2025-04-02 不正な科目コード",
                         "2/3 - [1120|???||] 2025-04-02 補助科目がない",
                         "2/3 - [||2020|???] 2025-04-02 補助科目がない",
                     }));
    // A run that finds something ends Done. A run with no findings ends as Information carrying
    // kJournalCheckClean, as the second run below shows.
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Done);
    EXPECT_EQ(result.clearedCategories, 1);
    Statement line = f.unit.prepare(QStringLiteral("SELECT LflgS, RflgS FROM denpyou1 WHERE SNo = 1"));
    ASSERT_TRUE(line.step());
    EXPECT_EQ(line.integer(0), 3);  // 5020 is taxable: kept
    EXPECT_TRUE(line.isNull(1));

    // Mended, the next run finds nothing and says so; the old findings are gone.
    f.unit.exec(QStringLiteral("DELETE FROM denpyou1 WHERE SNo = 2"));
    // The same result variable is reused, so an empty findings list proves that the earlier
    // findings are not carried over.
    result = checkJournal(f.unit, f.master, kTaxModeGeneral);
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information);
    EXPECT_EQ(result.outcome.message, QString::fromUtf8(kJournalCheckClean));
}

TEST(JournalCheck, TransitionalCategoriesMustSuitTheLinesDate) {
    JournalFixture f;
    f.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1 WHERE code IN ('5020', '6100')"));
    f.unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, RHcode, LflgS, RflgS) VALUES "
                       "(1, 1, '2026-09-30', '5020', '', '1110', '', 7, NULL),"  // last day of 80%
                       "(2, 1, '2026-11-01', '5020', '', '1110', '', 7, NULL),"  // 70% by now: 14 fits
                       "(3, 1, '2026-11-01', '6100', '', '1110', '', 13, NULL),"
                       "(4, 1, '2026-11-01', '6100', '', '1110', '', 3, NULL),"    // not transitional
                       "(5, 1, '2029-01-01', '6100', '', '1110', '', 15, NULL),"   // 50% by now: 8 fits
                       "(6, 1, '2032-01-01', '6100', '', '1110', '', 16, NULL),"   // nothing deductible: no code fits
                       "(7, 1, '2023-09-30', '6100', '', '1110', '', 6, NULL)"));  // before the measure
    recreateEntryTables(f.master);
    // No FlgT is given, so every finding shows "-" for the department.
    JournalCheckResult result = checkJournal(f.unit, f.master, kTaxModeGeneral);
    QStringList found;
    for (const CheckFinding& finding : result.findings) found << describe(finding);
    EXPECT_EQ(found, (QStringList{
                         "2/1 - [5020|||] 2026-11-01 区分7は日付に合わない→14",
                         "5/1 - [6100|||] 2029-01-01 区分15は日付に合わない→8",
                         "6/1 - [6100|||] 2032-01-01 区分16は日付に合わない",
                         "7/1 - [6100|||] 2023-09-30 区分6は日付に合わない",
                     }));

    // Under the simplified method the same codes are business classes: nothing to flag.
    result = checkJournal(f.unit, f.master, kTaxModeSimplified);
    // The rows and flags are unchanged; only the mode decides that these values are not checked
    // against dates.
    EXPECT_TRUE(result.findings.empty());
}

// Without a period, the lines come in SNo order. With a period, only lines dated inside it are
// given, in date order: voucher 2 (May 1) comes before voucher 1 (May 2), and voucher 3 (June) is
// left out. Code 9999 has no name, yet its line is still listed with an empty name.
TEST(JournalLines, AllInNumberOrderOrAPeriodInDateOrderWithNamesWithoutBlanks) {
    JournalFixture f;
    f.store(1, 1, QStringLiteral("2025-05-02"), QStringLiteral("5020"), 100, QStringLiteral("1110"), 100);
    f.store(2, 1, QStringLiteral("2025-05-01"), QStringLiteral("6100"), 50, QStringLiteral("9999"), 50);
    f.store(3, 1, QStringLiteral("2025-06-01"), QStringLiteral("6100"), 50, QStringLiteral("1110"), 50);
    // Each line is formatted as "SNo Lkamoku Rkamoku", so an unnamed right account leaves a
    // trailing space in the expected text.
    auto collect = [&](std::optional<std::pair<QDate, QDate>> period) {
        QStringList lines;
        forEachJournalLine(f.unit, period, [&](const JournalLine& line) {
            lines << QStringLiteral("%1 %2 %3").arg(line.SNo).arg(line.Lkamoku, line.Rkamoku);
        });
        return lines;
    };
    EXPECT_EQ(collect(std::nullopt), (QStringList{"1 仕入 現金", "2 消耗品費 ", "3 消耗品費 現金"}));
    EXPECT_EQ(collect(std::pair{QDate(2025, 5, 1), QDate(2025, 5, 31)}), (QStringList{"2 消耗品費 ", "1 仕入 現金"}));
}

// On a large journal a statement that sorts or scans the table instead of an index is too slow
// for the entry screen.
TEST(JournalStatements, AreAnsweredFromIndexes) {
    // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the step's detail text. SEARCH steps
    // always pass; only SCAN steps and temporary sorts are checked.
    JournalFixture f;
    for (const journal_sql::NamedStatement& statement : journal_sql::kReadingStatements) {
        Statement plan = f.unit.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(statement.sql));
        QStringList steps;
        while (plan.step()) steps << plan.text(3);
        for (const QString& step : steps) {
            // A "USE TEMP B-TREE" step means SQLite sorts or groups the rows itself because no
            // index gives that order.
            EXPECT_FALSE(step.contains(QStringLiteral("TEMP B-TREE"))) << statement.name << ": " << step.toStdString();
            if (step.startsWith(QStringLiteral("SCAN"))) {
                // A SCAN that names no index reads the whole table.
                EXPECT_TRUE(step.contains(QStringLiteral("INDEX"))) << statement.name << ": " << step.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace mdr::test
