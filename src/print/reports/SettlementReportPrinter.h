#pragma once
// The documents of the settlement report, A4 portrait: the cover, the balance sheet in two
// columns with the note under it, the income statement, the manufacturing cost statement and the
// statement of appropriation of profit; and all of them in one run for a file.

#include "ReportParts.h"
#include "reports/SettlementReport.h"

namespace mdr {
class Workspace;
}

namespace mdr::print {

enum class SettlementDocument { Cover, BalanceSheet, IncomeStatement, ManufacturingCost, Appropriation };

ReportDefinition settlementCoverReport(const SettlementCover& cover);
ReportDefinition twoColumnBalanceSheetReport(const SettlementHeading& heading, const TwoColumnTotals& totals,
                                             const QString& note);
ReportDefinition settlementStatementReport(FinancialStatement statement, const SettlementHeading& heading);
// The statement of appropriation: one row per line (label, amount), the amounts as "#,#;△#,#";
// `reportDate` is the date picked on the screen.
ReportDefinition appropriationReport(const SettlementHeading& heading, QDate reportDate, int calendarMode);
ReportRows appropriationRows(const Appropriation& figures);

// The pages of every document in order; a document without rows (a statement without lines) is
// left out.
LaidOutReport joinReports(const QString& name, const QVector<LaidOutReport>& parts);

class SettlementReportPrinter {
public:
    explicit SettlementReportPrinter(Workspace& workspace);
    // One document. The balance sheet is built into WTBL first.
    PrintResult print(SettlementDocument document, QDate reportDate, const QString& note) const;
    // Every document, one after another.
    PrintResult printAll(QDate reportDate, const QString& note) const;

private:
    Workspace& workspace_;
};

}  // namespace mdr::print
