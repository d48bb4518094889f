// Exact amounts: parsing typed text, reading stored values, rounding and display.

#include "common/Money.h"

#include <gtest/gtest.h>

using namespace mdr;

TEST(Money, ParsesTypedAndStoredValues) {
    struct Case {
        QVariant input;
        std::optional<std::int64_t> units;
    };
    const Case cases[] = {
        {QStringLiteral("1,234"), 12340000},
        {QStringLiteral("-500"), -5000000},
        {QStringLiteral("12.5"), 125000},
        {QStringLiteral("0.0001"), 1},
        {QStringLiteral("0.00001"), std::nullopt},
        {QStringLiteral("１２"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral("99999999999999999999"), std::nullopt},
        {QVariant(qlonglong(1500)), 15000000},
        {QVariant(1.1), 11000},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Money> money = Money::fromVariant(c.input);
        ASSERT_EQ(money.has_value(), c.units.has_value()) << c.input.toString().toStdString();
        if (money) {
            EXPECT_EQ(money->units(), *c.units) << c.input.toString().toStdString();
        }
    }
}

TEST(Money, RoundsDisplaysAndStores) {
    EXPECT_EQ(Money::parse(QStringLiteral("2.5"))->roundedYen(), 3);
    EXPECT_EQ(Money::parse(QStringLiteral("-2.5"))->roundedYen(), -3);
    EXPECT_EQ(Money::parse(QStringLiteral("2.4999"))->roundedYen(), 2);
    EXPECT_EQ(Money::fromYen(1234567).format(), QStringLiteral("1,234,567"));
    EXPECT_EQ(Money::fromYen(-1000).format(), QStringLiteral("-1,000"));
    EXPECT_EQ(Money().format(), QString());
    EXPECT_EQ(Money().format(false), QStringLiteral("0"));
    EXPECT_EQ(Money::fromYen(5000).toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(Money::parse(QStringLiteral("-12.5"))->toPlainString(), QStringLiteral("-12.5"));
    EXPECT_EQ((Money::fromYen(3) + Money::fromUnits(1) - Money::fromYen(1)).units(), 20001);
}
