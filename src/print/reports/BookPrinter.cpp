#include "BookPrinter.h"

#include "SummaryReports.h"
#include "TrialBalanceReport.h"
#include "store/Workspace.h"

namespace mdr::print {

BookPrinter::BookPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult BookPrinter::trialBalanceA(TrialBalanceTab tab, ZeroRows zero) const {
    return runTrialBalancePrintA(workspace_.unit, workspace_.state, tab, zero);
}

PrintResult BookPrinter::trialBalanceB(TrialBalanceTab tab, ZeroRows zero) const {
    return runTrialBalancePrintB(workspace_.unit, workspace_.state, tab, zero);
}

PrintResult BookPrinter::subAccountSummary(const QString& accountCode, const QString& accountName) const {
    return runSubAccountSummaryPrint(workspace_.unit, workspace_.state, accountCode, accountName);
}

PrintResult BookPrinter::descriptionSummary(const QString& accountCode, const QString& label,
                                            bool hideZeroClosing) const {
    return runDescriptionSummaryPrint(workspace_.unit, workspace_.state, accountCode, label, hideZeroClosing);
}

PrintResult BookPrinter::descriptionDetail(const QString& description) const {
    return runDescriptionDetailPrint(workspace_.master, workspace_.unit, workspace_.state, description);
}

}  // namespace mdr::print
