#include "tax/IncludedTax.h"

#include "tax/TaxCategories.h"

namespace mdr {

namespace {
// The rounding addend in 1/10 yen.
int addendTenths(int roundingMode) {
    switch (roundingMode) {
        case kRoundHalfUp:
            return 5;
        case kRoundUp:
            return 9;  // 0.9, not a value just below 1: a fraction under 0.1 yen is dropped
        default:
            return 0;
    }
}
}  // namespace

IncludedTax splitIncludedTax(Money amount, std::optional<int> code, int roundingMode) {
    const int category = code.value_or(0);
    const TaxFraction rate = generalTaxRate(category);
    if (rate.isZero()) return {Money(), amount};

    const bool negative = amount.units() < 0;
    const __int128 inclusive = negative ? -static_cast<__int128>(amount.units()) : amount.units();

    // With rate = p/q: |A| − |A| / (1 + p/q) = |A| · p / (q + p). Adding the addend and
    // truncating to whole yen, all in 1/10000 yen over one common denominator:
    //   yen = floor((|A| · p · 10 + addend · (q + p) · 10000) / ((q + p) · 10000 · 10)).
    const __int128 p = rate.numerator;
    const __int128 qp = rate.denominator + rate.numerator;
    const __int128 scale = Money::kScale;
    const __int128 numerator = inclusive * p * 10 + addendTenths(roundingMode) * qp * scale;
    const __int128 yen = numerator / (qp * scale * 10);

    const TaxFraction share = includedTaxShare(category);
    // Whole yen times a share in tenths is always a whole number of 1/10000 yen.
    const __int128 taxUnits = yen * scale * share.numerator / share.denominator;

    Money tax = Money::fromUnits(static_cast<std::int64_t>(taxUnits));
    Money exclusive = Money::fromUnits(static_cast<std::int64_t>(inclusive - taxUnits));
    if (negative) return {-tax, -exclusive};
    return {tax, exclusive};
}

}  // namespace mdr
