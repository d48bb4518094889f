#pragma once
// The chart of accounts as the balance computation holds it in memory, and the roll-ups that
// fill heading, total and side-total rows from the ordinary accounts.

#include "common/Money.h"

#include <QString>

#include <array>
#include <climits>
#include <optional>
#include <vector>

namespace mdr::engine {

// FlgE values the computation acts on.
inline constexpr int kBalanceSheetProfit = 10;
inline constexpr int kProfitBroughtForwardBS = 11;
inline constexpr int kProfitMemo = 12;
inline constexpr int kIncomeStatementProfit = 20;
inline constexpr int kProfitBroughtForwardPL = 21;
inline constexpr int kManufacturingTotal = 30;
inline constexpr int kManufacturingCost = 31;
inline constexpr int kInputTax = 40;
inline constexpr int kOutputTax = 41;

// FlgB: the statement a row belongs to.
inline constexpr int kBalanceSheet = 1;
inline constexpr int kIncomeStatement = 2;
inline constexpr int kManufacturingStatement = 3;

// A flag column read as NULL.
inline constexpr int kNullFlag = INT_MIN;

// A MONEY column; nullopt is NULL. Statements that follow SQL arithmetic keep NULL when an
// operand is NULL; the roll-up passes read NULL as 0 and always store a value.
using Amount = std::optional<Money>;

// The seven columns that heading and total rows carry as roll-ups, in their order.
enum RollUpColumn { kOpening, kBefore, kDebit, kCredit, kMovement, kClosing, kDifference, kRollUpColumns };

struct ChartRow {
    qint64 rowId = 0;
    QString code;
    int slot = 0;  // the code as an integer, 1000..9999
    int FlgA = kNullFlag;
    int FlgB = kNullFlag;
    int FlgC = kNullFlag;
    int FlgE = kNullFlag;
    // 期首繰越, 前残高, 借方, 貸方, 残高, 残高合計, 差異
    std::array<Amount, kRollUpColumns> amounts{};
    Amount budget;                // 予算
    std::optional<double> ratio;  // 比

    Money value(RollUpColumn column) const { return amounts[column].value_or(Money()); }
    Amount& operator[](RollUpColumn column) { return amounts[column]; }
    const Amount& operator[](RollUpColumn column) const { return amounts[column]; }
};

// SQL arithmetic on MONEY columns: NULL when either side is NULL.
Amount sqlAdd(const Amount& a, const Amount& b);
Amount sqlSubtract(const Amount& a, const Amount& b);

// Balance sheet: every row with FlgB = 1 first gets 残高, 残高合計 and 差異 from its own
// columns by its normal side; then, in the order FlgC, code, a backward pass fills the
// headings (FlgA 3, 2, 1; small headings count only FlgE = 1 rows) and a forward pass the
// total rows (FlgA 4: since the previous total) and side totals (FlgA 5: since the previous
// side total). `chart` is in code order.
void rollUpBalanceSheet(std::vector<ChartRow>& chart);

// Income statement (statement 2) or manufacturing statement (statement 3): every row with
// FlgB >= 2 first gets 残高, 残高合計 and 差異 (against 予算); then, over the rows of
// `statement` only, the backward heading pass in code order (a FlgE = 21 row counts negated),
// the running difference into the total rows (credit-side rows minus debit-side rows from
// the top) and the side totals in the order FlgC, code. `chart` is in code order.
void rollUpStatement(std::vector<ChartRow>& chart, int statement);

// The first row with this FlgE, or none.
const ChartRow* firstWithRole(const std::vector<ChartRow>& chart, int role);
// The income-statement row of the manufacturing cost takes minus the manufacturing total.
void transferManufacturingCost(std::vector<ChartRow>& chart);
// The profit into the two profit rows, summed over the ordinary rows as they stand (the
// profit rows themselves included, then replaced).
void postProfit(std::vector<ChartRow>& chart);

}  // namespace mdr::engine
