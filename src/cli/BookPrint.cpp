// mdrE5cli print trial-balance-a|b and the prints of the summaries (see ReportCommands.cpp).

#include "cli/BookOptions.h"
#include "cli/Commands.h"

#include "common/TextRoutines.h"
#include "print/Render.h"
#include "print/reports/SummaryReports.h"
#include "print/reports/TrialBalanceReport.h"
#include "reports/Summaries.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

using namespace books;

// The prints of the trial balance and the summaries for mdrE5cli print; -1 when `report` is
// none of them.
int runBookPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    const bool printA = report == QLatin1String("trial-balance-a");
    const bool printB = report == QLatin1String("trial-balance-b");
    const bool subAccounts = report == QLatin1String("subaccount-summary");
    const bool descriptions = report == QLatin1String("description-summary");
    const bool details = report == QLatin1String("description-details");
    if (!printA && !printB && !subAccounts && !descriptions && !details) return -1;

    const int code = unitCode(args);
    if (printA || printB) {
        const TrialBalanceTab tab = statementOption(args);
        const ZeroRows zero = hideZero(args) ? ZeroRows::Hide : ZeroRows::Show;
        auto workspace = openUnit(programDir, code);
        return finishPrint(printA ? print::runTrialBalancePrintA(workspace->unit, workspace->state, tab, zero)
                                  : print::runTrialBalancePrintB(workspace->unit, workspace->state, tab, zero),
                           pdf);
    }
    const QString account = args.positional(1, "ACCOUNT");
    const bool hide = hideZero(args);
    if (details && !args.has(QStringLiteral("description"))) throw UsageError("missing --description TEXT");
    auto workspace = openUnit(programDir, code);
    const std::optional<TrialBalanceRow> row = summaryAccount(workspace->unit, account, subAccounts);
    if (!row) return kRefused;
    if (subAccounts)
        return finishPrint(print::runSubAccountSummaryPrint(workspace->unit, workspace->state, account, row->name),
                           pdf);
    if (descriptions)
        return finishPrint(print::runDescriptionSummaryPrint(workspace->unit, workspace->state, account,
                                                             removeSpaces(row->name), hide),
                           pdf);
    buildDescriptionDetails(workspace->master, workspace->unit, account);
    return finishPrint(print::runDescriptionDetailPrint(workspace->master, workspace->unit, workspace->state,
                                                        args.option(QStringLiteral("description"))),
                       pdf);
}

}  // namespace mdr::cli
