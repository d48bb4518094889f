#pragma once
// Tax category codes of a voucher side: labels per tax method, rates and deduction factors.

#include "store/AppState.h"

#include <QVariant>

namespace mdr {

inline constexpr int kTaxModeGeneral = 0;
inline constexpr int kTaxModeNone = 1;
inline constexpr int kTaxModeSimplified = 2;

// The rates and factors every run starts with, and the first day of the 10% / 8% rates.
void fillTaxTables(AppState& state);
// Refills TaxLabels for TaxMode: the general labels for 0, the simplified ones otherwise.
void fillTaxLabels(AppState& state);
// Label of a code: TaxLabels[code] for 0..12, empty for NULL and any other value.
QString taxLabel(const AppState& state, const QVariant& code);

} // namespace mdr
