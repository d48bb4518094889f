#pragma once
// The aggregation period (集計期間): kept in the unit's Head row (自期日, 至期日), checked
// as the period dialog and the CLI enter it, and computed with computeBalances.

#include "common/Outcome.h"
#include "engine/PostVouchers.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDate>

namespace mdr {

inline constexpr char kPeriodDateWrong[] = "日付が間違っています。";
inline constexpr char kPeriodDateRetry[] = "日付が間違っていますので、やり直してください。";
// Followed by a line break and the reason.
inline constexpr char kPeriodCalcFailed[] = "集計できませんでした。";

// Ranges of the dialog's spin fields; years are Western years.
inline constexpr int kPeriodFirstYear = 1990;
inline constexpr int kPeriodLastYear = 2999;

struct AggregationPeriod {
    QDate from;  // 自期日
    QDate to;    // 至期日
};

// The period as the dialog opens: Head's 自期日 and 至期日. When 自期日 was never set, the
// fiscal start (fiscalStart) and `today` are stored first. A 至期日 that is still empty
// shows as `today`, without being stored.
AggregationPeriod openAggregationPeriod(const Database& unit, const AppState& state, QDate today);

// The date of a year, month and day as the spin fields hold them; invalid (QDate()) when it
// is no calendar date (31 April, 29 February of a common year) or lies outside the ranges.
QDate periodDate(int year, int month, int day);

// Leaving the last day: kPeriodDateWrong (an error) unless both dates are valid.
Outcome checkPeriod(QDate from, QDate to);

// "実    行": adjustmentMode := adjustmentMode (kept for the rest of the run); then, when both
// dates are valid, stores them in Head and runs computeBalances with Head.会計期首, 自期日 and 至期日,
// all in one transaction. An invalid date gives kPeriodDateRetry and stores nothing; a failed
// computation gives kPeriodCalcFailed with the reason, and Head and the balances stay as they
// were. A first day after the last day is accepted: every counted line is then before it.
Outcome runAggregationPeriod(const Database& unit, AppState& state, QDate from, QDate to, int adjustmentMode,
                             const CalcProgress& progress = {});

}  // namespace mdr
