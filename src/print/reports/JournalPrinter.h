#pragma once
// The two journal prints of the open unit: the voucher sheets and the journal book.

#include "ReportParts.h"
#include "VoucherSheetReport.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

class JournalPrinter {
public:
    explicit JournalPrinter(Workspace& workspace);

    // See runVoucherPrint().
    PrintResult vouchers(const VoucherPrintRequest& request) const;
    // See runJournalBookPrint().
    PrintResult journalBook(QDate from, QDate to, int pageBreak) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print
