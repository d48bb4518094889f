// mdrE5cli print statement and print settlement: the prints of the financial statements and the
// settlement report (see StatementCommands.cpp).

#include "cli/Commands.h"
#include "cli/StatementOptions.h"

#include "print/reports/SettlementReportPrinter.h"
#include "print/reports/StatementReport.h"
#include "reports/StatementBook.h"
#include "store/UnitRegistry.h"

namespace mdr::cli {

using namespace statements;

// The prints of the statements for mdrE5cli print; -1 for another report.
int runStatementsPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    if (report == QLatin1String("settlement")) {
        auto workspace = openUnit(programDir, unitCode(args));
        const QString note = SettlementReport(*workspace).note();
        return finishPrint(print::SettlementReportPrinter(*workspace).printAll(QDate::currentDate(), note), pdf);
    }
    if (report != QLatin1String("statement")) return -1;
    const int code = unitCode(args);
    const FinancialStatement statement = statementOption(args);
    const StatementVariant variant = variantOption(args);
    if (!statementVariantAvailable(statement, variant)) throw UsageError("--variant b and c print bs or pl only");
    auto workspace = openUnit(programDir, code);
    StatementPrintSettings settings(*workspace);
    settings.prepareResultLines();
    const print::StatementPrintRequest request{statement, variant, settings.choices(), std::nullopt};
    return finishPrint(print::StatementPrinter(*workspace).print(request), pdf);
}

}  // namespace mdr::cli
