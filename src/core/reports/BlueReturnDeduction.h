#pragma once
// The blue-return special deduction (青色申告特別控除) of a year's income: its ceiling by the year
// and the two answers of the unit (filed through e-Tax; books kept as 優良な電子帳簿 with their
// correction history), and the deduction itself, which never exceeds the income before it.

#include "common/Money.h"

namespace mdr {

struct BlueReturnSettings {
    bool eTaxFiling = false;       // the return is filed through e-Tax
    bool electronicBooks = false;  // the books are kept as 優良な電子帳簿

    bool operator==(const BlueReturnSettings&) const = default;
};

// The ceiling for the income of `year` (the calendar year of the return, 年分), in yen:
//   through 2026 (令和8年分): 650,000 with e-Tax or electronic books, 550,000 otherwise;
//   from 2027 (令和9年分): 750,000 with e-Tax and electronic books, 650,000 with e-Tax only,
//   100,000 for a return on paper.
Money blueReturnDeductionLimit(int year, const BlueReturnSettings& settings);

// The deduction: the ceiling, but no more than the income before it and nothing for a loss.
Money blueReturnDeduction(int year, const BlueReturnSettings& settings, Money incomeBefore);

}  // namespace mdr
