#pragma once
// The worksheet screens' service (消費税計算資料): the range they open with, a run over a new
// range, and the two grids of the last run, for the open unit.

#include "common/Outcome.h"
#include "engine/Period.h"
#include "tax/TaxComparison.h"
#include "tax/TaxWorksheet.h"

#include <array>

namespace mdr {

class Workspace;

inline constexpr int kWorksheetGridCount = 2;  // the summary, then the list

class TaxWorksheetService {
public:
    TaxWorksheetService(Workspace& workspace, TaxWorksheetMethod method);

    TaxWorksheetMethod method() const { return method_; }
    // The method of the unit's taxMode: general for 0, simplified for 2; none while the unit
    // computes no tax.
    static std::optional<TaxWorksheetMethod> methodOf(int taxMode);

    // The range the screen opens with: Head's 自期日 and 至期日 (see openAggregationPeriod()).
    AggregationPeriod storedRange(QDate today) const;
    // "実　行": refuses an impossible date (kPeriodDateWrong) and runs nothing; otherwise stores
    // the range as the unit's period (Head.自期日, 至期日) and computes the worksheet. The
    // general worksheet first reads the unit's rounding mode (Head.PM4) afresh into
    // roundingMode. Database errors propagate; the scratch tables are then left as they were.
    Outcome run(QDate from, QDate to);

    // The grids of the last run: the summary (index 0) and the list (1).
    WorksheetGrid grid(int index) const;

    // The general worksheet's comparison of the tax payable over the range of the last run,
    // from the tax paid and received of its list, with the unit's main business class and kind
    // under the installed tax rules.
    TaxComparison comparison() const;
    // The unit's main business class for the simplified method (1..6, default 5), and storing it.
    int mainBusinessClass() const;
    void setMainBusinessClass(int businessClass);

private:
    Workspace& workspace_;
    TaxWorksheetMethod method_;
    QDate from_, to_;  // of the last run
};

}  // namespace mdr
