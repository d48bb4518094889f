// computeBalances on a unit with the first built-in chart (個人事業) unless a test says otherwise: which
// lines count where, the adjustment classes, signs, the included-tax split and where the tax
// goes, the profit rows, the heading levels, sub-accounts, the description summary, the ratio,
// the memo row of a corporate chart, the NULL rules and a failed run.
//
// figures() reads "前残高 借方 貸方 残高 残高合計 差異".

#include "core/engine/EngineFixture.h"
#include "engine/DescriptionKey.h"
#include "engine/PostVouchers.h"

using namespace mdr;
using mdr::test::EngineFixture;
using mdr::test::LineExtras;

namespace {

const QDate kApril(2025, 4, 1);
const QDate kJuneEnd(2025, 6, 30);

class BalanceEngine : public EngineFixture {};

TEST_F(BalanceEngine, CountsLinesByDateAgainstFiscalStartAndPeriod) {
    // Each amount tells which line landed where.
    post("2024-12-31", "6100", "1110", 1);       // before the fiscal start: nowhere
    post("2025-01-01", "6100", "1110", 10);      // fiscal start: before the period
    post("2025-03-31", "6100", "1110", 100);     // day before the period
    post("2025-04-01", "6100", "1110", 1000);    // first day
    post("2025-06-30", "6100", "1110", 10000);   // last day
    post("2025-07-01", "6100", "1110", 100000);  // after the period: nowhere
    std::pair<qint64, qint64> lastProgress;
    calc(kApril, kJuneEnd, QDate(2025, 1, 1), [&](qint64 done, qint64 total) { lastProgress = {done, total}; });

    EXPECT_EQ(figures("6100"), "110 11000 0 11000 11110 11110");
    EXPECT_EQ(figures("1110"), "-110 0 11000 -11000 -11110 -11000");
    EXPECT_EQ(lastProgress, std::make_pair(qint64(6), qint64(6)));
}

TEST_F(BalanceEngine, AdjustmentModesDecideWhereAdjustmentVouchersCount) {
    post("2025-03-01", "6100", "1110", 10, {.tekiyou1 = "", .FlgU = 0});
    post("2025-03-02", "6100", "1110", 10000, {.FlgU = 1});
    post("2025-05-01", "6100", "1110", 100);
    post("2025-06-30", "6100", "1110", 1000, {.FlgU = 1});
    post("2025-07-01", "6100", "1110", 100000);
    post("2024-12-31", "6100", "1110", 200000, {.FlgU = 1});

    struct Case {
        int mode;
        const char* figures;
        int descriptionCount;
    };
    const Case cases[] = {
        {kAdjustmentInclude, "10010 1100 0 1100 11110 11110", 4},
        {kAdjustmentExclude, "10 100 0 100 110 110", 2},
        // Ordinary lines all count before the period; the closing balance is that of mode 0.
        {kAdjustmentOnly, "10110 1000 0 1000 11110 11110", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        state.adjustmentMode = c.mode;
        calc(kApril, kJuneEnd);
        EXPECT_EQ(figures("6100"), c.figures);
        ensureDescriptionTotals(unit);
        EXPECT_EQ(unit.scalar("SELECT Cnt FROM WTBL7 WHERE code = '6100'").toInt(), c.descriptionCount);
    }
}

TEST_F(BalanceEngine, EntriesAddOnTheAccountsSideAndNegativeAmountsStayOnTheirSide) {
    post("2025-03-01", "1110", "4010", 3000);
    post("2025-03-02", "4010", "1110", 200);   // a return before the period lowers 前残高
    post("2025-04-10", "6100", "1110", -500);  // a reversal lowers 借方, it does not move to 貸方
    calc(kApril, kJuneEnd);

    EXPECT_EQ(figures("4010"), "2800 0 0 0 2800 2800");
    EXPECT_EQ(figures("6100"), "0 -500 0 -500 -500 -500");
    EXPECT_EQ(figures("1110"), "2800 0 -500 500 3300 500");
}

TEST_F(BalanceEngine, TaxExclusiveBasisSplitsTheIncludedTaxOffTheAccount) {
    struct Case {
        int taxBasis;
        qlonglong amount;
        QVariant category;
        int rounding;
        const char* account;  // 6100 借方
        const char* tax;      // 仮払消費税 1410 借方
    };
    const Case cases[] = {
        {1, 1100, 3, kRoundDown, "1000", "100"},     {1, 1100, 7, kRoundDown, "1020", "80"},
        {1, 1100, 9, kRoundDown, "1050", "50"},      {1, 1000, 3, kRoundHalfUp, "909", "91"},
        {1, 1000, 3, kRoundDown, "910", "90"},       {1, 1000, 3, kRoundUp, "909", "91"},
        {1, 1111, 2, kRoundHalfUp, "1029", "82"},    {1, 1111, 2, kRoundDown, "1029", "82"},
        {1, 1111, 2, kRoundUp, "1028", "83"},        {1, 100, 3, kRoundUp, "91", "9"},
        {1, 1000, 7, kRoundHalfUp, "927.2", "72.8"},  // 91 × 0.8, kept to the fraction
        {1, -1100, 3, kRoundDown, "-1000", "-100"},  {1, 1100, QVariant(), kRoundDown, "1100", "0"},
        {1, 1100, 0, kRoundDown, "1100", "0"},       {1, 1100, 20, kRoundDown, "1100", "0"},
        {0, 1100, 3, kRoundDown, "1100", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 yen, category %2, rounding %3, basis %4")
                         .arg(c.amount)
                         .arg(c.category.toString())
                         .arg(c.rounding)
                         .arg(c.taxBasis)
                         .toStdString());
        unit.exec("DELETE FROM denpyou1");
        state.taxBasis = c.taxBasis;
        state.roundingMode = c.rounding;
        post("2025-04-10", "6100", "1110", c.amount, {.LflgS = c.category});
        calc(kApril, kJuneEnd);
        EXPECT_EQ(money("6100", "借方"), c.account);
        EXPECT_EQ(money("1410", "借方"), c.tax);
        EXPECT_EQ(money("1110", "貸方"), QString::number(c.amount));
    }
}

TEST_F(BalanceEngine, SplitTaxGoesToTheTaxAccountOfTheAccountsSide) {
    state.taxBasis = 1;
    state.roundingMode = kRoundDown;
    const LineExtras bothTaxed{.LflgS = 3, .RflgS = 3};
    const LineExtras debitTaxed{.LflgS = 3};
    const LineExtras creditTaxed{.RflgS = 3};
    post("2025-03-01", "6100", "4010", 1100, bothTaxed);   // before: 6100 +1000 / 1410 +100, 4010 +1000 / 2240 +100
    post("2025-03-02", "4010", "1110", 550, debitTaxed);   // before: 4010 −500, 2240 −50
    post("2025-03-03", "1110", "6100", 220, creditTaxed);  // before: 6100 −200, 1410 −20
    post("2025-04-10", "1110", "4010", 2200, creditTaxed);
    post("2025-04-11", "4010", "1110", 1100, debitTaxed);  // a sales return: 2240 借方
    post("2025-04-12", "1110", "6100", 330, creditTaxed);  // a refund on an expense: 1410 貸方
    calc(kApril, kJuneEnd);

    EXPECT_EQ(figures("6100"), "800 0 300 -300 500 500");
    EXPECT_EQ(figures("1410"), "80 0 30 -30 50 -30");
    EXPECT_EQ(figures("4010"), "500 1000 2000 1000 1500 1500");
    EXPECT_EQ(figures("2240"), "50 100 200 100 150 100");
    EXPECT_EQ(figures("1110"), "-330 2530 1100 1430 1100 1430");
    // With the tax in its accounts both statements still balance.
    EXPECT_EQ(figures("3520"), "-300 0 1300 1300 1000 1300");
    EXPECT_EQ(money("9910", "残高合計"), "1150");
    EXPECT_EQ(money("9920", "残高合計"), "1150");
    EXPECT_EQ(figures("6810"), "-300 1300 0 1300 1000 1000");
}

TEST_F(BalanceEngine, ProfitOfThePeriodGoesToBothProfitRows) {
    post("2025-03-01", "1110", "4010", 700);
    post("2025-03-02", "6100", "1110", 200);
    post("2025-04-10", "1110", "4010", 5000);
    post("2025-04-11", "6100", "1110", 3000);
    calc(kApril, kJuneEnd);

    EXPECT_EQ(figures("6810"), "500 2000 0 2000 2500 2500");  // FlgE 20: profit as 借方
    EXPECT_EQ(figures("3520"), "500 0 2000 2000 2500 2000");  // FlgE 10: profit as 貸方
    // Total rows: the running difference from the top of the income statement.
    EXPECT_EQ(figures("5050"), "700 0 5000 5000 5700 5700");
    EXPECT_EQ(figures("6410"), "500 -3000 5000 2000 2500 2500");
    EXPECT_EQ(money("9910", "残高合計"), "2500");
    EXPECT_EQ(money("9920", "残高合計"), "2500");
    EXPECT_EQ(money("9930", "残高合計"), "5700");
    EXPECT_EQ(money("9940", "残高合計"), "5700");
}

TEST_F(BalanceEngine, HeadingsSumTheRowsOfTheirLevel) {
    set("1121", "FlgE", QVariant());  // an unmarked account between the small items
    set("1200", "FlgA", 2);           // 受取手形 made a middle heading
    post("2025-04-10", "1110", "4010", 1);
    post("2025-04-10", "1120", "4010", 100);
    post("2025-04-10", "1121", "4010", 10);
    post("2025-04-10", "1210", "4010", 1000);
    calc(kApril, kJuneEnd);

    EXPECT_EQ(money("1100", "残高合計"), "101");   // small heading: small items only, up to 1200
    EXPECT_EQ(money("1200", "残高合計"), "1000");  // middle heading: the rows after it
    EXPECT_EQ(money("1000", "残高合計"), "1111");  // top heading: every ordinary row
    EXPECT_EQ(money("1490", "残高合計"), "1111");  // total row
    EXPECT_EQ(money("4000", "残高合計"), "1111");
}

TEST_F(BalanceEngine, SubAccountsFollowTheirParentsSide) {
    Statement insert = unit.prepare(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\", \"期首繰越\", \"残高\") VALUES (:k, :h, 'x', :o, "
        ":m)");
    insert.bind(":k", "1120").bind(":h", "001").bind(":o", 1000).bind(":m", QVariant()).run();
    insert.bind(":k", "1120").bind(":h", "002").bind(":o", QVariant()).bind(":m", QVariant()).run();
    insert.bind(":k", "2010").bind(":h", "001").bind(":o", QVariant()).bind(":m", QVariant()).run();
    insert.bind(":k", "8888").bind(":h", "001").bind(":o", QVariant()).bind(":m", 5).run();  // no such account
    set("1120", "期首繰越", 1000);

    post("2025-03-01", "1120", "4010", 500, {.LHcode = "001"});
    post("2025-04-10", "1120", "4010", 300, {.LHcode = "002"});
    post("2025-04-11", "6100", "1120", 200, {.RHcode = "001"});
    post("2025-04-12", "1120", "4010", 50, {.LHcode = "999"});  // no such sub-account: the account only
    post("2025-04-13", "1110", "2010", 700, {.RHcode = "001"});
    post("2025-03-02", "2010", "1110", 100, {.LHcode = "001"});
    calc(kApril, kJuneEnd);

    const QString hojo = QStringLiteral("hojokamoku");
    EXPECT_EQ(figures("1120/001", hojo), "1500 0 200 -200 1300 0");
    EXPECT_EQ(figures("1120/002", hojo), "0 300 0 300 300 0");
    EXPECT_EQ(figures("2010/001", hojo), "-100 0 700 700 600 0");
    EXPECT_EQ(figures("8888/001", hojo), "0 0 0 0 0 0");
    EXPECT_EQ(figures("1120"), "1500 350 200 150 1650 150");
}

TEST_F(BalanceEngine, DescriptionSummaryKeepsGrossAmountsPerAccountAndKey) {
    state.taxBasis = 1;
    post("2025-03-01", "1110", "4010", 1000, {.tekiyou1 = "売上／A社"});
    post("2025-03-02", "4010", "1110", 50, {.tekiyou1 = "売上"});
    post("2025-04-10", "1110", "4010", 2200, {.tekiyou1 = "売上／B社", .RflgS = 3});
    post("2025-04-11", "4010", "1110", 100, {.tekiyou1 = "売上"});
    post("2025-04-12", "6100", "1110", 300, {.tekiyou1 = "／文具"});
    post("2025-04-13", "", "1110", 0, {.tekiyou1 = "相手なし"});  // one side only
    calc(kApril, kJuneEnd);
    ensureDescriptionTotals(unit);
    calc(kApril, kJuneEnd);  // rebuilt, not added to
    EXPECT_FALSE(unit.tableExists("WTBL7"));
    ensureDescriptionTotals(unit);
    ensureDescriptionTotals(unit);  // built once

    Statement rows = unit.prepare(
        "SELECT code, FlgC, tekiyoumei, kin0, kinL, kinR, kin1, kin2, Cnt FROM WTBL7 "
        "ORDER BY code, tekiyoumei");
    QStringList lines;
    while (rows.step()) {
        QStringList fields;
        for (int i = 0; i < 9; ++i) fields << rows.text(i);
        lines << fields.join(' ');
    }
    EXPECT_EQ(lines, QStringList({"1110 0 その他 0 0 300 -300 -300 1", "1110 0 売上 950 2200 100 3050 2100 4",
                                  "1110 0 相手なし 0 0 0 0 0 1", "4010 1 売上 950 100 2200 3050 2100 4",
                                  "6100 0 その他 0 300 0 300 300 1"}));
}

TEST_F(BalanceEngine, ManyDifferentDescriptionsAreSummedInPartsWithTheSameResult) {
    // Enough different keys that the pass writes its totals out before the end; 家賃 is in
    // both parts and must come out as one row.
    const int different = static_cast<int>(engine::VoucherPosting::kDescriptionEntryLimit / 2) + 10;
    Transaction transaction(unit);
    post("2025-03-01", "6100", 7.5, "1110", 7.5, {.tekiyou1 = "家賃／3月"});  // sums stay exact
    for (int i = 0; i < different; ++i)
        post("2025-04-10", "6100", "1110", 1, {.tekiyou1 = QStringLiteral("請求No.%1").arg(i)});
    post("2025-05-01", "6100", "1110", 5, {.tekiyou1 = "家賃／5月"});
    transaction.commit();
    calc(kApril, kJuneEnd);
    ensureDescriptionTotals(unit);

    EXPECT_EQ(unit.scalar("SELECT count(*) FROM WTBL7").toInt(), 2 * different + 2);
    EXPECT_EQ(unit.scalar("SELECT sum(Cnt) FROM WTBL7").toInt(), 2 * different + 4);
    Statement rent = unit.prepare(
        "SELECT code, kin0, kinL, kinR, kin1, kin2, Cnt FROM WTBL7 WHERE tekiyoumei = '家賃' "
        "ORDER BY code");
    QStringList rows;
    while (rent.step()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i) fields << rent.text(i);
        rows << fields.join(' ');
    }
    EXPECT_EQ(rows, QStringList({"1110 -7.5 0 5 -12.5 -5 2", "6100 7.5 5 0 12.5 5 2"}));
}

TEST_F(BalanceEngine, RatioAndDifferenceAgainstTheComparisonFigure) {
    set("4010", "予算", 4000);
    set("6100", "予算", 0);
    set("9940", "予算", 100);   // side totals get no ratio
    set("1110", "予算", 1000);  // nor balance-sheet rows
    post("2025-04-10", "1110", "4010", 5000);
    post("2025-04-11", "6100", "1110", 3000);
    post("2025-04-12", "6050", "1110", 300);  // 予算 NULL: compared with 0
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        calc(kApril, kJuneEnd);
        EXPECT_DOUBLE_EQ(column("4010", "比").toDouble(), 125.0);
        EXPECT_EQ(money("4010", "差異"), "1000");
        EXPECT_DOUBLE_EQ(column("6100", "比").toDouble(), 0.0);
        EXPECT_EQ(money("6100", "差異"), "3000");
        EXPECT_EQ(money("6050", "差異"), "300");
        EXPECT_DOUBLE_EQ(column("9940", "比").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(column("1110", "比").toDouble(), 0.0);
    }
    EXPECT_EQ(money("6050", "予算"), "0");
}

TEST_F(BalanceEngine, FailedRunLeavesThePreviousResults) {
    post("2025-04-10", "6100", "1110", 100);
    calc(kApril, kJuneEnd);
    ensureDescriptionTotals(unit);
    post("2025-04-11", "6100", "1110", 200);

    for (const char* badCode : {"ABCD", "999", "10000"}) {
        SCOPED_TRACE(badCode);
        unit.exec(QStringLiteral("INSERT INTO kamoku (code, FlgA, FlgB, FlgC) VALUES ('%1', 0, 1, 0)").arg(badCode));
        try {
            calc(kApril, kJuneEnd);
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(kCalcBadAccountCode).arg(badCode));
        }
        EXPECT_FALSE(unit.inTransaction());
        EXPECT_EQ(figures("6100"), "0 100 0 100 100 100");
        ensureDescriptionTotals(unit);  // built by the first run, not due again
        EXPECT_EQ(unit.scalar("SELECT sum(Cnt) FROM WTBL7").toInt(), 2);
        unit.exec(QStringLiteral("DELETE FROM kamoku WHERE code = '%1'").arg(badCode));
    }
}

class CorporateChart : public EngineFixture {
protected:
    void SetUp() override { openUnit(2); }  // 法人会社
};

TEST_F(CorporateChart, BroughtForwardProfitAndTheMemoRowOfTheYearsProfit) {
    set("1110", "期首繰越", 800);
    set("3520", "期首繰越", 800);  // FlgE 11 前期繰越利益
    set("3540", "期首繰越", 999);  // FlgE 12 memo row, left over from last year's figures
    post("2025-04-10", "1110", "4010", 5000);
    post("2025-04-11", "6100", "1110", 3000);

    for (int run = 0; run < 2; ++run) {  // the same figures on every run
        SCOPED_TRACE(run);
        calc(kApril, kJuneEnd);
        EXPECT_EQ(figures("3520"), "0 0 0 0 0 0");
        EXPECT_EQ(money("3520", "期首繰越"), "800");
        EXPECT_EQ(figures("6860"), "800 0 0 0 800 800");          // FlgE 21 starts from FlgE 11
        EXPECT_EQ(figures("6870"), "800 2000 0 2000 2800 2800");  // FlgE 20
        EXPECT_EQ(figures("3530"), "800 0 2000 2000 2800 2000");  // FlgE 10
        EXPECT_EQ(figures("3540"), "0 0 0 0 2000 0");             // the year's profit only
        EXPECT_EQ(money("3540", "期首繰越"), "0");
        EXPECT_EQ(money("9930", "残高合計"), "5000");  // 21 enters the debit total negated
        EXPECT_EQ(money("9940", "残高合計"), "5000");
        EXPECT_EQ(money("9910", "残高合計"), money("9920", "残高合計"));
    }
}

TEST_F(CorporateChart, BlankRowsHoldNoAmountsAndNullsBecomeZero) {
    set("1291", "期首繰越", 50);  // blank row (FlgA NULL)
    set("1560", "FlgA", 9);       // blank row by kind 9
    set("1560", "期首繰越", 70);
    set("4010", "補正額５", QVariant());
    post("2025-04-10", "1291", "1110", 100);  // even a voucher on a blank row leaves it empty
    calc(kApril, kJuneEnd);

    for (const char* code : {"1291", "1560"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(figures(code), "- - - - - -");
        EXPECT_EQ(money(code, "期首繰越"), "-");
        EXPECT_EQ(money(code, "予算"), "-");
        EXPECT_DOUBLE_EQ(column(code, "比").toDouble(), 0.0);
    }
    EXPECT_EQ(figures("3540"), "0 0 0 0 0 0");  // the memo row keeps figures
    EXPECT_EQ(money("4010", "補正額５"), "0");
    EXPECT_TRUE(column("4010", "補正額１").isNull());  // not among the tidied columns

    // settleBalanceColumns on its own, as the statements call it after writing their figures.
    set("4010", "予算", QVariant());
    set("1291", "借方", 5);
    settleBalanceColumns(unit);
    EXPECT_EQ(money("4010", "予算"), "0");
    EXPECT_EQ(money("1291", "借方"), "-");
}

TEST(DescriptionKey, CutsAtTheSlashAndKeepsFortyUnits) {
    const QString emoji = QString::fromUcs4(U"😀");
    const QString kanji45 = QString(45, QChar(0x6F22));
    const struct {
        QString text;
        QString key;
    } cases[] = {
        {"売上／A社", "売上"},
        {"売上", "売上"},
        {"／A社", "その他"},
        {"", "その他"},
        {QString(50, 'a'), QString(40, 'a')},
        {kanji45, kanji45.left(40)},
        {QString(39, 'a') + emoji, QString(39, 'a')},  // the pair would end on unit 41
        {QString(38, 'a') + emoji + "b", QString(38, 'a') + emoji},
        {kanji45 + "／x", kanji45.left(40)},
        {"a／b／c", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(descriptionKey(c.text), c.key);
        const QByteArray utf8 = c.text.toUtf8();
        const std::string_view key = descriptionKeyUtf8(std::string_view(utf8.constData(), utf8.size()));
        EXPECT_EQ(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), c.key);
    }
}

}  // namespace
