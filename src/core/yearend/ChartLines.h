#pragma once
// What the opening-balance and previous-year screens read of a kamoku row: its code, name
// and flags, NULL flags kept apart from 0.

#include "common/Money.h"
#include "store/Database.h"

#include <QString>

#include <climits>
#include <optional>

namespace mdr {

// A flag column that holds NULL.
inline constexpr int kFlagNull = INT_MIN;

// FlgH of a line other than an ordinary account whose previous-year figure is typed in.
inline constexpr int kTypedPreviousYearLine = 215;

struct ChartLine {
    QString code;
    QString name;  // 科目名
    int flgA = kFlagNull;
    int flgB = kFlagNull;
    int flgC = kFlagNull;
    int flgD = kFlagNull;
    int flgE = kFlagNull;
    int flgH = kFlagNull;
};

// Fills a line from the first columns of the query's current row: code, 科目名, FlgA, FlgB,
// FlgC, FlgD, FlgE, FlgH.
void readChartLine(const Statement& row, ChartLine& line);

// Optional amounts as the derivations handle them: NULL reads as 0, a derived 0 is stored as NULL.
inline Money orZero(const std::optional<Money>& amount) { return amount.value_or(Money()); }
inline std::optional<Money> nullIfZero(Money amount) {
    return amount == Money() ? std::nullopt : std::optional<Money>(amount);
}

}  // namespace mdr
