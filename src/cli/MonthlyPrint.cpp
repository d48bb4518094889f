// mdrE5cli print monthly: the print of the monthly totals (see MonthlyCommands.cpp).

#include "cli/Commands.h"
#include "cli/MonthlyOptions.h"

#include "print/Render.h"
#include "print/reports/MonthlyTotalsReport.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

using namespace monthly;

// The print of the monthly totals for mdrE5cli print; -1 for another report.
int runMonthlyPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    if (report != QLatin1String("monthly")) return -1;
    const MonthlyView view = viewOption(args);
    const MonthlyStatement statement = statementOption(args).value_or(MonthlyStatement::BalanceSheet);
    auto workspace = computed(programDir, args, view);
    return finishPrint(print::runMonthlyTotalsPrint(workspace->master, workspace->unit, workspace->state,
                                                    {statement, view, readMonthlyPrintChoices(workspace->master)}),
                       pdf);
}

}  // namespace mdr::cli
