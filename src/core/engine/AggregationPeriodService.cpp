/*
 * Forwards the period dialog's calls to openAggregationPeriod and runAggregationPeriod with the
 * open unit's database and state. It holds a reference, so the workspace must outlive the service.
 */
#include "engine/AggregationPeriodService.h"

#include "store/Workspace.h"

namespace mdr {

AggregationPeriodService::AggregationPeriodService(Workspace& workspace) : workspace_(workspace) {}

AggregationPeriod AggregationPeriodService::open(QDate today) const {
    return openAggregationPeriod(workspace_.unit, workspace_.state, today);
}

int AggregationPeriodService::adjustmentMode() const { return workspace_.state.adjustmentMode; }

Outcome AggregationPeriodService::run(QDate from, QDate to, int adjustmentMode, const CalcProgress& progress) {
    return runAggregationPeriod(workspace_.unit, workspace_.state, from, to, adjustmentMode, progress);
}

}  // namespace mdr
