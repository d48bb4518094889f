#include "tax/TaxRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mdr {
namespace {

QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

// The shipped rule file, read as the program reads it.
TEST(TaxRulesTest, ShippedRulesGiveTheDatedValues) {
    const TaxRules& rules = TaxRules::installed();
    struct Case {
        const char* key;
        const char* date;
        TaxEntity kind;
        std::optional<int> percent;
    };
    const Case cases[] = {
        {kRuleUnregisteredShare, "2023-09-30", TaxEntity::Any, std::nullopt},
        {kRuleUnregisteredShare, "2023-10-01", TaxEntity::Any, 80},
        {kRuleUnregisteredShare, "2026-09-30", TaxEntity::Any, 80},
        {kRuleUnregisteredShare, "2026-10-01", TaxEntity::Any, 70},
        {kRuleUnregisteredShare, "2028-09-30", TaxEntity::Any, 70},
        {kRuleUnregisteredShare, "2028-10-01", TaxEntity::Any, 50},
        {kRuleUnregisteredShare, "2030-10-01", TaxEntity::Any, 30},
        {kRuleUnregisteredShare, "2031-10-01", TaxEntity::Any, 0},
        {kRuleUnregisteredShare, "2040-01-01", TaxEntity::Any, 0},
        {kRuleSpecial20, "2026-09-30", TaxEntity::Corporation, 20},
        {kRuleSpecial20, "2026-10-01", TaxEntity::Individual, std::nullopt},
        {kRuleSpecial30, "2027-06-01", TaxEntity::Individual, 30},
        {kRuleSpecial30, "2027-06-01", TaxEntity::Corporation, std::nullopt},
        {kRuleSpecial30, "2029-01-01", TaxEntity::Individual, std::nullopt},
        {kRuleStandardRate, "2026-11-01", TaxEntity::Any, 10},
        {kRuleReducedRate, "2026-11-01", TaxEntity::Any, 8},
        {"simplified-deemed-1", "2027-01-01", TaxEntity::Any, 90},
        {"simplified-deemed-6", "2027-01-01", TaxEntity::Any, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.percentOn(QString::fromLatin1(c.key), day(c.date), c.kind), c.percent)
            << c.key << " on " << c.date;
}

TEST(TaxRulesTest, PeriodsOverlappingARuleQualify) {
    const TaxRules& rules = TaxRules::installed();
    const QString special20 = QString::fromLatin1(kRuleSpecial20);
    // A corporation's year that runs past the end of the measure still contains a day of it.
    EXPECT_TRUE(rules.overlapping(special20, day("2026-04-01"), day("2027-03-31"), TaxEntity::Corporation));
    EXPECT_TRUE(rules.overlapping(special20, day("2026-01-01"), day("2026-12-31"), TaxEntity::Individual));
    EXPECT_FALSE(rules.overlapping(special20, day("2027-01-01"), day("2027-12-31"), TaxEntity::Individual));
    const QString special30 = QString::fromLatin1(kRuleSpecial30);
    EXPECT_TRUE(rules.overlapping(special30, day("2028-01-01"), day("2028-12-31"), TaxEntity::Individual));
    EXPECT_FALSE(rules.overlapping(special30, day("2027-04-01"), day("2028-03-31"), TaxEntity::Corporation));
}

TEST(TaxRulesTest, RulesNotEnactedAreListedButNeverApplied) {
    const TaxRules rules =
        TaxRules::parse(QStringLiteral("# comment\n"
                                       "rule,valid_from,valid_to,value,entity,enacted,source\n"
                                       "special-30,2027-01-01,2028-12-31,30,individual,no,announced, not yet law\n"
                                       "standard-rate,2019-10-01,,10,any,yes,act\n"));
    ASSERT_EQ(rules.rules().size(), 2u);
    EXPECT_EQ(rules.rules()[0].source, QStringLiteral("announced, not yet law"));
    EXPECT_FALSE(rules.rules()[1].validTo.isValid());
    EXPECT_EQ(rules.percentOn(QStringLiteral("special-30"), day("2027-06-01"), TaxEntity::Individual), std::nullopt);
    ASSERT_EQ(rules.inForce(day("2027-06-01")).size(), 1u);
    EXPECT_EQ(rules.inForce(day("2027-06-01"))[0].key, QStringLiteral("standard-rate"));
}

TEST(TaxRulesTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    const char* const bad[] = {
        "standard-rate,2019-13-01,,10,any,yes,x",           "standard-rate,2019-10-01,,ten,any,yes,x",
        "standard-rate,2019-10-01,,10,everyone,yes,x",      "standard-rate,2019-10-01,,10,any,maybe,x",
        "standard-rate,2019-10-01,2019-09-30,10,any,yes,x", "standard-rate,2019-10-01,,10,any",
    };
    for (const char* line : bad) {
        try {
            TaxRules::parse(QStringLiteral("\n") + QString::fromLatin1(line));
            ADD_FAILURE() << line;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace mdr
