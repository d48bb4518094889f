/*
 * Runs one worksheet method over a workspace: run checks both dates, stores the range in the
 * unit's Head, remembers it and recomputes the tables into master. grid and comparison then read
 * those tables back, so they reflect the latest run. For the general method, run first reloads the
 * rounding mode from Head.
 */
#include "tax/TaxWorksheetService.h"

#include "store/Workspace.h"
#include "tax/TaxCategories.h"

namespace mdr {

TaxWorksheetService::TaxWorksheetService(Workspace& workspace, TaxWorksheetMethod method)
    : workspace_(workspace), method_(method) {}

// Any tax mode other than general or simplified yields nullopt.
std::optional<TaxWorksheetMethod> TaxWorksheetService::methodOf(int taxMode) {
    if (taxMode == kTaxModeGeneral) return TaxWorksheetMethod::General;
    if (taxMode == kTaxModeSimplified) return TaxWorksheetMethod::Simplified;
    return std::nullopt;
}

AggregationPeriod TaxWorksheetService::storedRange(QDate today) const {
    return openAggregationPeriod(workspace_.unit, workspace_.state, today);
}

Outcome TaxWorksheetService::run(QDate from, QDate to) {
    if (!from.isValid() || !to.isValid()) return Outcome::error(QString::fromUtf8(kPeriodDateWrong));
    const Database& unit = workspace_.unit;
    if (method_ == TaxWorksheetMethod::General)
        workspace_.state.roundingMode = unit.scalar(QStringLiteral("SELECT PM4 FROM Head LIMIT 1")).toInt();
    // The range is written to Head before any table is computed.
    Statement store = unit.prepare(QStringLiteral("UPDATE Head SET \"自期日\" = :from, \"至期日\" = :to"));
    store.bind(":from", from).bind(":to", to).run();

    // Kept for comparison(), which passes this range along with the general list's sums.
    from_ = from;
    to_ = to;
    if (method_ == TaxWorksheetMethod::General)
        computeGeneralTaxWorksheet(workspace_.master, unit, workspace_.state, from, to);
    else
        computeSimplifiedTaxWorksheet(workspace_.master, unit, from, to);
    return Outcome::done();
}

WorksheetGrid TaxWorksheetService::grid(int index) const {
    const Database& master = workspace_.master;
    if (method_ == TaxWorksheetMethod::General)
        return index == 0 ? readGeneralSummary(master) : readGeneralList(master, workspace_.unit);
    return index == 0 ? readSimplifiedSummary(master) : readSimplifiedList(master);
}

TaxComparison TaxWorksheetService::comparison() const {
    // Always reads the general list, whichever method this service was built with.
    const WorksheetGrid list = readGeneralList(workspace_.master, workspace_.unit);
    return compareTaxPayable(list.sum(QStringLiteral("kin4")), list.sum(QStringLiteral("kin3")), from_, to_,
                             unitEntity(workspace_.unit), mdr::mainBusinessClass(workspace_.unit),
                             TaxRules::installed());
}

int TaxWorksheetService::mainBusinessClass() const { return mdr::mainBusinessClass(workspace_.unit); }

void TaxWorksheetService::setMainBusinessClass(int businessClass) {
    mdr::setMainBusinessClass(workspace_.unit, businessClass);
}

}  // namespace mdr
