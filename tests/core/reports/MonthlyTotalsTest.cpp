// Monthly totals computed into WTBL: the months counted from the fiscal start, both views, the
// tax split, the rows "しない" hides, the chart's figures, and, for random journals on whole
// built-in charts, agreement of every row with the balance computation of the same year.

#include "core/engine/EngineFixture.h"
#include "reports/MonthlyTotals.h"
#include "reports/MonthlyTotalsPrintChoices.h"

#include <QRandomGenerator>

using namespace mdr;

namespace {

// Shares one engine fixture across the monthly tests, with a second handle on the master database
// where the computed monthly rows are written and read back.
class MonthlyTotalsTest : public test::EngineFixture {
protected:
    Database master;

    void SetUp() override {
        // Opens the unit with chart 0; the parameterized suite below opens its own chart instead.
        openUnit(0);
        dir.openMaster(master);
    }

    // Writes the start both to Head's 会計期首 and to the in-memory state, so whatever reads either
    // source sees the same first month.
    void startFiscalYear(QDate start) {
        unit.prepare(QStringLiteral("UPDATE Head SET \"会計期首\" = :d")).bind(":d", start).run();
        state.fiscalStart = start;
    }

    // Each call recomputes the table for one view. The helpers below read whatever the latest call
    // left in master.
    void compute(MonthlyView view) { computeMonthlyTotals(master, unit, state, view); }

    // Searches every statement in order, with hiding turned off, and returns the first row whose
    // code matches. If none matches, it records a non-fatal failure and returns an empty row, so
    // the caller's expectations fail instead of crashing.
    MonthlyRow row(const QString& code) const {
        for (int s = 0; s < kMonthlyStatementCount; ++s)
            for (const MonthlyRow& r : readMonthlyRows(master, monthlyStatementAt(s), false))
                if (r.code == code) return r;
        ADD_FAILURE() << "no row " << code.toStdString();
        return {};
    }

    // "M1 … M12 | 月合計", empty months as "-".
    QString months(const QString& code) const {
        const MonthlyRow r = row(code);
        QStringList texts;
        // A month with no value prints "-", which keeps it apart from an explicit 0. For example,
        // a row with 1010 in its first month and 6310 in total reads "1010 - … | 6310".
        for (const auto& month : r.months) texts << (month ? month->toPlainString() : QStringLiteral("-"));
        return texts.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
               (r.total ? r.total->toPlainString() : QStringLiteral("-"));
    }
};

// Postings on 2024-04-15 and 2024-04-30 both land in the first column (1000 + 10 = 1010). The year
// total is 1010 + 300 + 5000 = 6310, so the lines a day outside each end are not counted.
TEST_F(MonthlyTotalsTest, AprilStartCountsTwelveMonthsAndLeavesEmptyMonthsEmpty) {
    startFiscalYear(QDate(2024, 4, 1));
    post("2024-03-31", "6040", "1110", 1);  // before the fiscal start
    post("2024-04-15", "6040", "1110", 1000);
    post("2024-04-30", "6040", "1110", 10);
    post("2025-01-05", "6040", "1110", 300);
    post("2025-03-31", "6040", "1110", 5000);
    post("2025-04-01", "6040", "1110", 7);  // the next year
    compute(MonthlyView::Movement);

    // Captions run for twelve months from the given start and cross into the next calendar year.
    // Each caption begins with a space and uses a two-digit year.
    EXPECT_EQ(monthCaptions(QDate(2024, 4, 1)),
              QStringList({" 24年04月", " 24年05月", " 24年06月", " 24年07月", " 24年08月", " 24年09月", " 24年10月",
                           " 24年11月", " 24年12月", " 25年01月", " 25年02月", " 25年03月"}));
    EXPECT_EQ(months("6040"), "1010 - - - - - - - - 300 - 5000 | 6310");
    // Cash is credited on every line, so its movement mirrors 6040's with negative signs.
    EXPECT_EQ(months("1110"), "-1010 - - - - - - - - -300 - -5000 | -6310");
    // An account with no postings shows "-" in every month and in the total, not zeros.
    EXPECT_EQ(months("6010"), "- - - - - - - - - - - - | -");
}

TEST_F(MonthlyTotalsTest, CumulativeViewEndsOnTheClosingBalanceWithoutATotal) {
    set("1110", "期首繰越", 50000);
    post("2025-02-10", "1110", "4010", 20000);
    post("2025-05-01", "6040", "1110", 1500);
    compute(MonthlyView::Cumulative);

    // The row starts from the 50000 opening, adds 20000 in February and subtracts 1500 in May to
    // reach 68500. Each later month repeats the running balance, and this view leaves the total
    // column empty.
    EXPECT_EQ(months("1110"), "50000 70000 70000 70000 68500 68500 68500 68500 68500 68500 68500 68500 | -");
    // The opening field carries the account's 期首繰越 separately from the monthly columns.
    EXPECT_EQ(row("1110").opening, Money::fromYen(50000));
    // The heading over cash rolls up the same way; the profit rows carry the year so far.
    EXPECT_EQ(months("1100"), months("1110"));
    // The profit row has no opening, so January is "-". It then runs 20000 from February's sale
    // and 18500 after May's expense.
    EXPECT_EQ(months("6810"), "- 20000 20000 20000 18500 18500 18500 18500 18500 18500 18500 18500 | -");
}

TEST_F(MonthlyTotalsTest, TaxExclusiveBasisSplitsTheTaxIntoTheTaxAccountsOfTheMonth) {
    // Tax-exclusive basis with half-up rounding. Lines whose side carries category 3 are split, so
    // 1100 becomes 1000 net plus 100 tax in the posting month.
    state.taxBasis = 1;
    state.roundingMode = kRoundHalfUp;
    post("2025-05-10", "6100", "1110", 1100, {.LflgS = 3});
    post("2025-06-10", "1110", "4010", 2200, {.RflgS = 3});
    post("2025-07-10", "6100", "1110", -1100, {.LflgS = 3});  // a reversal
    compute(MonthlyView::Movement);

    // The negative line splits the same way, giving -1000. May and July cancel, and a zero total
    // prints as "-", while 4010's total stays 2000.
    EXPECT_EQ(months("6100"), "- - - - 1000 - -1000 - - - - - | -");
    EXPECT_EQ(months("4010"), "- - - - - 2000 - - - - - - | 2000");
    EXPECT_EQ(months("1410"), "- - - - 100 - -100 - - - - - | -");  // 仮払消費税
    EXPECT_EQ(months("2330"), "- - - - - 200 - - - - - - | 200");   // 仮受消費税
}

TEST_F(MonthlyTotalsTest, HideZeroLeavesOutRowsAndHeadingsWithoutAMonth) {
    post("2025-05-01", "6040", "1110", 1200);
    compute(MonthlyView::Movement);
    QStringList shown;
    // Passing true asks readMonthlyRows to drop rows with no month figures.
    for (const MonthlyRow& r : readMonthlyRows(master, MonthlyStatement::IncomeStatement, true)) shown << r.code;
    EXPECT_TRUE(shown.contains("6040"));
    EXPECT_TRUE(shown.contains("6000")) << "heading over it";
    EXPECT_TRUE(shown.contains("6810")) << "profit row";
    EXPECT_FALSE(shown.contains("6030")) << "account without movement";
    EXPECT_FALSE(shown.contains("4000")) << "heading whose months are all zero";
    // The unfiltered list must be longer, which proves the filter actually removed rows.
    EXPECT_EQ(readMonthlyRows(master, MonthlyStatement::IncomeStatement, false).size() > size_t(shown.size()), true);
}

TEST_F(MonthlyTotalsTest, ChartDataOfAKnownYearInEitherView) {
    post("2025-01-20", "1110", "4010", 300000);
    post("2025-01-25", "6040", "1110", 120000);
    post("2025-03-02", "6100", "1110", 50000);
    post("2025-03-03", "1110", "4010", 20000);
    // The same chart figures must come out of either view, since monthlyChartData is given the
    // view.
    for (MonthlyView view : {MonthlyView::Movement, MonthlyView::Cumulative}) {
        compute(view);
        const MonthlyChartData data = monthlyChartData(
            readMonthlyRows(master, MonthlyStatement::IncomeStatement, false), view, monthCaptions(QDate(2025, 1, 1)));
        // Chart captions come without the leading space that monthCaptions adds.
        EXPECT_EQ(data.months.first(), "25年01月");
        EXPECT_EQ(data.sales[0], Money::fromYen(300000));
        EXPECT_EQ(data.expenses[0], Money::fromYen(120000));
        EXPECT_EQ(data.profit[0], Money::fromYen(180000));
        // February has no postings and yields a zero amount rather than a missing one.
        EXPECT_EQ(data.profit[1], Money());
        EXPECT_EQ(data.profit[2], Money::fromYen(-30000));
        // March's profit is 20000 − 50000 = −30000. Added to January's 180000, the running figure
        // is 150000, and with no later postings it stays there through December.
        EXPECT_EQ(data.cumulativeProfit[2], Money::fromYen(150000));
        EXPECT_EQ(data.cumulativeProfit[11], Money::fromYen(150000));
    }
}

TEST_F(MonthlyTotalsTest, ABadAccountCodeStopsTheRunAndKeepsTheLastTable) {
    post("2025-05-01", "6040", "1110", 1200);
    compute(MonthlyView::Movement);
    // Adds a posting account whose code is not all digits, which makes the next run throw.
    unit.exec(QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA, FlgB) VALUES ('12a4', 'x', 0, 1)"));
    EXPECT_THROW(compute(MonthlyView::Cumulative), DbError);
    // May's 1200 from the earlier movement run is still read back, so the failed run leaves the
    // previous table in place.
    EXPECT_EQ(months("6040"), "- - - - 1200 - - - - - - - | 1200");
}

// Random journals on whole charts: every row with figures agrees with the balance computation
// of the year, in both views, for each adjustment choice and both tax bases.
class MonthlyAgreement : public MonthlyTotalsTest, public ::testing::WithParamInterface<int> {
protected:
    // Replaces the base SetUp so that the parameter chooses the chart.
    void SetUp() override {
        openUnit(GetParam());
        dir.openMaster(master);
    }
};

TEST_P(MonthlyAgreement, EveryRowAgreesWithTheComputationOfTheYear) {
    const int chartTemplate = GetParam();
    // The seed depends on the chart, so each instantiation replays the same random journal on
    // every run.
    QRandomGenerator random(20250 + chartTemplate);
    QStringList accounts;
    // Collects the FlgA 0 accounts in code order, so the random indexes pick the same accounts on
    // every run.
    Statement codes = unit.prepare(QStringLiteral("SELECT code FROM kamoku WHERE FlgA = 0 ORDER BY code"));
    while (codes.step()) accounts << codes.text(0);
    // Stops the test early if the chart is too small for a meaningful sample.
    ASSERT_GT(accounts.size(), 20);
    Statement opening = unit.prepare(QStringLiteral("UPDATE kamoku SET \"期首繰越\" = :v WHERE code = :c"));
    for (int i = 0; i < 15; ++i)
        opening.bind(":v", random.bounded(1, 500000)).bind(":c", accounts.at(random.bounded(accounts.size()))).run();
    const QVariant categories[] = {QVariant(), 0, 1, 2, 3, 6, 7, 8, 9, 20};
    for (int i = 0; i < 400; ++i) {
        // The dates span 2024-12-20 to 2026-01-13, so lines fall on both sides of calendar 2025.
        const QDate date = QDate(2024, 12, 20).addDays(random.bounded(390));  // some outside the year
        // Amounts range from −2000 to 299999, which covers negatives and zero.
        const qlonglong amount = random.bounded(-2000, 300000);
        // Both sides get the same amount, and FlgU is 1 on roughly one line in five.
        post(date.toString(Qt::ISODate), accounts.at(random.bounded(accounts.size())), amount,
             accounts.at(random.bounded(accounts.size())), amount,
             {.LflgS = categories[random.bounded(10)],
              .RflgS = categories[random.bounded(10)],
              .FlgU = random.bounded(5) == 0 ? 1 : 0});
    }

    for (int taxBasis : {0, 1})
        for (int mode : {kAdjustmentInclude, kAdjustmentExclude, kAdjustmentOnly}) {
            SCOPED_TRACE(testing::Message() << "tax basis " << taxBasis << ", adjustment " << mode);
            state.taxBasis = taxBasis;
            state.roundingMode = kRoundHalfUp;
            state.adjustmentMode = mode;
            // Runs the balance computation for calendar 2025 under the current settings; its
            // columns are the reference for the monthly rows.
            calc(QDate(2025, 1, 1), QDate(2025, 12, 31));
            compute(MonthlyView::Movement);
            std::map<QString, MonthlyRow> movement;
            for (int s = 0; s < kMonthlyStatementCount; ++s)
                for (MonthlyRow& r : readMonthlyRows(master, monthlyStatementAt(s), false)) movement[r.code] = r;
            compute(MonthlyView::Cumulative);
            int compared = 0;
            for (int s = 0; s < kMonthlyStatementCount; ++s)
                for (const MonthlyRow& cumulative : readMonthlyRows(master, monthlyStatementAt(s), false)) {
                    if (!cumulative.FlgA || cumulative.FlgA == 9) continue;  // blank rows carry no figures
                    const QString& code = cumulative.code;
                    const MonthlyRow& moved = movement[code];
                    Money sum;
                    // Missing months count as zero when summed.
                    for (const auto& month : moved.months) sum += month.value_or(Money());
                    EXPECT_EQ(moved.total.value_or(Money()), sum) << code.toStdString();
                    // The twelve movement months together must equal the year's 残高. December's
                    // cumulative figure must match 残高合計, and the opening must match 前残高.
                    EXPECT_EQ(sum.toPlainString(), money(code, "残高")) << code.toStdString();
                    EXPECT_EQ(cumulative.months[11].value_or(Money()).toPlainString(), money(code, "残高合計"))
                        << code.toStdString();
                    EXPECT_EQ(cumulative.opening.value_or(Money()).toPlainString(), money(code, "前残高"))
                        << code.toStdString();
                    EXPECT_FALSE(cumulative.total) << code.toStdString();
                    ++compared;
                }
            // Requires enough compared rows that a mostly empty table cannot pass.
            EXPECT_GT(compared, 50);
        }
}

// 0: 個人事業 (no manufacturing statement); 3: 法人会社製造業 (manufacturing cost carried into the
// income statement).
INSTANTIATE_TEST_SUITE_P(Charts, MonthlyAgreement, ::testing::Values(0, 3));

class MonthlyPrintChoicesTest : public MonthlyTotalsTest {};

TEST_F(MonthlyPrintChoicesTest, ChoicesAreKeptInTheirPreferencesRow) {
    // A master database with nothing stored yet reads back these defaults.
    const MonthlyPrintChoices fresh = readMonthlyPrintChoices(master);
    EXPECT_FALSE(fresh.printZeroAccounts);
    EXPECT_EQ(fresh.range, kRangeNoSmallItems);
    EXPECT_TRUE(fresh.shadeHeadings);
    EXPECT_EQ(fresh.rowSpacing, 5);
    EXPECT_EQ(fresh.fontSize, 9);

    MonthlyPrintChoices chosen;
    chosen.printZeroAccounts = true;
    chosen.range = kRangeTopHeadings;
    chosen.shadeHeadings = false;
    chosen.rowSpacing = 7;
    chosen.fontSize = 11;
    storeMonthlyPrintChoices(master, chosen);
    const MonthlyPrintChoices read = readMonthlyPrintChoices(master);
    EXPECT_TRUE(read.printZeroAccounts);
    EXPECT_EQ(read.range, kRangeTopHeadings);
    EXPECT_FALSE(read.shadeHeadings);
    EXPECT_EQ(read.rowSpacing, 7);
    EXPECT_EQ(read.fontSize, 11);
    // Checks the stored Regist row directly, not only through the reader.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT P1 || P2 || P8 FROM Regist WHERE ID = 210")).toString(), "031");

    // Row spacing is kept as text in S1, and a value above 10 is replaced by the default 5 when
    // read.
    master.exec(QStringLiteral("UPDATE Regist SET S1 = '12' WHERE ID = 210"));
    EXPECT_EQ(readMonthlyPrintChoices(master).rowSpacing, 5) << "a spacing above 10 opens as the default";
}

TEST_F(MonthlyPrintChoicesTest, PrintRowsFollowZeroAndRangeChoices) {
    post("2025-05-01", "6040", "1110", 1200);
    compute(MonthlyView::Movement);
    // Builds print choices for the balance sheet and returns the printed codes in their print
    // order.
    auto codes = [this](bool zero, bool zeroHeadings, int range) {
        MonthlyPrintChoices choices;
        choices.printZeroAccounts = zero;
        choices.printZeroHeadings = zeroHeadings;
        choices.range = range;
        QStringList list;
        for (const QVariantMap& r : monthlyPrintRows(master, MonthlyStatement::BalanceSheet, choices))
            list << r.value(QStringLiteral("code")).toString();
        return list;
    };
    struct Case {
        bool zero, zeroHeadings;
        int range;
        const char* code;
        bool printed;
    };
    const Case cases[] = {
        {false, false, kRangeAll, "1110", true},            // cash has months
        {false, false, kRangeAll, "1120", false},           // bank has none
        {true, false, kRangeAll, "1120", true},             // zero accounts printed
        {false, false, kRangeAll, "3000", false},           // zero top heading
        {false, true, kRangeAll, "3000", true},             // zero top headings printed
        {false, false, kRangeNoSmallItems, "1110", false},  // cash is a small item
        {false, false, kRangeMiddleHeadings, "1100", false},
        {false, false, kRangeMiddleHeadings, "1000", true},
        {false, false, kRangeTopHeadings, "1000", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(c.zero, c.zeroHeadings, c.range).contains(c.code), c.printed)
            << c.code << " zero " << c.zero << " headings " << c.zeroHeadings << " range " << c.range;
    // The balance sheet prints its debit side first.
    const QStringList all = codes(true, false, kRangeAll);
    // 9910 on the debit side must come before the 2000 heading on the credit side.
    EXPECT_LT(all.indexOf("9910"), all.indexOf("2000"));
}

TEST_F(MonthlyPrintChoicesTest, TitleCarriesTheViewAndTheAdjustmentNote) {
    // The balance sheet and income statement titles are letter-spaced, while the manufacturing one
    // is not. Adjustment mode 0 adds no note, 1 adds the exclusion note and 2 adds the "only"
    // note.
    EXPECT_EQ(monthlyPrintTitle(MonthlyStatement::BalanceSheet, MonthlyView::Movement, 0),
              "月 別 集 計(貸借対照表)増減額");
    EXPECT_EQ(monthlyPrintTitle(MonthlyStatement::IncomeStatement, MonthlyView::Cumulative, 1),
              "月 別 集 計(損益計算書)累計額 【整理伝票を除く】");
    EXPECT_EQ(monthlyPrintTitle(MonthlyStatement::ManufacturingCost, MonthlyView::Movement, 2),
              "月別集計(製造原価計算書)増減額 【整理伝票のみ】");
}

}  // namespace
