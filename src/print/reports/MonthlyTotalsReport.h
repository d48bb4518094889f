#pragma once
// The print of the monthly totals ("印　刷　Ａ" of its print dialog): one statement on A4
// landscape, the account names and the twelve months with their total, in the dialog's top
// margin, row spacing and font size, top headings shaded when asked.

#include "ReportParts.h"
#include "reports/MonthlyTotalsPrintChoices.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

struct MonthlyPrintRequest {
    MonthlyStatement statement = MonthlyStatement::BalanceSheet;
    MonthlyView view = MonthlyView::Movement;
    MonthlyPrintChoices choices;
};

// The layout: the title centred with the date line under it and the facility name at the left;
// captions "科　目　名", the month captions and "合　計"; one row per account.
ReportDefinition monthlyTotalsReport(const MonthlyPrintRequest& request, const QString& title,
                                     const MonthlyPrintHeading& heading, const QStringList& monthCaptions);

// Reads the rows of WTBL (as the last computation left them) and lays the print out.
PrintResult runMonthlyTotalsPrint(const Database& master, const Database& unit, const AppState& state,
                                  const MonthlyPrintRequest& request);

// The print dialog's service.
class MonthlyTotalsPrinter {
public:
    explicit MonthlyTotalsPrinter(Workspace& workspace);
    PrintResult print(const MonthlyPrintRequest& request) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print
