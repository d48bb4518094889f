// What the pickers read: the chart with the rules of the account picker, the sub-accounts
// with their account names, and the nearest match of a typed code.

#include "accounts/ChartTemplates.h"
#include "accounts/PickerQueries.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

using namespace mdr;

TEST(PickerQueries, NearestIndexOfATypedCode) {
    const QVector<QString> keys = {QStringLiteral("1000"), QStringLiteral("1110"), QStringLiteral("5200"),
                                   QStringLiteral("6100"), QStringLiteral("6110")};
    const struct {
        const char* typed;
        int index;
    } cases[] = {
        {"", 0},  {"1", 0},  {"11", 1},  {"1110", 1}, {"1111", 2},
        {"5", 2}, {"61", 3}, {"611", 4}, {"7", 4},  // after every key: the last row
        {"0", 0},
    };
    // The result is the first key not below the typed text. So 1111 gives 5200 at index 2, 0 gives
    // 1000 at index 0, and text past every key gives the last index.
    for (const auto& c : cases) EXPECT_EQ(nearestIndex(keys, QString::fromLatin1(c.typed)), c.index) << c.typed;
    // An empty key list gives -1.
    EXPECT_EQ(nearestIndex({}, QStringLiteral("1")), -1);
}

TEST(PickerQueries, ChartRowsCarryThePickerRules) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("unit"), unit);
    loadChartTemplate(unit, dir.path(), 0);
    // 5999 carries FlgA 0 and FlgE 50 alongside the template rows. 5998 has nothing but a code.
    unit.exec(QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA, FlgE) VALUES ('5999', 'x', 0, 50)"));
    unit.exec(QStringLiteral("INSERT INTO kamoku (code) VALUES ('5998')"));  // blank line

    const QVector<PickerAccount> rows = PickerQueries(unit).accounts();
    // Finds a row by code. A missing code fails the test and yields a default row.
    auto row = [&](const char* code) {
        for (const PickerAccount& account : rows)
            if (account.code == QLatin1String(code)) return account;
        ADD_FAILURE() << code;
        return PickerAccount{};
    };
    // Codes rise strictly, so the rows come in code order with no repeats.
    for (int i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].code, rows[i].code);

    const struct {
        const char* code;
        bool standsOut, enter, doubleClick;
    } cases[] = {
        {"1000", true, false, false},  // heading
        {"1110", false, true, true},   // posting account, small item (FlgE 1)
        {"3520", true, true, false},   // profit row of the balance sheet (FlgE 10)
        {"6810", true, true, false},   // profit row of profit and loss (FlgE 20)
        {"5999", false, false, true},  // FlgE 50
        {"5998", true, false, false},  // blank line
    };
    // Headings and blank lines stand out and are chosen by neither Enter nor double-click. 5999 is
    // chosen by double-click only.
    for (const auto& c : cases) {
        const PickerAccount account = row(c.code);
        EXPECT_EQ(account.standsOut(), c.standsOut) << c.code;
        EXPECT_EQ(account.chosenByEnter(), c.enter) << c.code;
        EXPECT_EQ(account.chosenByDoubleClick(), c.doubleClick) << c.code;
    }
}

TEST(PickerQueries, SubAccountsInCodeOrderWithTheirAccountNames) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("unit"), unit);
    loadChartTemplate(unit, dir.path(), 0);
    // Rows are inserted out of code order, and 8888 is not in the chart.
    unit.execScript(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '002', 'みどり銀行');"
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', 'あおば銀行');"
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1110', '001', '本店');"
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('8888', '001', '迷子');"));
    const PickerQueries queries(unit);

    QStringList all;
    for (const PickerSubAccount& row : queries.allSubAccounts())
        all << QStringList{row.accountCode, row.accountName, row.subCode, row.subName}.join(QLatin1Char('|'));
    // Rows come ordered by account code, then sub code. 8888 keeps an empty account name rather
    // than being dropped.
    EXPECT_EQ(all,
              (QStringList{QStringLiteral("1110|　　　現　　金|001|本店"),
                           QStringLiteral("1120|　　　普通預金１|001|あおば銀行"),
                           QStringLiteral("1120|　　　普通預金１|002|みどり銀行"), QStringLiteral("8888||001|迷子")}));

    // Only the rows of 1120 come back, in sub code order.
    const QVector<PickerSubAccount> bank = queries.subAccountsOf(QStringLiteral("1120"));
    ASSERT_EQ(bank.size(), 2);
    EXPECT_EQ(bank[0].subCode, QStringLiteral("001"));
    EXPECT_EQ(bank[1].subName, QStringLiteral("みどり銀行"));
    // An account with no sub-accounts gives an empty list.
    EXPECT_TRUE(queries.subAccountsOf(QStringLiteral("6110")).isEmpty());
}
