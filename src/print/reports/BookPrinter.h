#pragma once
// The printed books of the report screens, laid out from the open unit.

#include "ReportParts.h"
#include "reports/TrialBalance.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

class BookPrinter {
public:
    explicit BookPrinter(Workspace& workspace);

    PrintResult trialBalanceA(TrialBalanceTab tab, ZeroRows zero) const;
    PrintResult trialBalanceB(TrialBalanceTab tab, ZeroRows zero) const;
    PrintResult subAccountSummary(const QString& accountCode, const QString& accountName) const;
    PrintResult descriptionSummary(const QString& accountCode, const QString& label, bool hideZeroClosing) const;
    PrintResult descriptionDetail(const QString& description) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print
