// The trial balance read from a computed period: which rows "0円印刷 しない" keeps on the screen
// and on the prints, the prints' order and sub-account rows, the totals of a tab and the texts
// of the grid.

#include "core/reports/ReportsFixture.h"

#include "accounts/ChartTemplates.h"
#include "reports/TrialBalance.h"

#include <QSet>

using namespace mdr;

namespace {

// Codes of screen rows, one per row.
QStringList codesOf(const std::vector<TrialBalanceRow>& rows) {
    QStringList codes;
    for (const TrialBalanceRow& row : rows) codes << row.code;
    return codes;
}

// Unlike the statements' helper, this takes every print row, sub-account rows included, so an
// account with two sub-accounts counts twice.
QStringList codesOf(const ReportRows& rows) {
    QStringList codes;
    for (const QVariantMap& row : rows) codes << row.value(QStringLiteral("code")).toString();
    return codes;
}

class TrialBalanceTest : public test::ReportsFixture {
protected:
    // Balance-sheet vouchers only, so the income statement has no movement at all; previous-year
    // figures on three expense accounts.
    void balanceSheetJournal() {
        // Falls before the April period, so it forms the opening balances of cash and capital.
        post("2025-02-10", "1110", "3010", 100000);  // before the period
        // The only movement inside the period, between two balance-sheet accounts.
        post("2025-05-01", "1210", "1110", 30000);
        set("6030", "予算", 12000);     // 予算 only
        set("6060", "当初予算", 7000);  // 当初予算 only
        set("6100", "予算", 5000);
        set("6100", "当初予算", 5000);  // both
        // The computation comes after the figures are set, so the rows read them.
        computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    }
};

// The cases list each code with whether "しない" keeps it and why.
TEST_F(TrialBalanceTest, HideLeavesOutRowsWithoutFiguresOnTheScreen) {
    balanceSheetJournal();
    const QStringList balanceSheet = codesOf(trialBalanceRows(unit, TrialBalanceTab::BalanceSheet, ZeroRows::Hide));
    const QStringList income = codesOf(trialBalanceRows(unit, TrialBalanceTab::IncomeStatement, ZeroRows::Hide));
    struct Case {
        const char* code;
        bool shown;
        const char* why;
    };
    const Case balanceCases[] = {
        {"1110", true, "cash with movement"},
        {"1100", true, "small heading summing cash"},
        {"1120", false, "bank account without figures"},
        {"1500", false, "blank row below 3000"},
        {"1000", true, "top heading"},
        {"1490", true, "total row"},
        {"3510", true, "capital section from 3000, all zero"},
        {"3520", true, "profit row of the balance sheet"},
        {"3540", true, "blank row in the capital section"},
        {"9910", true, "side total"},
    };
    // Each failure names the code and the reason.
    for (const Case& c : balanceCases) EXPECT_EQ(balanceSheet.contains(c.code), c.shown) << c.code << " " << c.why;
    const Case incomeCases[] = {
        {"4010", false, "sales without figures"},
        {"6010", false, "expense without movement or previous-year figure"},
        {"6030", true, "予算 only"},
        {"6060", false, "当初予算 only: the screen tests 予算"},
        {"6100", true, "both figures"},
        {"6810", true, "profit row (FlgE 20), all zero"},
        {"6000", true, "top heading"},
        {"6410", true, "total row"},
        {"6420", false, "blank row"},
        {"9930", true, "side total"},
    };
    for (const Case& c : incomeCases) EXPECT_EQ(income.contains(c.code), c.shown) << c.code << " " << c.why;

    // "する" shows every row of the statement, in code order.
    for (int tab = 0; tab < kTrialBalanceTabCount; ++tab) {
        // Tab index tab matches kamoku rows whose FlgB is tab + 1.
        Statement count = unit.prepare(QStringLiteral("SELECT count(*) FROM kamoku WHERE FlgB = :b"));
        count.bind(":b", tab + 1);
        count.step();
        const QStringList all = codesOf(trialBalanceRows(unit, tabAt(tab), ZeroRows::Show));
        EXPECT_EQ(all.size(), count.integer(0)) << tab;
        QStringList sorted = all;
        sorted.sort();
        // A sorted copy proves code order; four-digit codes sort as text the same as numbers.
        EXPECT_EQ(all, sorted) << tab;
    }
}

// The trial balance prints test 当初予算 while its screen tests 予算, the reverse of the statements.
TEST_F(TrialBalanceTest, PrintsTestTheInitialPreviousYearFigure) {
    balanceSheetJournal();
    // Both prints are checked with the same expectations; the trace labels which one failed.
    for (bool printB : {false, true}) {
        const ReportRows rows = printB ? trialBalancePrintBRows(unit, TrialBalanceTab::IncomeStatement, ZeroRows::Hide)
                                       : trialBalancePrintARows(unit, TrialBalanceTab::IncomeStatement, ZeroRows::Hide);
        const QStringList codes = codesOf(rows);
        SCOPED_TRACE(printB ? "print B" : "print A");
        EXPECT_FALSE(codes.contains("6030"));  // shown on the screen, 当初予算 is 0
        EXPECT_TRUE(codes.contains("6060"));   // hidden on the screen, 当初予算 is 7000
        EXPECT_TRUE(codes.contains("6100"));
        EXPECT_TRUE(codes.contains("6810"));
        EXPECT_FALSE(codes.contains("6010"));
        EXPECT_FALSE(codes.contains("9930"));  // no side totals on the income statement's prints
        EXPECT_FALSE(codes.contains("9940"));
    }
    // The balance sheet's prints keep the screen's condition.
    const QStringList balance = codesOf(trialBalancePrintARows(unit, TrialBalanceTab::BalanceSheet, ZeroRows::Hide));
    // The balance sheet's prints keep 3510 (capital section) and drop 1120, like the screen.
    EXPECT_TRUE(balance.contains("3510"));
    EXPECT_FALSE(balance.contains("1120"));
    // With "する" the condition is always true.
    EXPECT_EQ(trialBalancePrintCondition(TrialBalanceTab::IncomeStatement, ZeroRows::Show, true), " 1=1 ");
    // With "しない" a row prints if any of the five figures is nonzero, if it is a profit row (FlgE
    // 20) or if it is a heading with FlgA of 3 or more.
    EXPECT_EQ(trialBalancePrintCondition(TrialBalanceTab::ManufacturingCost, ZeroRows::Hide, true),
              " (kamoku.\"前残高\"<>0 or kamoku.\"借方\"<>0 or kamoku.\"貸方\"<>0 or kamoku.\"残高合計\"<>0 or "
              "kamoku.\"当初予算\"<>0 or kamoku.FlgE=20 or kamoku.FlgA>=3) ");
}

TEST_F(TrialBalanceTest, PrintAListsTheDebitSideFirstPrintBFollowsTheCodesWithSubAccounts) {
    addSubAccounts("1210", {QStringLiteral("Ａ商事"), QStringLiteral("Ｂ商店")});
    // LHcode books each debit to a sub-account of 1210: 20,000 to 001 and 5,000 to 002.
    post("2025-05-01", "1210", 20000, "4010", 20000, {.LHcode = QStringLiteral("001")});
    post("2025-06-01", "1210", 5000, "4010", 5000, {.LHcode = QStringLiteral("002")});
    // The period covers all of 2025, so both vouchers fall inside it.
    computePeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));

    const ReportRows printA = trialBalancePrintARows(unit, TrialBalanceTab::BalanceSheet, ZeroRows::Show);
    const QStringList a = codesOf(printA);
    // Rows up to and including the debit total 9910 are the debit side (FlgC 0); every later row
    // is the credit side (FlgC 1).
    const qsizetype debitTotal = a.indexOf("9910");
    ASSERT_GT(debitTotal, 0);
    EXPECT_EQ(a.first(), "1000");
    // Print A ends with the credit-side total 9920.
    EXPECT_EQ(a.last(), "9920");
    for (qsizetype i = 0; i < a.size(); ++i)
        EXPECT_EQ(printA.at(i).value("FlgC").toInt(), i <= debitTotal ? 0 : 1) << a.at(i).toStdString();
    EXPECT_EQ(a.at(debitTotal + 1), "2000");  // the credit side opens with the liabilities

    const ReportRows printB = trialBalancePrintBRows(unit, TrialBalanceTab::BalanceSheet, ZeroRows::Show);
    const QStringList b = codesOf(printB);
    QStringList sorted = b;
    sorted.sort();
    // Print B stays in code order even with the sub-account rows inserted.
    EXPECT_EQ(b, sorted);
    EXPECT_EQ(b.count("1210"), 2);  // one row per sub-account
    EXPECT_EQ(b.count("1110"), 1);  // one row without any
    // Both prints hold the same set of codes; only the repetition differs.
    EXPECT_EQ(QSet<QString>(a.begin(), a.end()), QSet<QString>(b.begin(), b.end()));
    const qsizetype first = b.indexOf("1210");
    EXPECT_EQ(printB.at(first).value("補助科目名").toString(), "Ａ商事");
    // A sub-account row carries its own total: 20,000 for Ａ商事.
    EXPECT_EQ(printB.at(first).value("補助残高合計").value<Money>(), Money::fromYen(20000));
    EXPECT_EQ(printB.at(first + 1).value("補助科目名").toString(), "Ｂ商店");
    // The account's total, 20,000 + 5,000 = 25,000, also appears on a sub-account row.
    EXPECT_EQ(printB.at(first + 1).value("残高合計").value<Money>(), Money::fromYen(25000));  // the account's
}

TEST_F(TrialBalanceTest, ManufacturingTabFootsWithItsOwnTotal) {
    // The chart is replaced by template 3 before any voucher is posted.
    unit.exec(QStringLiteral("DELETE FROM kamoku"));
    loadChartTemplate(unit, dir.path(), 3);  // a manufacturer's chart
    post("2025-05-01", "7310", "1110", 8000);                // outside work
    post("2025-05-02", "7320", "1110", 2000);                // power
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    const TrialBalanceTotals cost = trialBalanceTotals(unit, TrialBalanceTab::ManufacturingCost);
    const std::optional<TrialBalanceRow> total = trialBalanceAccount(unit, "7400");
    ASSERT_TRUE(total);
    // The tab's totals equal the negated closing of 7400: 8,000 + 2,000 = 10,000 on both sides.
    EXPECT_EQ(cost.debit, -total->closing.value_or(Money()));
    EXPECT_EQ(cost.credit, cost.debit);
    EXPECT_EQ(cost.debit, Money::fromYen(10000));
    // The statements with side totals keep them.
    const TrialBalanceTotals sheet = trialBalanceTotals(unit, TrialBalanceTab::BalanceSheet);
    // The balance sheet's side totals still balance.
    EXPECT_EQ(sheet.debit, sheet.credit);
}

TEST_F(TrialBalanceTest, TotalsGridTextsAndAccountLookUp) {
    post("2025-01-10", "1110", "3010", 100000);
    post("2025-05-01", "6050", "1110", 3000);
    post("2025-06-01", "1110", "4010", 50000);
    set("6050", "予算", 2000);
    computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));

    const TrialBalanceTotals sheet = trialBalanceTotals(unit, TrialBalanceTab::BalanceSheet);
    // Cash: 100,000 opening + 50,000 − 3,000 = 147,000; on the credit side, 100,000 of capital
    // plus the 47,000 profit (50,000 − 3,000).
    EXPECT_EQ(sheet.debit, Money::fromYen(147000));   // cash
    EXPECT_EQ(sheet.credit, Money::fromYen(147000));  // capital and the profit of 47,000
    const TrialBalanceTotals income = trialBalanceTotals(unit, TrialBalanceTab::IncomeStatement);
    // 3,000 of expenses plus the 47,000 profit on the debit side match the 50,000 of sales.
    EXPECT_EQ(income.debit, Money::fromYen(50000));  // expenses and profit
    EXPECT_EQ(income.credit, Money::fromYen(50000));
    const TrialBalanceTotals cost = trialBalanceTotals(unit, TrialBalanceTab::ManufacturingCost);
    EXPECT_EQ(cost.debit, Money());  // a single blank row
    // Footer amounts print zero as "0", whereas the grid leaves zero cells empty.
    EXPECT_EQ(footerAmount(sheet.debit), "147,000");
    EXPECT_EQ(footerAmount(Money()), "0");

    const std::optional<TrialBalanceRow> phone = trialBalanceAccount(unit, "6050");
    ASSERT_TRUE(phone);
    // Empty opening and credit, debit and closing 3,000, 予算 2,000, difference 1,000, and the ratio
    // 3,000 / 2,000 as percent, 150.
    EXPECT_EQ(trialBalanceTexts(*phone, TrialBalanceTab::IncomeStatement),
              (QStringList{"6050", phone->name, "", "3,000", "", "3,000", "2,000", "1,000", "150"}));
    const std::optional<TrialBalanceRow> cash = trialBalanceAccount(unit, "1110");
    // The balance-sheet tab has no previous-year or ratio columns: opening, debit, credit and
    // closing only.
    EXPECT_EQ(trialBalanceTexts(*cash, TrialBalanceTab::BalanceSheet),
              (QStringList{"1110", cash->name, "100,000", "50,000", "3,000", "147,000"}));
    // An unknown code yields no row.
    EXPECT_FALSE(trialBalanceAccount(unit, "0999"));
    EXPECT_EQ(trialBalanceColumns(TrialBalanceTab::IncomeStatement).at(5).caption, "当残高(A)");
    EXPECT_EQ(trialBalanceColumns(TrialBalanceTab::BalanceSheet).at(5).caption, "当 残 高");
}

// Ratios that are missing, zero or round to 0.0 give empty text; others round to one decimal,
// dropping a trailing .0 (99.96 gives 100) and a leading zero (0.5 gives .5).
TEST(TrialBalanceFormats, RatioShowsOneOptionalDecimal) {
    const std::pair<std::optional<double>, const char*> cases[] = {
        {std::nullopt, ""}, {0.0, ""},      {0.04, ""},  {150.0, "150"},
        {123.45, "123.5"},  {99.96, "100"}, {0.5, ".5"}, {-12.25, "-12.3"},
    };
    // The failure message prints −1 for the missing ratio.
    for (const auto& [ratio, text] : cases) EXPECT_EQ(ratioText(ratio), text) << ratio.value_or(-1);
}

}  // namespace
