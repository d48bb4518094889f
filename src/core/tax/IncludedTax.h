#pragma once
// The included-tax rule: the consumption tax contained in a tax-inclusive amount of a voucher
// side, and the amount without it. The balance computation, the ledger, the monthly totals and
// the general worksheet all split amounts through this one function.

#include "common/Money.h"

#include <optional>

namespace mdr {

struct IncludedTax {
    Money tax;        // tax contained in the amount, after the transitional share
    Money exclusive;  // the amount without that tax
};

// amount: tax-inclusive, any sign. code: the side's category under the general table (nullopt
// for NULL, counted as not subject). roundingMode: roundingMode (kRoundHalfUp, kRoundDown,
// kRoundUp; any other value truncates like kRoundDown).
//
// tax = trunc(|A| − |A| / (1 + rate) + addend), the addend being 0.5, 0 or 0.9 by rounding mode;
// then × 4/5 for codes 6 and 7, × 7/10 for 13 and 14, × 1/2 for 8 and 9 and × 3/10 for 15 and
// 16, not rounded again (the result may carry a fraction of a yen). exclusive = |A| − tax. Both
// take the sign of A. Codes without a rate (0, 4, 5, 10..12, 17 and above, negative, NULL) give a
// tax of 0. Computed exactly, without floating
// point.
IncludedTax splitIncludedTax(Money amount, std::optional<int> code, int roundingMode);

}  // namespace mdr
