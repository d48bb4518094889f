// mdrE5cli print taxsheet: the print of a consumption-tax worksheet (see TaxSheetCommands.cpp).

#include "cli/Commands.h"
#include "cli/TaxSheetOptions.h"

#include "print/Render.h"
#include "print/reports/TaxWorksheetReport.h"
#include "store/UnitRegistry.h"
#include "tax/TaxWorksheetService.h"

namespace mdr::cli {

using namespace taxsheet;

// The print of a worksheet for mdrE5cli print; -1 for another report.
int runTaxSheetPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    if (report != QLatin1String("taxsheet")) return -1;
    auto result = computed(programDir, args);
    if (!result) return kRefused;
    const TaxWorksheetService& service = *result->service;
    std::optional<TaxComparison> comparison;
    if (args.flag(QStringLiteral("compare"))) comparison = service.comparison();
    return finishPrint(print::TaxWorksheetPrinter(*result->workspace)
                           .print(service.method(), service.grid(0), service.grid(1),
                                  service.storedRange(QDate::currentDate()), comparison ? &*comparison : nullptr),
                       pdf);
}

}  // namespace mdr::cli
