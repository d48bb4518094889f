#pragma once
// The aggregation period of the open unit as the period dialog works with it: the stored
// period to start from, and computing the balances of a new one.

#include "engine/Period.h"

namespace mdr {

class Workspace;

class AggregationPeriodService {
public:
    explicit AggregationPeriodService(Workspace& workspace);

    // See openAggregationPeriod().
    AggregationPeriod open(QDate today) const;
    // The treatment of adjustment vouchers last chosen (0 include, 1 exclude, 2 only).
    int adjustmentMode() const;
    // See runAggregationPeriod().
    Outcome run(QDate from, QDate to, int adjustmentMode, const CalcProgress& progress = {});

private:
    Workspace& workspace_;
};

}  // namespace mdr
