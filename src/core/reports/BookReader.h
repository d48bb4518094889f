#pragma once
// The rows of the books the report screens show, read from the open unit: the trial
// balance, the sub-account summary and the description summary.

#include "reports/Summaries.h"
#include "reports/TrialBalance.h"

#include <vector>

namespace mdr {

class Workspace;

class BookReader {
public:
    explicit BookReader(Workspace& workspace);

    BookHeading heading() const;
    TrialBalanceTotals trialBalanceTotals(TrialBalanceTab tab) const;
    std::vector<TrialBalanceRow> trialBalanceRows(TrialBalanceTab tab, ZeroRows zero) const;
    std::vector<SubAccountSummaryRow> subAccountSummaryRows(const QString& accountCode) const;
    // See buildDescriptionDetails(): the details behind the description summary of an account.
    int buildDescriptionDetails(const QString& accountCode);
    std::vector<DescriptionSummaryRow> descriptionSummaryRows(const QString& accountCode, bool hideZeroClosing) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr
