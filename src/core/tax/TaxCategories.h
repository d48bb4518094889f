#pragma once
// Tax category codes of a voucher side: labels per tax method, rates and deduction factors,
// and the help texts that list the codes.

#include "store/AppState.h"
#include "tax/TaxRules.h"

#include <QStringList>
#include <QVariant>

#include <optional>

namespace mdr {

inline constexpr int kTaxModeGeneral = 0;
inline constexpr int kTaxModeNone = 1;
inline constexpr int kTaxModeSimplified = 2;

// roundingMode: how a computed tax is brought to whole yen.
inline constexpr int kRoundHalfUp = 0;  // 四捨五入
inline constexpr int kRoundDown = 1;    // 切り捨て
inline constexpr int kRoundUp = 2;      // 切り上げ

// An exact non-negative ratio such as 8/100. Rates, shares and factors are kept this way so
// that no amount of money ever goes through floating point.
struct TaxFraction {
    int numerator = 0;
    int denominator = 1;
    constexpr bool isZero() const { return numerator == 0; }
    double toDouble() const { return static_cast<double>(numerator) / denominator; }
    friend constexpr bool operator==(TaxFraction, TaxFraction) = default;
};

// The highest code either table uses.
inline constexpr int kHighestTaxCode = 16;

// Rate of a code under the general method: 5% for 1, 8% for 2, 6, 8, 13 and 15, 10% for 3,
// 7, 9, 14 and 16; 0 for every other code.
TaxFraction generalTaxRate(int code);
// Share of the included tax that counts on a purchase from a supplier who issues no qualified
// invoice: 4/5 for 6 and 7, 7/10 for 13 and 14, 1/2 for 8 and 9, 3/10 for 15 and 16; the
// whole tax for every other code.
TaxFraction includedTaxShare(int code);
// The rate a simplified-method code is computed with: the 8% of code 2 for 1..6, the 10% of
// code 3 for 0 and 7..12; 0 for codes outside the table.
TaxFraction simplifiedTaxRate(int code);
// One minus the deemed purchase ratio of the business class (90% → 1/10 ...
// 40% → 6/10) for 1..6 and again for 7..12; 0 for every other code.
TaxFraction simplifiedFactor(int code);

// Codes of the general table for purchases from suppliers who issue no qualified invoice:
// 6, 7, 8, 9, 13, 14, 15 and 16.
bool isTransitionalCode(int code);

// Whether a general code suits the date of its line. A transitional code suits the day when its
// share is the one the rules give for that day; `proposed` is then the code of the same rate
// with that share (14 for 7 on 2026-11-01), nullopt when no code has it (before the measure, or
// once nothing is deductible). Every other code, and any code on a line without a date, suits.
struct TransitionalFit {
    bool fits = true;
    std::optional<int> proposed;
};
TransitionalFit transitionalFit(int code, QDate date, const TaxRules& rules);

// The first day of the 10% / 8% rates.
void fillTaxTables(AppState& state);
// Refills taxLabels for taxMode: the general labels for 0, the simplified ones otherwise.
void fillTaxLabels(AppState& state);
// Label of a code: taxLabels[code] for 0..kHighestTaxCode, empty for NULL and any other value.
QString taxLabel(const AppState& state, const QVariant& code);
// A category as stored in LflgS / RflgS: nullopt for NULL and for a value that is no number.
std::optional<int> taxCodeOf(const QVariant& value);

// Business class of a simplified code 1..12 ("第1種事業 90%(8%)"); empty for any other code.
QString simplifiedBusinessClass(int code);

// The note of category codes beside the entry grid.
struct TaxHelpList {
    QString heading;
    QStringList lines;
};
// General method (0): the codes of the general table; simplified method (2): one line per code
// 1..12 with its business class; no note (empty) for taxMode 1.
TaxHelpList taxHelpList(int taxMode);
// The general worksheet's list of codes in one line.
QString generalWorksheetCategoryLine();

}  // namespace mdr
