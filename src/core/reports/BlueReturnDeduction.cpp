#include "reports/BlueReturnDeduction.h"

#include <algorithm>

namespace mdr {

namespace {

// The year from which the 2026 tax reform's tiers apply (令和9年分).
constexpr int kReformedFrom = 2027;

}  // namespace

Money blueReturnDeductionLimit(int year, const BlueReturnSettings& settings) {
    if (year >= kReformedFrom) {
        if (settings.eTaxFiling && settings.electronicBooks) return Money::fromYen(750000);
        if (settings.eTaxFiling) return Money::fromYen(650000);
        return Money::fromYen(100000);
    }
    if (settings.eTaxFiling || settings.electronicBooks) return Money::fromYen(650000);
    return Money::fromYen(550000);
}

Money blueReturnDeduction(int year, const BlueReturnSettings& settings, Money incomeBefore) {
    if (incomeBefore <= Money()) return Money();
    return std::min(blueReturnDeductionLimit(year, settings), incomeBefore);
}

}  // namespace mdr
