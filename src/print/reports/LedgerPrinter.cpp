#include "LedgerPrinter.h"

#include "store/Workspace.h"

namespace mdr::print {

LedgerPrinter::LedgerPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult LedgerPrinter::ledger(const LedgerPrintChoices& choices) const {
    return runLedgerPrint(workspace_.unit, LedgerService(workspace_).rules(), choices);
}

PrintResult LedgerPrinter::indexLabels(const IndexLabelChoices& choices, double fontSize) const {
    return runIndexLabelPrint(workspace_.unit, choices, fontSize);
}

}  // namespace mdr::print
