// The included-tax rule: every worked figure of the tax rules, each rounding mode, the
// transitional shares, negative amounts, codes without a rate, fractions of a yen and amounts
// too large for a 64-bit intermediate product.

#include "tax/IncludedTax.h"
#include "tax/TaxCategories.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mdr;

namespace {
// Amounts beyond what an entry accepts too: the split must hold for any stored amount.
Money yen(const char* text) {
    const QString typed = QString::fromLatin1(text);
    if (const std::optional<Money> amount = Money::parse(typed)) return *amount;
    return Money::fromYen(typed.toLongLong());
}
constexpr std::optional<int> kNull = std::nullopt;
}  // namespace

TEST(IncludedTax, SplitsTaxInclusiveAmounts) {
    struct Case {
        const char* amount;
        std::optional<int> code;
        int rounding;
        const char* tax;
        const char* exclusive;
    };
    const Case cases[] = {
        // 1001 − 1001 / 1.1 = 91, + 0.9 → 91; 1000: 90.909… + 0.9 → 91.
        {"1001", 3, kRoundUp, "91", "910"},
        {"1000", 3, kRoundUp, "91", "909"},
        // 108 − 100 + 0.5 = 8.5 → 8.
        {"108", 2, kRoundHalfUp, "8", "100"},
        // 1000 at 10%: 91 / 90 / 91; 1111 at 8%: 82 / 82 / 83.
        {"1000", 3, kRoundHalfUp, "91", "909"},
        {"1000", 3, kRoundDown, "90", "910"},
        {"1111", 2, kRoundHalfUp, "82", "1029"},
        {"1111", 2, kRoundDown, "82", "1029"},
        {"1111", 2, kRoundUp, "83", "1028"},
        // 100 at 10%: 9.09…; the addend 0.9 does not lift a fraction below 0.1.
        {"100", 3, kRoundHalfUp, "9", "91"},
        {"100", 3, kRoundDown, "9", "91"},
        {"100", 3, kRoundUp, "9", "91"},
        // Exact quotients stay exact in every mode.
        {"1100", 3, kRoundDown, "100", "1000"},
        {"1100", 3, kRoundUp, "100", "1000"},
        {"11000", 3, kRoundDown, "1000", "10000"},
        {"1080", 2, kRoundHalfUp, "80", "1000"},
        {"1050", 1, kRoundDown, "50", "1000"},
        // Transitional shares: 80% for 6 and 7, 50% for 8 and 9, applied after truncation.
        {"1080", 6, kRoundHalfUp, "64", "1016"},
        {"1080", 6, kRoundDown, "64", "1016"},
        {"1080", 6, kRoundUp, "64", "1016"},
        {"1100", 7, kRoundDown, "80", "1020"},
        {"1100", 9, kRoundDown, "50", "1050"},
        {"1080", 8, kRoundHalfUp, "40", "1040"},
        // 70% for 13 and 14, 30% for 15 and 16.
        {"110000", 14, kRoundDown, "7000", "103000"},
        {"108000", 13, kRoundDown, "5600", "102400"},
        {"110000", 16, kRoundDown, "3000", "107000"},
        {"108000", 15, kRoundDown, "2400", "105600"},
        {"1000", 14, kRoundHalfUp, "63.7", "936.3"},
        {"-1100", 16, kRoundDown, "-30", "-1070"},
        // The share is not rounded again: 91 × 0.8 and 91 × 0.5 keep their fraction.
        {"1000", 7, kRoundHalfUp, "72.8", "927.2"},
        {"1001", 9, kRoundDown, "45.5", "955.5"},
        // Negative amounts: computed on the absolute value, both results take the sign.
        {"-1100", 3, kRoundDown, "-100", "-1000"},
        {"-1000", 3, kRoundUp, "-91", "-909"},
        {"-1080", 6, kRoundHalfUp, "-64", "-1016"},
        // Codes without a rate: no tax in any mode, even with the addend 0.9.
        {"1100", 0, kRoundUp, "0", "1100"},
        {"1100", kNull, kRoundUp, "0", "1100"},
        {"1100", kNull, kRoundHalfUp, "0", "1100"},
        {"-500", 0, kRoundHalfUp, "0", "-500"},
        {"1100", 4, kRoundUp, "0", "1100"},
        {"1100", 5, kRoundHalfUp, "0", "1100"},
        {"1100", 10, kRoundUp, "0", "1100"},
        {"1100", 12, kRoundUp, "0", "1100"},
        {"1100", 20, kRoundUp, "0", "1100"},
        {"1100", 21, kRoundUp, "0", "1100"},
        {"1100", -3, kRoundUp, "0", "1100"},
        {"0", 3, kRoundUp, "0", "0"},
        // A fraction of a yen in the amount stays with the tax-exclusive part.
        {"1100.5", 3, kRoundDown, "100", "1000.5"},
        {"0.5", 3, kRoundUp, "0", "0.5"},
        // Near the largest amount: |A| · rate · 10 does not fit 64 bits.
        {"900000000000000", 3, kRoundDown, "81818181818181", "818181818181819"},
        {"900000000000000", 3, kRoundHalfUp, "81818181818182", "818181818181818"},
        {"-900000000000000", 2, kRoundUp, "-66666666666667", "-833333333333333"},
    };
    for (const Case& c : cases) {
        IncludedTax split = splitIncludedTax(yen(c.amount), c.code, c.rounding);
        std::string what = std::string(c.amount) + " code " + (c.code ? std::to_string(*c.code) : "NULL") +
                           " rounding " + std::to_string(c.rounding);
        EXPECT_EQ(split.tax, yen(c.tax)) << what << " tax " << split.tax.toPlainString().toStdString();
        EXPECT_EQ(split.exclusive, yen(c.exclusive))
            << what << " exclusive " << split.exclusive.toPlainString().toStdString();
    }
}

TEST(IncludedTax, AgreesWithTheFloatingFormulaOnWholeYen) {
    // The rule was stated with floating rates; on whole-yen amounts the exact computation must
    // give the same figures, including amounts whose quotient is a whole number.
    for (int code : {1, 2, 3, 6, 7, 8, 9}) {
        const double rate = generalTaxRate(code).toDouble();
        const double share = includedTaxShare(code).toDouble();
        for (int rounding : {kRoundHalfUp, kRoundDown, kRoundUp}) {
            const double addend = rounding == kRoundHalfUp ? 0.5 : rounding == kRoundUp ? 0.9 : 0.0;
            for (std::int64_t a = 1; a <= 30000; a += (a < 3000 ? 1 : 7)) {
                const double v = static_cast<double>(a);
                const double expected = std::trunc(v - v / (1 + rate) + addend) * share;
                IncludedTax split = splitIncludedTax(Money::fromYen(a), code, rounding);
                ASSERT_EQ(split.tax.units(), std::llround(expected * Money::kScale))
                    << a << " code " << code << " rounding " << rounding;
            }
        }
    }
}
