#include "ChartListPrinter.h"

#include "AccountListReport.h"
#include "SubAccountListReport.h"
#include "store/Workspace.h"

namespace mdr::print {

ChartListPrinter::ChartListPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult ChartListPrinter::accountList() const { return runAccountListPrint(workspace_.unit); }

PrintResult ChartListPrinter::subAccountList() const { return runSubAccountListPrint(workspace_.unit); }

}  // namespace mdr::print
