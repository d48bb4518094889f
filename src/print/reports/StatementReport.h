#pragma once
// The prints of the financial statements ("印　刷　Ａ", "印　刷　Ｂ", "印　刷　C" of the printing
// conditions): A4 portrait from the dialog's left margin; the title with the period under it,
// the user's name at the left and the unit at the right; one row per line of the statement at
// the dialog's row spacing and font; top headings shaded when asked.

#include "ReportParts.h"
#include "reports/StatementPrintChoices.h"

#include <optional>

namespace mdr {
class Workspace;
}

namespace mdr::print {

struct StatementPrintRequest {
    FinancialStatement statement = FinancialStatement::BalanceSheet;
    StatementVariant variant = StatementVariant::Plain;
    StatementPrintChoices choices;
    std::optional<TextFont> rowFont;  // the font chosen in the font dialog: replaces the row font
};

// The texts of the heading the print reads besides its rows.
struct StatementPrintHeading {
    QString title;
    QString dateHeading;
    QString companyName;
};

// The layout of a print with the numbers of its fields.
ReportDefinition statementReport(const StatementPrintRequest& request, const StatementPrintMetrics& metrics,
                                 const StatementPrintHeading& heading);

// Checks the typed numbers, reads the rows with the printing conditions and lays the print out.
// A row spacing or font size that is no whole number is refused (an error) and nothing is laid out.
PrintResult runStatementPrint(const Database& unit, const AppState& state, const StatementPrintRequest& request);

// The printing-conditions dialog's service.
class StatementPrinter {
public:
    explicit StatementPrinter(Workspace& workspace);
    PrintResult print(const StatementPrintRequest& request) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print
