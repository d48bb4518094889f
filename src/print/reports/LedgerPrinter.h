#pragma once
// The prints of the ledger screen, laid out from the open unit: the general ledger with the
// choices of its print dialog, and the index labels.

#include "IndexLabelReport.h"
#include "LedgerReport.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

class LedgerPrinter {
public:
    explicit LedgerPrinter(Workspace& workspace);

    PrintResult ledger(const LedgerPrintChoices& choices) const;
    PrintResult indexLabels(const IndexLabelChoices& choices, double fontSize) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print
