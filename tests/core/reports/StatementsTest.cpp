// The financial statements read from a computed period: the rows the "0円印刷" choice keeps on
// the screen, the rows the printing conditions keep on paper and in which order, the sub-account
// and description lines of prints B and C, the titles, the row height and the refusal of a
// spacing that is no number, the preferences row, and the split of the result lines.

#include "core/reports/ReportsFixture.h"

#include "reports/StatementPrintChoices.h"

using namespace mdr;

namespace {

// Picks the codes by the type of the rows at compile time: print rows (ReportRows) yield only the
// rows whose kind is "account", so sub-account and description lines drop out, while screen rows
// yield every row's code.
template <typename Rows>
QStringList codesOf(const Rows& rows) {
    QStringList codes;
    // Because of if constexpr, the branch not taken is never instantiated, so row.code only has to
    // compile for the screen's row type.
    if constexpr (std::is_same_v<Rows, ReportRows>) {
        for (const QVariantMap& row : rows)
            if (row.value(QStringLiteral("kind")) == QLatin1String("account"))
                codes << row.value(QStringLiteral("code")).toString();
    } else {
        for (const auto& row : rows) codes << row.code;
    }
    return codes;
}

class StatementsTest : public test::ReportsFixture {
protected:
    // The master database holds the preferences row that the choice tests read and store.
    Database master;

    void SetUp() override {
        ReportsFixture::SetUp();
        dir.openMaster(master);
    }

    // The 2025-02-10 voucher falls before the April to December period and so forms cash's opening
    // 100,000; inside it cash drops by 1,200 + 3,000 + 500 and rises by 50,000, closing at
    // 145,300.
    void journal() {
        post("2025-02-10", "1110", "3010", 100000, {QStringLiteral("元入れ")});
        post("2025-05-01", "6040", "1110", 1200, {QStringLiteral("旅費／電車")});
        post("2025-05-02", "6040", "1110", 3000, {QStringLiteral("旅費／タクシー")});
        post("2025-05-04", "6040", "1110", 500, {QStringLiteral("出張")});
        post("2025-06-01", "1110", "4010", 50000, {QStringLiteral("売上／A社")});
        set("6060", "当初予算", 7000);  // a previous-year figure the screen tests
        set("6030", "予算", 4000);      // and the one the prints test
        // Computed after the vouchers and the set figures, since every statement reads the
        // computed figures.
        computePeriod(QDate(2025, 4, 1), QDate(2025, 12, 31));
    }

    // Binds the fixture's unit so each print call names only the statement, the variant and the
    // choices.
    ReportRows printRows(FinancialStatement statement, StatementVariant variant, const StatementPrintChoices& c) {
        return statementPrintRows(unit, statement, variant, c);
    }
};

TEST_F(StatementsTest, ZeroChoiceOfTheScreen) {
    journal();
    const QStringList bs = codesOf(statementRows(unit, FinancialStatement::BalanceSheet, ZeroRows::Hide));
    const QStringList pl = codesOf(statementRows(unit, FinancialStatement::IncomeStatement, ZeroRows::Hide));
    // rows points at either list, so one table covers both statements.
    struct Case {
        const QStringList* rows;
        const char* code;
        bool shown;
        const char* why;
    };
    const Case cases[] = {
        {&bs, "1110", true, "cash with a balance"},
        {&bs, "1120", false, "bank account without figures"},
        {&bs, "1000", true, "top heading"},
        {&bs, "1500", false, "blank row below 3000"},
        {&bs, "3510", true, "capital section from 3000, all zero"},
        {&bs, "3540", true, "blank row in the capital section"},
        {&pl, "4010", true, "sales"},
        {&pl, "6010", false, "expense without figures"},
        {&pl, "6060", true, "当初予算 only"},
        {&pl, "6030", false, "予算 only: the screen tests 当初予算"},
        {&pl, "6810", true, "profit row (FlgE 20)"},
        {&pl, "6420", false, "blank row"},
        {&pl, "6000", true, "heading"},
    };
    // On failure the message names the code and the reason the case expects.
    for (const Case& c : cases) EXPECT_EQ(c.rows->contains(c.code), c.shown) << c.code << " " << c.why;

    // "する" shows exactly the rows of the section, in code order.
    for (int s = 0; s < kFinancialStatementCount; ++s) {
        // Section index s matches kamoku rows whose FlgB is s + 1, as the count below assumes.
        const FinancialStatement statement = financialStatementAt(s);
        Statement count = unit.prepare(QStringLiteral("SELECT count(*) FROM kamoku WHERE FlgB = :b"));
        count.bind(":b", s + 1);
        ASSERT_TRUE(count.step());
        const QStringList shown = codesOf(statementRows(unit, statement, ZeroRows::Show));
        // With "する" the screen keeps as many rows as the chart has in that section, whatever their
        // kind.
        EXPECT_EQ(shown.size(), count.integer(0)) << s;
        // Comparing with a sorted copy proves code order; the codes are four-digit strings, so
        // text order is numeric order.
        QStringList sorted = shown;
        sorted.sort();
        EXPECT_EQ(shown, sorted);
    }
    // This chart's manufacturing cost section is the single row 6830.
    EXPECT_EQ(codesOf(statementRows(unit, FinancialStatement::ManufacturingCost, ZeroRows::Show)),
              QStringList{QStringLiteral("6830")});
}

TEST_F(StatementsTest, GridTextsFollowTheColumnsOfTheTab) {
    journal();
    const auto bs = statementRows(unit, FinancialStatement::BalanceSheet, ZeroRows::Show);
    // The screen rows are searched by code because their position depends on the chart.
    const auto cash = std::find_if(bs.begin(), bs.end(), [](const StatementRow& r) { return r.code == "1110"; });
    // The assertion stops the test before *cash is dereferenced at end().
    ASSERT_NE(cash, bs.end());
    // 期末, 期首, 増減.
    EXPECT_EQ(statementTexts(*cash, FinancialStatement::BalanceSheet),
              (QStringList{"1110", cash->name, "145,300", "100,000", "45,300"}));
    // The plain texts are the same figures without thousands separators: 145,300 closing, 100,000
    // opening, 45,300 increase.
    EXPECT_EQ(statementPlainTexts(*cash, FinancialStatement::BalanceSheet),
              (QStringList{"1110", cash->name, "145300", "100000", "45300"}));
    // The manufacturing statement has six columns, the last with an empty caption; the income
    // statement's last column is the ratio.
    QStringList captions;
    for (const StatementColumn& column : statementColumns(FinancialStatement::ManufacturingCost))
        captions << column.caption;
    EXPECT_EQ(captions, (QStringList{"code", "科　目　名", "決算(A)", "前年実績(B)", "(A) - (B)", ""}));
    EXPECT_EQ(statementColumns(FinancialStatement::IncomeStatement).last().caption, QStringLiteral("比(%)"));
}

TEST_F(StatementsTest, PrintConditionsChooseRowsAndOrder) {
    journal();
    StatementPrintChoices choices;  // the defaults: zero accounts hidden, small items left out
    // Plain is print A, with neither sub-account nor description lines.
    const QStringList bs = codesOf(printRows(FinancialStatement::BalanceSheet, StatementVariant::Plain, choices));
    EXPECT_FALSE(bs.contains("1110")) << "cash is a small item";
    EXPECT_TRUE(bs.contains("1100")) << "its small heading carries the balance";
    EXPECT_FALSE(bs.contains("2000")) << "a heading without figures is not printed by default";
    EXPECT_FALSE(bs.contains("3510")) << "no capital exception on paper";
    // Assets first, then liabilities and capital.
    EXPECT_LT(bs.indexOf("9910"), bs.indexOf("3010"));

    // On paper the previous-year figure tested is 予算, the reverse of the screen: 6030 (予算 4,000)
    // prints and 6060 (当初予算 7,000 only) does not.
    const QStringList pl = codesOf(printRows(FinancialStatement::IncomeStatement, StatementVariant::Plain, choices));
    EXPECT_TRUE(pl.contains("6040"));
    EXPECT_TRUE(pl.contains("6030")) << "予算 is the print's previous-year figure";
    EXPECT_FALSE(pl.contains("6060"));

    // printZeroHeadings alone brings back headings without figures, such as 2000.
    choices.printZeroHeadings = true;
    EXPECT_TRUE(
        codesOf(printRows(FinancialStatement::BalanceSheet, StatementVariant::Plain, choices)).contains("2000"));

    // Zero accounts and the full range together bring back 1120, yet 1500 stays out because it has
    // no row kind.
    choices.printZeroAccounts = true;
    choices.range = kStatementRangeAll;
    const QStringList all = codesOf(printRows(FinancialStatement::BalanceSheet, StatementVariant::Plain, choices));
    EXPECT_TRUE(all.contains("1120"));
    EXPECT_FALSE(all.contains("1500")) << "a blank row without a row kind";

    // The top-headings range keeps only rows with FlgA of 3 or more; the loop checks every raw
    // row, whatever its kind.
    choices.range = kStatementRangeTopHeadings;
    for (const QVariantMap& row : printRows(FinancialStatement::IncomeStatement, StatementVariant::Plain, choices))
        EXPECT_GE(row.value("FlgA").toInt(), 3) << row.value("code").toString().toStdString();
    // The middle-headings range still keeps the total row 1490.
    choices.range = kStatementRangeMiddleHeadings;
    EXPECT_TRUE(
        codesOf(printRows(FinancialStatement::BalanceSheet, StatementVariant::Plain, choices)).contains("1490"));
}

TEST_F(StatementsTest, PrintsBAndCPutTheirLinesUnderTheAccount) {
    // Two sub-accounts of cash are added before the journal and the computation.
    addSubAccounts("1110", {"金庫", "レジ"});
    journal();
    StatementPrintChoices choices;
    // The full range is needed for 1110 to print at all, since the default leaves small items such
    // as cash out.
    choices.range = kStatementRangeAll;
    const ReportRows b = printRows(FinancialStatement::BalanceSheet, StatementVariant::SubAccounts, choices);
    // The kind check skips sub-account lines, which carry the same code as their account.
    const auto cash = std::find_if(b.begin(), b.end(), [](const QVariantMap& r) {
        return r.value("code") == "1110" && r.value("kind") == "account";
    });
    ASSERT_NE(cash, b.end());
    // The sub-account lines follow the account directly, in the order they were added, each
    // prefixed with ・, and the next account row comes after them.
    EXPECT_EQ((cash + 1)->value("科目名").toString(), QStringLiteral("・金庫"));
    EXPECT_EQ((cash + 2)->value("科目名").toString(), QStringLiteral("・レジ"));
    EXPECT_EQ((cash + 3)->value("kind").toString(), QStringLiteral("account"));

    // C: the income statement with revenues first, the descriptions of an account by name.
    const ReportRows c = printRows(FinancialStatement::IncomeStatement, StatementVariant::Descriptions, choices);
    // Only description lines of 6040 are gathered, each as name, plain total and count.
    QStringList lines;
    for (const QVariantMap& row : c)
        if (row.value("code") == "6040" && row.value("kind") == "description")
            lines << row.value("科目名").toString() + " " + row.value("残高合計").value<Money>().toPlainString() + " " +
                         row.value("件数").toString();
    // 旅費／電車 and 旅費／タクシー are summed under 旅費: 1,200 + 3,000 = 4,200 from 2 vouchers; 出張 stands
    // alone with 500.
    EXPECT_EQ(lines, (QStringList{"出張 500 1件", "旅費 4200 2件"}));
    const QStringList order = codesOf(c);
    // In print C the revenue 4010 comes before the expense 6040.
    EXPECT_LT(order.indexOf("4010"), order.indexOf("6040"));
}

TEST_F(StatementsTest, TitlesCarryTheAdjustmentNote) {
    struct Case {
        FinancialStatement statement;
        StatementVariant variant;
        // 0 adds no note, 1 adds 【整理伝票を除く】 and 2 adds 【整理伝票のみ】, after a space.
        int adjustment;
        const char* title;
    };
    // Plain titles space out their characters; the sub-account and description prints join them
    // and add the kind in full-width parentheses.
    const Case cases[] = {
        {FinancialStatement::BalanceSheet, StatementVariant::Plain, 0, "貸 借 対 照 表"},
        {FinancialStatement::BalanceSheet, StatementVariant::Plain, 2, "貸 借 対 照 表 【整理伝票のみ】"},
        {FinancialStatement::IncomeStatement, StatementVariant::Plain, 1, "損 益 計 算 書 【整理伝票を除く】"},
        {FinancialStatement::ManufacturingCost, StatementVariant::Plain, 0, "製 造 原 価 計 算 書"},
        {FinancialStatement::BalanceSheet, StatementVariant::SubAccounts, 0, "貸借対照表（補助科目集計）"},
        {FinancialStatement::IncomeStatement, StatementVariant::Descriptions, 2,
         "損益計算書（摘要名集計） 【整理伝票のみ】"},
    };
    // The titles are byte strings, so they are read as UTF-8 before comparing.
    for (const Case& c : cases)
        EXPECT_EQ(statementPrintTitle(c.statement, c.variant, c.adjustment), QString::fromUtf8(c.title));
}

TEST_F(StatementsTest, RowHeightFromRowSpacingAndRefusedNumbers) {
    // Row spacing 5 gives a height of 18 and 4 gives 15.
    EXPECT_EQ(statementRowHeight(5), 18);
    EXPECT_EQ(statementRowHeight(4), 15);
    StatementPrintChoices choices;
    // A left margin that is no number does not refuse the metrics: it falls back to the default,
    // and the default spacing still gives 18.
    choices.leftMargin = "abc";
    const auto metrics = statementPrintMetrics(choices);
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->rowHeight, 18);
    EXPECT_EQ(metrics->leftMargin, kStatementDefaultLeftMargin);
    // A decimal, an empty or a lettered row spacing is refused, and the refusal text quotes the
    // value.
    for (const char* bad : {"5.5", "", "abc"}) {
        StatementPrintChoices wrong;
        wrong.rowSpacing = bad;
        QString refusal;
        EXPECT_FALSE(statementPrintMetrics(wrong, &refusal)) << bad;
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(bad))) << refusal.toStdString();
    }
    StatementPrintChoices badFont;
    badFont.fontSize = "9pt";
    // The refusal pointer can be left out, and a font size with a unit is refused as well.
    EXPECT_FALSE(statementPrintMetrics(badFont));
}

TEST_F(StatementsTest, ChoicesAreKeptInTheirPreferencesRow) {
    // A master never stored into yields the default choices.
    const StatementPrintChoices fresh = readStatementPrintChoices(master);
    EXPECT_FALSE(fresh.printZeroAccounts);
    EXPECT_FALSE(fresh.printZeroHeadings);
    EXPECT_EQ(fresh.range, kStatementRangeNoSmallItems);
    EXPECT_TRUE(fresh.shadeHeadings);
    EXPECT_EQ(fresh.rowSpacing, "5");
    EXPECT_EQ(fresh.fontSize, "9");

    StatementPrintChoices chosen;
    chosen.printZeroAccounts = true;
    chosen.printZeroHeadings = true;
    chosen.range = kStatementRangeTopHeadings;
    chosen.shadeHeadings = false;
    chosen.rowSpacing = "7";
    chosen.fontSize = "11";
    chosen.leftMargin = "30";
    // Every choice is stored, then read back from the same master.
    storeStatementPrintChoices(master, chosen);
    const StatementPrintChoices read = readStatementPrintChoices(master);
    EXPECT_TRUE(read.printZeroAccounts);
    EXPECT_TRUE(read.printZeroHeadings);
    EXPECT_EQ(read.range, kStatementRangeTopHeadings);
    EXPECT_FALSE(read.shadeHeadings);
    EXPECT_EQ(read.rowSpacing, "7");
    EXPECT_EQ(read.fontSize, "11");
    EXPECT_EQ(read.leftMargin, "20") << "the left margin is not kept";
    // The stored row is checked as raw integers, so the column encoding of ID 201 is fixed by this
    // expectation.
    Statement row = master.prepare(QStringLiteral("SELECT P1, P2, P7, P8 FROM Regist WHERE ID = 201"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ((QList<int>{row.integer(0), row.integer(1), row.integer(2), row.integer(3)}), (QList<int>{0, 3, 0, 1}));
}

TEST_F(StatementsTest, ResultLinesSplitIntoSurplusAndDeficit) {
    // 6510: the current result, a surplus last year and a deficit this year. 6610: the carried
    // result, a deficit in both. 1120: a deficit with the next code (1121) taken, so no line.
    set("6510", "FlgG", 118);
    set("6510", "予算", 3000);
    set("6510", "残高合計", -5000);
    set("6610", "FlgG", 120);
    set("6610", "前残高", 100);
    set("6610", "予算", -10);
    set("6610", "残高合計", -20);
    set("1120", "FlgG", 118);
    set("1120", "残高合計", -7);
    // The call returns 3 for the three rows set up above.
    EXPECT_EQ(splitResultLines(unit), 3);

    auto figures = [this](const char* code) {
        return money(code, "前残高") + " " + money(code, "予算") + " " + money(code, "残高合計");
    };
    // 6510's surplus stays on 6510 (予算 3,000, closing 0), while its −5,000 deficit moves to 6511
    // as a positive 5,000; 6511 takes FlgG 1181 and FlgB 2.
    EXPECT_EQ(column("6510", "科目名").toString(), QStringLiteral("当年度消費収入超過額"));
    EXPECT_EQ(figures("6510"), "- 3000 0");
    EXPECT_EQ(column("6511", "科目名").toString(), QStringLiteral("当年度消費支出超過額"));
    EXPECT_EQ(figures("6511"), "- 0 5000");
    EXPECT_EQ(column("6511", "FlgG").toInt(), 1181);
    EXPECT_EQ(column("6511", "FlgB").toInt(), 2);

    // 6610's negative figures move to 6611 as 10 and 20, leaving 6610 at zero; 6611 takes FlgG
    // 1201.
    EXPECT_EQ(column("6610", "科目名").toString(), QStringLiteral("翌年度繰越消費収入超過額"));
    EXPECT_EQ(figures("6610"), "0 0 0");
    EXPECT_EQ(column("6611", "科目名").toString(), QStringLiteral("翌年度繰越消費支出超過額"));
    EXPECT_EQ(figures("6611"), "- 10 20");
    EXPECT_EQ(column("6611", "FlgG").toInt(), 1201);

    // 1120's figures are cleared, but 1121 is already taken, so it is not rewritten as a deficit
    // line.
    EXPECT_EQ(figures("1120"), "- 0 0");
    EXPECT_NE(column("1121", "FlgG").toInt(), 1181) << "the next row is left alone";
}

}  // namespace
