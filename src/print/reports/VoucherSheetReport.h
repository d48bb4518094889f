#pragma once
// The voucher print (仕訳伝票): one form sheet per page of a voucher, from the rows of WTBL8
// (reports/VoucherSheets.h), in the five forms of the print dialog.

#include "ReportParts.h"
#include "reports/JournalPrintChoices.h"
#include "reports/ReportRows.h"
#include "reports/VoucherSheets.h"
#include "store/AppState.h"

namespace mdr::print {

struct VoucherSheetOptions {
    int form = kFormA4Seven;  // VoucherForm
    bool receipt = false;     // the 20-row form ends each page with the receipt section
    int calendarMode = 0;     // the voucher date: 0 era (令和07年06月01日), 1 Western years
};

// The sheet layout of a form: 7 rows (A4, two sheets a page for kFormA4SevenTwo, A5 and B5
// landscape scaled from it) or 20 rows (A4). One group per sheet (SNo1).
ReportDefinition voucherSheetReport(const VoucherSheetOptions& options, const ReportHeading& heading);

// "実　　行" of the voucher print dialog, as the dialog and the CLI run it: checks the period
// (an invalid date refuses with the period message and stores nothing), stores the period in
// Head and the choices in Regist, lays the selected lines out into WTBL8 and lays the sheets
// out into pages. A selection without lines gives kNothingToPrint.
struct VoucherPrintRequest {
    JournalPrintChoices choices;
    QDate from, to;  // the period fields; invalid when they hold no calendar date
};
PrintResult runVoucherPrint(const Database& master, const Database& unit, const AppState& state,
                            const VoucherPrintRequest& request);

}  // namespace mdr::print
