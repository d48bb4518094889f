// The journal book's rows and its run, the print preferences of Regist row 1, and the two lists
// of the account editor.

#include "core/reports/ReportFixture.h"
#include "reports/ChartLists.h"
#include "reports/JournalBook.h"
#include "reports/JournalPrintChoices.h"
#include "tax/SpecialNotationStore.h"

#include <gtest/gtest.h>

namespace mdr::test {
namespace {

TEST(JournalPrintChoicesTest, StoredInRegistRowOneAndReadBackWithinTheirItems) {
    ReportFixture fx;
    // No row yet: the first item of every choice.
    JournalPrintChoices choices = readJournalPrintChoices(fx.master);
    EXPECT_EQ(choices.form, 0);
    EXPECT_EQ(choices.pageBreak, 0);
    EXPECT_TRUE(choices.fromNumber.isEmpty());

    choices.form = kFormB5;
    choices.order = 1;
    choices.receipt = 1;
    choices.kinds = 1;
    choices.fromNumber = QStringLiteral("12");
    choices.toNumber = QString(60, QLatin1Char('9'));
    storeVoucherPrintChoices(fx.master, choices);
    storeJournalBookChoice(fx.master, 1);
    const JournalPrintChoices stored = readJournalPrintChoices(fx.master);
    EXPECT_EQ(stored.form, kFormB5);
    EXPECT_EQ(stored.order, 1);
    EXPECT_EQ(stored.receipt, 1);
    EXPECT_EQ(stored.kinds, 1);
    EXPECT_EQ(stored.fromNumber, QStringLiteral("12"));
    EXPECT_EQ(stored.toNumber, QString(50, QLatin1Char('9')));  // VARCHAR(50)
    EXPECT_EQ(stored.pageBreak, 1);
    EXPECT_EQ(fx.master.scalar(QStringLiteral("SELECT COUNT(*) FROM Regist")).toInt(), 1);

    // A value no item has reads as the first item.
    fx.master.exec(QStringLiteral("UPDATE Regist SET P1 = 7, P3 = -1 WHERE ID = 1"));
    EXPECT_EQ(readJournalPrintChoices(fx.master).form, 0);
    EXPECT_EQ(readJournalPrintChoices(fx.master).pageBreak, 0);
}

TEST(JournalBookTest, LinesOfThePeriodInDateOrderWithNamesLabelsAndNotation) {
    ReportFixture fx;
    SpecialNotationStore(fx.unit).seedIfEmpty();
    fx.store({2, 1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), 1100, QStringLiteral("1110"), 1100,
              QStringLiteral("文具"), 3, QVariant(), 1, 7});
    fx.store({1, 2, QStringLiteral("2025-04-02"), QString(), QVariant(), QStringLiteral("4010"), 500});
    fx.store({1, 1, QStringLiteral("2025-04-02"), QStringLiteral("1110"), 500, QString(), QVariant()});
    fx.store({3, 1, QStringLiteral("2025-05-01"), QStringLiteral("6100"), 1, QStringLiteral("1110"), 1});

    const ReportRows rows = journalBookRows(fx.unit, fx.workspace.state, QDate(2025, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(rows.size(), 3);
    QStringList numbers;
    for (const QVariantMap& row : rows) numbers << row.value("伝票番号").toString();
    EXPECT_EQ(numbers, (QStringList{"2 - 1", "1 - 1", "1 - 2"}));
    const QVariantMap& first = rows[0];
    EXPECT_EQ(first.value("hizuke").toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(first.value("L科目名").toString(), QStringLiteral("消耗品費"));
    EXPECT_EQ(first.value("Lkingaku").value<Money>(), Money::fromYen(1100));
    EXPECT_EQ(first.value("LkubunS").toString(), QStringLiteral("   10%"));
    EXPECT_EQ(first.value("FlgXmei").toString(), QStringLiteral("３万円未満の公共交通"));
    EXPECT_EQ(first.value("cnect").toInt(), 7);
    // An unused side stays empty.
    EXPECT_FALSE(rows[1].value("Rkingaku").isValid());
    EXPECT_TRUE(rows[1].value("R科目名").toString().isEmpty());
}

TEST(JournalBookTest, RunStoresThePeriodAndTheFacilityNameWithoutBlanks) {
    ReportFixture fx;
    prepareJournalBook(fx.unit, QDate(2025, 5, 1), QDate(2025, 5, 31));
    Statement head = fx.unit.prepare(QStringLiteral("SELECT \"施設名\", \"自期日\", \"至期日\" FROM Head"));
    ASSERT_TRUE(head.step());
    EXPECT_EQ(head.text(0), QStringLiteral("山田商店本店"));
    EXPECT_EQ(head.date(1), QDate(2025, 5, 1));
    EXPECT_EQ(head.date(2), QDate(2025, 5, 31));
}

TEST(ChartListsTest, AccountsInCodeOrderAndSubAccountsWithTheirAccounts) {
    ReportFixture fx;
    const ReportRows accounts = accountListRows(fx.unit);
    ASSERT_GT(accounts.size(), 50);
    EXPECT_EQ(accounts.front().value("code").toString(), QStringLiteral("1000"));
    for (qsizetype i = 1; i < accounts.size(); ++i)
        ASSERT_LT(accounts[i - 1].value("code").toString(), accounts[i].value("code").toString());
    const auto cash = std::find_if(accounts.begin(), accounts.end(),
                                   [](const QVariantMap& row) { return row.value("code") == QStringLiteral("1110"); });
    ASSERT_NE(cash, accounts.end());
    // Blanks of the name are kept: they indent the chart.
    EXPECT_EQ(cash->value("科目名").toString(), QStringLiteral("　　　現　　金"));
    EXPECT_EQ(cash->value("FlgA").toInt(), 0);
    EXPECT_EQ(cash->value("FlgE").toInt(), 1);
    EXPECT_FALSE(cash->value("FlgD").isValid());

    fx.unit.exec(
        QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '002', 'B銀行'), "
                       "('1120', '001', 'A銀行'), ('1110', '001', '金庫'), ('9990', '001', '科目なし')"));
    QStringList subAccounts;
    for (const QVariantMap& row : subAccountListRows(fx.unit))
        subAccounts << QStringList{row.value("code").toString(), row.value("科目名").toString(),
                                   row.value("hojo_CD").toString(), row.value("補助科目名").toString()}
                           .join(QLatin1Char('|'));
    EXPECT_EQ(subAccounts, (QStringList{"1110|　　　現　　金|001|金庫", "1120|　　　普通預金１|001|A銀行",
                                        "1120|　　　普通預金１|002|B銀行", "9990||001|科目なし"}));
}

}  // namespace
}  // namespace mdr::test
