#include "reports/BookReader.h"

#include "store/Workspace.h"

namespace mdr {

BookReader::BookReader(Workspace& workspace) : workspace_(workspace) {}

BookHeading BookReader::heading() const { return readBookHeading(workspace_.unit, workspace_.state); }

TrialBalanceTotals BookReader::trialBalanceTotals(TrialBalanceTab tab) const {
    return mdr::trialBalanceTotals(workspace_.unit, tab);
}

std::vector<TrialBalanceRow> BookReader::trialBalanceRows(TrialBalanceTab tab, ZeroRows zero) const {
    return mdr::trialBalanceRows(workspace_.unit, tab, zero);
}

std::vector<SubAccountSummaryRow> BookReader::subAccountSummaryRows(const QString& accountCode) const {
    return mdr::subAccountSummaryRows(workspace_.unit, accountCode);
}

int BookReader::buildDescriptionDetails(const QString& accountCode) {
    return mdr::buildDescriptionDetails(workspace_.master, workspace_.unit, accountCode);
}

std::vector<DescriptionSummaryRow> BookReader::descriptionSummaryRows(const QString& accountCode,
                                                                      bool hideZeroClosing) const {
    return mdr::descriptionSummaryRows(workspace_.unit, accountCode, hideZeroClosing);
}

}  // namespace mdr
