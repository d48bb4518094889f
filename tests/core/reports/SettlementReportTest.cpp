// The settlement report's data: the two-column balance sheet in WTBL (the side with more lines
// runs on with the other column empty), the appropriation of profit with and without a profit
// line, the values it keeps in Head, and its note file read from another program and written
// back as RTF.

#include "core/reports/ReportsFixture.h"

#include "common/RichText.h"
#include "reports/SettlementReport.h"

#include <QDir>
#include <QFile>

using namespace mdr;

namespace {

// Adds a master handle on top of ReportsFixture, and must call the base SetUp first.
class SettlementReportTest : public test::ReportsFixture {
protected:
    Database master;

    void SetUp() override {
        ReportsFixture::SetUp();
        dir.openMaster(master);
    }

    // Formats one column of a two-column row: the prefix picks the 借方 or 貸方 fields, and an absent
    // amount prints "-". For example, 2500 with a NULL balance becomes "2500 -".
    static QString side(const QVariantMap& row, const char* prefix) {
        const QString p = QString::fromUtf8(prefix);
        const QVariant amount = row.value(p + QStringLiteral("金額"));
        return row.value(p + QStringLiteral("code")).toString() + " " +
               (amount.isValid() ? amount.value<Money>().toPlainString() : QStringLiteral("-"));
    }
};

TEST_F(SettlementReportTest, TwoColumnBalanceSheetRunsOnWhenOneSideIsLonger) {
    // A small chart: two asset lines and their total, four lines on the other side.
    unit.exec("DELETE FROM kamoku");
    // FlgC 0 puts a line on the left and FlgC 1 on the right. 4010 has FlgB 2 and stays off the
    // sheet.
    unit.exec(
        "INSERT INTO kamoku (code, \"科目名\", FlgA, FlgB, FlgC, \"残高合計\") VALUES "
        "('1000', '資産', 3, 1, 0, 300), ('1110', '現金', 0, 1, 0, 300), ('1490', '資産合計', 4, 1, 0, 300), "
        "('2000', '負債', 3, 1, 1, 100), ('2010', '買掛金', 0, 1, 1, 100), ('2500', NULL, NULL, 1, 1, NULL), "
        "('3000', '資本', 3, 1, 1, 200), ('3010', '資本金', 0, 1, 1, 200), "
        "('4010', '売上', 0, 2, 1, 999), "
        "('9910', '借方合計', 5, 1, 0, 300), ('9920', '貸方合計', 5, 1, 1, 300)");
    const TwoColumnTotals totals = buildTwoColumnBalanceSheet(master, unit);
    EXPECT_EQ(totals.left, Money::fromYen(300));
    EXPECT_EQ(totals.right, Money::fromYen(300));

    QStringList lines;
    for (const QVariantMap& row : twoColumnRows(master))
        lines << row.value("SNo").toString() + ": " + side(row, "借方") + " | " + side(row, "貸方");
    // The left side has three lines and the right five, so rows 4 and 5 have an empty left code
    // and no amount.
    EXPECT_EQ(lines, (QStringList{"1: 1000 300 | 2000 100", "2: 1110 300 | 2010 100", "3: 1490 300 | 2500 -",
                                  "4:  - | 3000 200", "5:  - | 3010 200"}));

    // Built again from scratch on the next print.
    unit.exec("DELETE FROM kamoku WHERE code IN ('3000', '3010')");
    buildTwoColumnBalanceSheet(master, unit);
    // With the capital lines gone, the right side has three lines and so does the table, which
    // shows the rebuild replaces the earlier rows instead of adding to them.
    EXPECT_EQ(twoColumnRows(master).size(), 3);
}

TEST_F(SettlementReportTest, BalanceSheetOfAComputedManufacturingYearBalances) {
    unit.exec("DELETE FROM kamoku");
    loadChartTemplate(unit, dir.path(), 3);
    post("2025-04-01", "1120", "3010", 3000000);
    post("2025-04-10", "7120", "2020", 800000);
    post("2025-04-25", "7210", "1120", 400000);
    post("2025-05-20", "1210", "4010", 2500000);
    post("2025-06-01", "6080", "1110", 15000);
    computePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));
    const TwoColumnTotals totals = buildTwoColumnBalanceSheet(master, unit);
    EXPECT_EQ(totals.left, totals.right);
    // The right side is capital 3000000, plus payable 800000, plus profit 2500000 − 800000 −
    // 400000 − 15000 = 1285000. The left side is bank 2600000, plus receivable 2500000, minus cash
    // 15000, which gives the same total.
    EXPECT_EQ(totals.left, Money::fromYen(3000000 + 800000 + 1285000));
    EXPECT_EQ(money("9910", "残高合計"), totals.left.toPlainString());
}

TEST_F(SettlementReportTest, AppropriationWithAndWithoutAProfitLine) {
    // The nullopt reserve reads back as nullopt, not as zero.
    storeSettlementValues(unit, {5, Money::fromYen(100000), Money::fromYen(50000), std::nullopt});
    const SettlementValues stored = readSettlementValues(unit);
    EXPECT_EQ(stored.periodNumber, 5);
    EXPECT_EQ(stored.dividends, Money::fromYen(100000));
    EXPECT_EQ(stored.reserve, std::nullopt);

    set("3520", "残高合計", 400000);  // the balance sheet's profit line (FlgE 10)
    Appropriation figures = readAppropriation(unit);
    EXPECT_EQ(figures.unappropriated, Money::fromYen(400000));
    EXPECT_EQ(figures.total, Money::fromYen(150000));
    // The 150000 total is 100000 + 50000, and 400000 − 150000 leaves 250000 carried forward.
    EXPECT_EQ(figures.carriedForward, Money::fromYen(250000));

    set("3520", "FlgE", QVariant());
    figures = readAppropriation(unit);
    EXPECT_EQ(figures.unappropriated, Money());
    EXPECT_EQ(figures.carriedForward, Money::fromYen(-150000));
}

TEST_F(SettlementReportTest, NoteFileFromAnotherProgramAndBack) {
    const QString folder = dir.file(QStringLiteral("unit"));
    const QString note = QDir(folder).filePath(QStringLiteral("Memo1.rih"));
    // A missing note file reads as an empty string, not an error.
    EXPECT_EQ(readSettlementNote(folder), QString()) << "no file yet";

    ASSERT_TRUE(QFile::copy(QStringLiteral(MDR_FIXTURES "/notes/note-from-another-program.rtf"), note));
    const QString text = readSettlementNote(folder);
    EXPECT_TRUE(text.startsWith(QStringLiteral("１．重要な会計方針\n棚卸資産の評価基準は最終仕入原価法による。")))
        << text.toStdString();

    const QString edited = text + QStringLiteral("\n３．追記 髙");
    ASSERT_TRUE(writeSettlementNote(folder, edited).ok());
    QFile written(note);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The edited note is written back as RTF, and reading it returns exactly the edited text.
    EXPECT_TRUE(richtext::isRichText(written.readAll()));
    EXPECT_EQ(readSettlementNote(folder), edited);
}

}  // namespace
