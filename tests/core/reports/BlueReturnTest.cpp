// The blue-return statement from a computed year of the sole-proprietor chart: the deduction by
// year and answers, the default mapping of the chart, the form's figures against the
// statements, page 2's months against page 1, page 4's balance, payees from sub-accounts, the
// mapping edits and the warning list of unmapped accounts.

#include "core/reports/ReportFixture.h"

#include "engine/Period.h"
#include "reports/BlueReturn.h"

#include <gtest/gtest.h>

using namespace mdr;

namespace {

TEST(BlueReturnDeductionTest, FollowsTheYearAndTheAnswersAndNeverExceedsTheIncome) {
    struct Case {
        int year;
        bool eTax, eBooks;
        qint64 income, limit, deduction;
    };
    const Case cases[] = {
        {2025, false, false, 1000000, 550000, 550000},
        {2025, true, false, 1000000, 650000, 650000},
        {2025, false, true, 1000000, 650000, 650000},
        {2026, true, true, 1000000, 650000, 650000},
        {2026, true, false, 300000, 650000, 300000},
        {2027, true, true, 1000000, 750000, 750000},
        {2027, true, false, 1000000, 650000, 650000},
        {2027, false, true, 1000000, 100000, 100000},
        {2027, false, false, 1000000, 100000, 100000},
        {2027, true, true, 740000, 750000, 740000},
        {2028, true, true, 0, 750000, 0},
        {2025, true, false, -50000, 650000, 0},
    };
    for (const Case& c : cases) {
        const BlueReturnSettings settings{c.eTax, c.eBooks};
        SCOPED_TRACE(testing::Message() << c.year << " e-Tax " << c.eTax << " books " << c.eBooks);
        EXPECT_EQ(blueReturnDeductionLimit(c.year, settings), Money::fromYen(c.limit));
        EXPECT_EQ(blueReturnDeduction(c.year, settings, Money::fromYen(c.income)), Money::fromYen(c.deduction));
    }
}

class BlueReturnTest : public ::testing::Test, public test::ReportFixture {
protected:
    int nextVoucher = 1;

    void post(const char* date, const char* debit, const char* credit, qint64 amount, const char* sub = nullptr) {
        Statement insert = unit.prepare(
            QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku) "
                           "VALUES (:s, 1, :d, :l, :r, :lh, :a, :a)"));
        insert.bind(":s", nextVoucher++).bind(":d", QString::fromLatin1(date));
        insert.bind(":l", QString::fromLatin1(debit)).bind(":r", QString::fromLatin1(credit));
        insert.bind(":lh", sub ? QVariant(QString::fromLatin1(sub)) : QVariant()).bind(":a", amount).run();
    }

    void subAccounts(const char* code, const QStringList& names) {
        unit.exec(QStringLiteral("UPDATE kamoku SET FlgD = 1 WHERE code = '%1'").arg(QLatin1String(code)));
        for (int i = 0; i < names.size(); ++i) {
            Statement insert = unit.prepare(
                QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES (:k, :h, :n)"));
            insert.bind(":k", QString::fromLatin1(code))
                .bind(":h", QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')))
                .bind(":n", names.at(i))
                .run();
        }
    }

    // A year of a small shop: stock at both ends, sales in three months with a discount and
    // sundry income, expenses on named, spare-named and free lines, a family wage, depreciation,
    // interest to two lenders, drawings.
    void year() {
        subAccounts("6140", {QStringLiteral("佐藤　一郎"), QStringLiteral("鈴木商事")});
        post("2025-01-01", "1110", "3010", 2000000);
        post("2025-01-10", "5020", "2020", 400000);
        post("2025-01-20", "1210", "4010", 900000);
        post("2025-03-15", "1110", "4010", 300000);
        post("2025-03-16", "4030", "1110", 20000);
        post("2025-07-01", "1110", "4020", 15000);
        post("2025-07-02", "6030", "1110", 48000);
        post("2025-07-03", "6170", "1110", 3300);
        post("2025-08-01", "6400", "1110", 7000);
        post("2025-09-30", "6140", "1110", 12000, "001");
        post("2025-10-31", "6140", "1110", 8000, "002");
        post("2025-11-30", "6610", "1110", 600000);
        post("2025-12-01", "1420", "1110", 50000);
        post("2025-12-20", "1380", "2040", 300000);
        post("2025-12-31", "6190", "1380", 60000);
        post("2025-12-31", "1310", "5040", 150000);
        const Outcome computed =
            runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 1, 1), QDate(2025, 12, 31), 0);
        ASSERT_TRUE(computed.ok()) << computed.message.toStdString();
    }

    Money closing(const char* code) const {
        return Money::fromVariant(
                   unit.scalar(
                       QStringLiteral("SELECT \"残高合計\" FROM kamoku WHERE code = '%1'").arg(QLatin1String(code))))
            .value_or(Money());
    }
};

TEST_F(BlueReturnTest, DefaultMappingOfTheSoleProprietorChart) {
    const BlueReturnMapping mapping = BlueReturnService(workspace).mapping();
    const std::pair<const char*, const char*> cases[] = {
        {"1110", "cash"},
        {"1120", "otherDeposit"},
        {"1130", "checking"},
        {"1170", "timeDeposit"},
        {"1180", "otherDeposit"},
        {"1340", "buildings"},
        {"1350", "buildingFixtures"},
        {"1380", "tools"},
        {"1410", "assetFree1"},
        {"1420", "ownerDrawings"},
        {"1489", ""},
        {"1400", ""},
        {"2210", "liabilityFree1"},
        {"2220", "allowanceBadDebt"},
        {"2240", "liabilityFree2"},
        {"2310", "ownerContributions"},
        {"3010", "capital"},
        {"3510", "capital"},
        {"3520", "incomeBefore"},
        {"4010", "sales"},
        {"4020", "miscIncome"},
        {"4030", "sales"},
        {"5010", "openingInventory"},
        {"5020", "purchases"},
        {"5030", "purchases"},
        {"5040", "closingInventory"},
        {"6110", "packing"},
        {"6170", "free1"},
        {"6180", "free2"},
        {"6190", "depreciation"},
        {"6200", ""},
        {"6400", "misc"},
        {"6510", "reversalBadDebt"},
        {"6610", "familyWages"},
        {"6620", "provisionBadDebt"},
        {"6810", ""},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(mapping.value(QString::fromLatin1(code)).toStdString(), key) << code;
}

TEST_F(BlueReturnTest, FiguresOfAComputedYearAgreeWithTheStatements) {
    year();
    BlueReturnService service(workspace);
    service.saveSettings({true, false});
    const BlueReturnForm form = service.compute();

    EXPECT_EQ(form.amount(kBlueSalesTotal), closing("4000"));
    EXPECT_EQ(form.amount(kBlueSalesTotal), Money::fromYen(900000 + 300000 - 20000 + 15000));
    EXPECT_EQ(form.amount(kBlueGrossProfit), closing("5050"));
    EXPECT_EQ(form.amount(QStringLiteral("closingInventory")), Money::fromYen(150000));
    EXPECT_EQ(form.amount(kBlueExpenseTotal), closing("6000"));
    EXPECT_EQ(form.amount(kBlueNetBeforeReserves), closing("6410"));
    EXPECT_EQ(form.amount(kBlueIncomeBefore), closing("6810"));
    EXPECT_EQ(form.amount(kBlueIncomeBefore), Money::fromYen(1195000 - 250000 - 138300 - 600000));
    EXPECT_EQ(form.amount(kBlueDeduction), Money::fromYen(206700));  // under the 650,000 of e-Tax
    EXPECT_EQ(form.amount(kBlueIncome), Money());

    std::vector<int> numbers;
    for (const BlueReturnLine& line : form.page(1)) numbers.push_back(line.number);
    ASSERT_EQ(numbers.size(), 43u);
    for (int n = 1; n <= 43; ++n) EXPECT_EQ(numbers[n - 1], n) << "page 1 in the form's order";

    const BlueReturnLine* free1 = form.find(QStringLiteral("free1"));
    ASSERT_NE(free1, nullptr);
    EXPECT_EQ(free1->caption, QStringLiteral("支払手数料"));
    EXPECT_EQ(free1->number, 25);

    // Page 2: the months of sales, 雑収入 apart, add up to page 1's sales.
    Money months;
    for (const BlueReturnLine& line : form.page(2))
        if (line.key == QLatin1String(kBlueMonth)) months += *line.amount;
    const BlueReturnLine* total = form.find(QString::fromLatin1(kBlueMonthTotal));
    EXPECT_EQ(months, Money::fromYen(1180000));
    EXPECT_EQ(*total->amount, form.amount(kBlueSalesTotal));
    EXPECT_EQ(*total->second, Money::fromYen(400000));
    EXPECT_EQ(form.page(2).at(2).caption, QStringLiteral("3月"));
    EXPECT_EQ(*form.page(2).at(2).amount, Money::fromYen(280000));

    // Page 3: the interest by lender.
    QStringList payees;
    for (const BlueReturnLine& line : form.page(3))
        if (line.key == QLatin1String("interestPayee"))
            payees << line.caption + QLatin1Char('=') + line.amount->toPlainString();
    EXPECT_EQ(payees, (QStringList{QStringLiteral("佐藤　一郎=12000"), QStringLiteral("鈴木商事=8000")}));

    // Page 4 balances at both ends.
    const BlueReturnLine* assets = form.find(QString::fromLatin1(kBlueAssetTotal));
    const BlueReturnLine* liabilities = form.find(QString::fromLatin1(kBlueLiabilityTotal));
    EXPECT_EQ(*assets->amount, *liabilities->amount);
    EXPECT_EQ(*assets->second, *liabilities->second);
    EXPECT_EQ(form.amount(QStringLiteral("ownerDrawings")), Money());
    EXPECT_EQ(*form.find(QStringLiteral("ownerDrawings"))->second, Money::fromYen(50000));
    EXPECT_EQ(*form.find(QStringLiteral("tools"))->second, Money::fromYen(240000));
    // The money put in during the year shows as 事業主借; 元入金 stays that of the start.
    EXPECT_EQ(*form.find(QStringLiteral("ownerContributions"))->second, Money::fromYen(2000000));
    EXPECT_EQ(*form.find(QStringLiteral("capital"))->second, Money());
}

TEST_F(BlueReturnTest, DeductionFollowsTheStoredAnswers) {
    year();
    unit.exec(QStringLiteral("UPDATE denpyou1 SET Lkingaku = 5000000, Rkingaku = 5000000 WHERE Rcode = '4010'"));
    ASSERT_TRUE(runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 1, 1), QDate(2025, 12, 31), 0).ok());
    BlueReturnService service(workspace);
    for (const auto& [settings, deduction] :
         {std::pair{BlueReturnSettings{false, false}, 550000}, std::pair{BlueReturnSettings{false, true}, 650000}}) {
        service.saveSettings(settings);
        EXPECT_EQ(service.settings(), settings);
        const BlueReturnForm form = service.compute();
        EXPECT_EQ(form.amount(kBlueDeduction), Money::fromYen(deduction));
        EXPECT_EQ(form.amount(kBlueIncome), form.amount(kBlueIncomeBefore) - Money::fromYen(deduction));
    }
}

TEST_F(BlueReturnTest, AnAccountTakenOffItsLineIsListedAndLeavesTheForm) {
    year();
    BlueReturnService service(workspace);
    EXPECT_TRUE(service.unmappedAccounts().empty());

    service.mapAccounts(QStringLiteral("free1"), {});
    const std::vector<BlueReturnAccount> unmapped = service.unmappedAccounts();
    ASSERT_EQ(unmapped.size(), 1u);
    EXPECT_EQ(unmapped.front().code, QStringLiteral("6170"));
    EXPECT_EQ(service.compute().amount(kBlueExpenseTotal), closing("6000") - Money::fromYen(3300));

    // Moved to 雑費: it leaves no line behind and the expenses are whole again.
    service.mapAccounts(QStringLiteral("misc"), {QStringLiteral("6400"), QStringLiteral("6170")});
    EXPECT_TRUE(service.unmappedAccounts().empty());
    const BlueReturnForm form = service.compute();
    EXPECT_EQ(form.amount(QStringLiteral("misc")), Money::fromYen(10300));
    EXPECT_EQ(form.amount(kBlueExpenseTotal), closing("6000"));

    service.resetMapping();
    EXPECT_EQ(service.mapping().value(QStringLiteral("6170")), QStringLiteral("free1"));
}

}  // namespace

namespace {

TEST_F(BlueReturnTest, ManufacturingChartCarriesItsCostOntoPageOne) {
    workspace.unit.exec(QStringLiteral("DELETE FROM kamoku"));
    loadChartTemplate(workspace.unit, workspace.state.programDir, 1);
    const BlueReturnMapping mapping = BlueReturnService(workspace).mapping();
    const std::pair<const char*, const char*> cases[] = {
        {"5040", "purchases"},
        {"5050", "closingInventory"},
        {"6190", "free3"},
        {"6200", "depreciation"},
        {"7110", "openingMaterials"},
        {"7120", "materialPurchases"},
        {"7130", "closingMaterials"},
        {"7150", "labor"},
        {"7170", "mfgOutsourcing"},
        {"7180", "power"},
        {"7210", "mfgDepreciation"},
        {"7300", "mfgMisc"},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(mapping.value(QString::fromLatin1(code)).toStdString(), key) << code;

    post("2025-01-01", "1110", "2310", 1000000);
    post("2025-02-01", "7120", "2020", 400000);
    post("2025-02-05", "7150", "1110", 200000);
    post("2025-03-01", "1210", "4010", 1500000);
    post("2025-12-31", "1310", "7130", 50000);
    ASSERT_TRUE(runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 1, 1), QDate(2025, 12, 31), 0).ok());
    const BlueReturnForm form = BlueReturnService(workspace).compute();
    ASSERT_TRUE(form.manufacturing);
    EXPECT_EQ(form.amount(QStringLiteral("productCost")), Money::fromYen(550000));
    EXPECT_EQ(form.amount(QStringLiteral("productCost")), closing("5040"));
    EXPECT_EQ(form.amount(QStringLiteral("purchases")), closing("5040"));
    EXPECT_EQ(form.amount(kBlueIncomeBefore), closing("6810"));
    EXPECT_EQ(*form.find(QString::fromLatin1(kBlueAssetTotal))->second,
              *form.find(QString::fromLatin1(kBlueLiabilityTotal))->second);
}

}  // namespace
