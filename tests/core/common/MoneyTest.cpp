// Exact amounts: parsing typed text, reading stored values, rounding and display.

#include "common/Money.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mdr;

TEST(Money, ParsesTypedAndStoredValues) {
    struct Case {
        QVariant input;
        std::optional<std::int64_t> units;
    };
    // Amounts are stored in units of a ten-thousandth of a yen: "1,234" becomes 1234 × 10000 =
    // 12340000, and "0.0001" becomes 1. A fifth decimal place is refused, not rounded. Full-width
    // digits, an empty string and a lone "-" are refused.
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
        // Twelve digits of yen at most.
        {QStringLiteral("999,999,999,999"), 9999999999990000},
        {QStringLiteral("-999999999999"), -9999999999990000},
        {QStringLiteral("1000000000000"), std::nullopt},
        {QStringLiteral("10000000000000"), std::nullopt},
        {QStringLiteral("999999999999.5"), std::nullopt},
        {QVariant(qlonglong(1500)), 15000000},
        {QVariant(1.1), 11000},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Money> money = Money::fromVariant(c.input);
        // Presence is asserted before the value is read, so a wrong nullopt stops the case rather
        // than dereferencing.
        ASSERT_EQ(money.has_value(), c.units.has_value()) << c.input.toString().toStdString();
        if (money) {
            EXPECT_EQ(money->units(), *c.units) << c.input.toString().toStdString();
        }
    }
}

TEST(Money, RoundsDisplaysAndStores) {
    // roundedYen rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. 2.4999 stays at 2.
    EXPECT_EQ(Money::parse(QStringLiteral("2.5"))->roundedYen(), 3);
    EXPECT_EQ(Money::parse(QStringLiteral("-2.5"))->roundedYen(), -3);
    EXPECT_EQ(Money::parse(QStringLiteral("2.4999"))->roundedYen(), 2);
    EXPECT_EQ(Money::fromYen(1234567).format(), QStringLiteral("1,234,567"));
    EXPECT_EQ(Money::fromYen(-1000).format(), QStringLiteral("-1,000"));
    // A default Money formats as an empty string, or as "0" when format is given false.
    EXPECT_EQ(Money().format(), QString());
    EXPECT_EQ(Money().format(false), QStringLiteral("0"));
    EXPECT_EQ(Money::fromYen(5000).toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(Money::parse(QStringLiteral("-12.5"))->toPlainString(), QStringLiteral("-12.5"));
    // 3 yen is 30000 units. Adding 1 unit and taking away 1 yen (10000 units) leaves 20001.
    EXPECT_EQ((Money::fromYen(3) + Money::fromUnits(1) - Money::fromYen(1)).units(), 20001);
}

TEST(Money, CheckedAddRefusesWhatWouldWrap) {
    // The largest int64 count of units, used to push every operation past its range.
    const Money top = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Money::checkedAdd(Money::fromYen(2), Money::fromYen(3)), Money::fromYen(5));
    EXPECT_FALSE(Money::checkedAdd(top, Money::fromUnits(1)).has_value());
    // -top - 2 is one below the smallest int64, so checkedAdd returns nothing instead of wrapping.
    EXPECT_FALSE(Money::checkedAdd(-top, Money::fromUnits(-2)).has_value());
    EXPECT_TRUE(Money::fromYen(kMaxAmountYen).withinLimit());
    EXPECT_TRUE(Money::exceedsLimit(QStringLiteral("10,000,000,000,000")));
    EXPECT_FALSE(Money::exceedsLimit(QStringLiteral("999999999999")));
    // "1O0" contains a letter O, so it does not parse and is not reported as over the limit.
    EXPECT_FALSE(Money::exceedsLimit(QStringLiteral("1O0")));
    EXPECT_FALSE((Money::fromYen(kMaxAmountYen) + Money::fromUnits(1)).withinLimit());

    // The operators themselves never wrap: a sum that would not fit stops with the message.
    Money sum = top;
    // A failed += throws MoneyOverflow and leaves the left side at its old value.
    EXPECT_THROW(sum += Money::fromUnits(1), MoneyOverflow);
    EXPECT_EQ(sum, top);  // left as it was
    EXPECT_THROW((void)(-top - Money::fromUnits(2)), MoneyOverflow);
    // -top - 1 is exactly the smallest int64, whose negation has no int64 value. Unary minus must
    // therefore throw too.
    EXPECT_THROW((void)(-(-top - Money::fromUnits(1))), MoneyOverflow);
    // The thrown message must be the kSumTooLarge text.
    try {
        (void)(top + top);
    } catch (const MoneyOverflow& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(kSumTooLarge));
    }
}
