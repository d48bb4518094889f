// The comparison of the tax payable: each method's figure for a known period, which special
// measures the period and the unit's kind allow, and the lowest marked.

#include "tax/TaxComparison.h"

#include "accounts/ChartTemplates.h"
#include "store/UnitSettings.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

QString describe(const TaxComparison& comparison) {
    QStringList parts;
    for (const TaxPayableOption& option : comparison.options)
        parts << option.caption + QLatin1Char('=') + option.payable.toPlainString() +
                     (option.lowest ? QStringLiteral("*") : QString());
    return parts.join(QLatin1Char(' '));
}

TEST(TaxComparison, EachMethodOverAKnownPeriod) {
    struct Case {
        const char* what;
        const char *from, *to;
        TaxEntity entity;
        int businessClass;
        qlonglong output, input;
        const char* expected;
    };
    const Case cases[] = {
        {"individual 2027: the 3割 measure, not the 2割 one", "2027-01-01", "2027-12-31", TaxEntity::Individual, 5,
         812345, 301234, "本則課税=511111 簡易課税（第5種事業 みなし仕入率50%）=406172 3割特例=243703*"},
        {"individual 2026: the 2割 measure still reaches the year", "2026-01-01", "2026-12-31", TaxEntity::Individual,
         5, 812345, 301234, "本則課税=511111 簡易課税（第5種事業 みなし仕入率50%）=406172 2割特例=162469*"},
        {"corporation across 2026-09-30", "2026-04-01", "2027-03-31", TaxEntity::Corporation, 3, 812345, 301234,
         "本則課税=511111 簡易課税（第3種事業 みなし仕入率70%）=243703 2割特例=162469*"},
        {"corporation 2027: no special measure", "2027-04-01", "2028-03-31", TaxEntity::Corporation, 1, 812345, 301234,
         "本則課税=511111 簡易課税（第1種事業 みなし仕入率90%）=81234*"},
        {"individual 2029: none either", "2029-01-01", "2029-12-31", TaxEntity::Individual, 6, 100000, 80000,
         "本則課税=20000* 簡易課税（第6種事業 みなし仕入率40%）=60000"},
        {"more paid than received: a refund is lowest", "2028-01-01", "2028-12-31", TaxEntity::Individual, 5, 100000,
         150000, "本則課税=-50000* 簡易課税（第5種事業 みなし仕入率50%）=50000 3割特例=30000"},
    };
    for (const Case& c : cases) {
        const TaxComparison comparison = compareTaxPayable(Money::fromYen(c.output), Money::fromYen(c.input),
                                                           QDate::fromString(QString::fromLatin1(c.from), Qt::ISODate),
                                                           QDate::fromString(QString::fromLatin1(c.to), Qt::ISODate),
                                                           c.entity, c.businessClass, TaxRules::installed());
        EXPECT_EQ(describe(comparison), QString::fromUtf8(c.expected)) << c.what;
        EXPECT_EQ(comparison.note, QString::fromUtf8(kComparisonNote));
    }
}

TEST(TaxComparison, TiesMarkEveryLowestAndFractionsOfAYenAreDropped) {
    const TaxComparison comparison =
        compareTaxPayable(Money::fromYen(100000), Money::fromYen(50000), QDate(2029, 1, 1), QDate(2029, 12, 31),
                          TaxEntity::Individual, 5, TaxRules::installed());
    EXPECT_EQ(describe(comparison), QStringLiteral("本則課税=50000* 簡易課税（第5種事業 みなし仕入率50%）=50000*"));
    const TaxComparison fractions =
        compareTaxPayable(*Money::parse(QStringLiteral("1000.8")), *Money::parse(QStringLiteral("0.5")),
                          QDate(2029, 1, 1), QDate(2029, 12, 31), TaxEntity::Individual, 5, TaxRules::installed());
    EXPECT_EQ(describe(fractions), QStringLiteral("本則課税=1000 簡易課税（第5種事業 みなし仕入率50%）=500*"));
}

TEST(TaxComparison, BusinessClassAndKindOfTheUnit) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("unit"), unit);
    ensureHeadRow(unit);
    EXPECT_EQ(mainBusinessClass(unit), kDefaultBusinessClass);
    setMainBusinessClass(unit, 2);
    EXPECT_EQ(mainBusinessClass(unit), 2);
    EXPECT_THROW(setMainBusinessClass(unit, 7), std::out_of_range);
    EXPECT_EQ(mainBusinessClass(unit), 2);

    loadChartTemplate(unit, dir.path(), 2);  // 法人会社
    EXPECT_EQ(unitEntity(unit), TaxEntity::Corporation);
    unit.exec(QStringLiteral("DELETE FROM kamoku"));
    loadChartTemplate(unit, dir.path(), 0);  // 個人事業
    EXPECT_EQ(unitEntity(unit), TaxEntity::Individual);
}

}  // namespace
}  // namespace mdr
