#include "JournalPrinter.h"

#include "JournalBookReport.h"
#include "store/Workspace.h"

namespace mdr::print {

JournalPrinter::JournalPrinter(Workspace& workspace) : workspace_(workspace) {}

PrintResult JournalPrinter::vouchers(const VoucherPrintRequest& request) const {
    return runVoucherPrint(workspace_.master, workspace_.unit, workspace_.state, request);
}

PrintResult JournalPrinter::journalBook(QDate from, QDate to, int pageBreak) const {
    return runJournalBookPrint(workspace_.master, workspace_.unit, workspace_.state, from, to, pageBreak);
}

}  // namespace mdr::print
