// mdrE5cli taxsheet: computes a consumption-tax worksheet as its screen does (the range stored
// as the unit's period, the scratch tables of HM.db written) and lists both grids; its print
// as a PDF file.

#include "cli/Commands.h"

#include "engine/Period.h"
#include "print/Render.h"
#include "print/reports/TaxWorksheetReport.h"
#include "store/UnitRegistry.h"
#include "tax/TaxWorksheetService.h"

#include <QRegularExpression>

namespace mdr::cli {

int runTaxSheetPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf);

namespace {

TaxWorksheetMethod methodOption(const Args& args, int taxMode) {
    if (!args.has(QStringLiteral("method"))) {
        if (const auto method = TaxWorksheetService::methodOf(taxMode)) return *method;
        throw UsageError("--method is needed: the unit computes no consumption tax");
    }
    const QString method = args.option(QStringLiteral("method"));
    if (method == QLatin1String("general")) return TaxWorksheetMethod::General;
    if (method == QLatin1String("simplified")) return TaxWorksheetMethod::Simplified;
    throw UsageError("--method must be general or simplified");
}

struct Computed {
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<TaxWorksheetService> service;
};

// Runs the worksheet over --from/--to (the stored range when not given); nullopt after a
// refusal, whose message is shown.
std::optional<Computed> computed(const QString& programDir, const Args& args) {
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    Computed result;
    result.workspace = openUnit(programDir, code);
    const TaxWorksheetMethod method = methodOption(args, result.workspace->state.taxMode);
    result.service = std::make_unique<TaxWorksheetService>(*result.workspace, method);
    const AggregationPeriod stored = result.service->storedRange(QDate::currentDate());
    const Outcome outcome =
        result.service->run(periodDateOption(args, "from", stored.from), periodDateOption(args, "to", stored.to));
    if (!outcome.ok()) {
        message(outcome.message);
        return std::nullopt;
    }
    return result;
}

void printGrid(const WorksheetGrid& grid) {
    printLine(QStringLiteral("[") + grid.title + QStringLiteral("]"));
    const std::vector<int> visible = grid.visibleColumns();
    QStringList captions;
    for (int column : visible) captions << grid.columns[column].caption;
    printRow(captions);
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList fields;
        for (int column : visible) fields << grid.plainText(row, column);
        printRow(fields);
    }
}

int runTaxSheet(const QString& programDir, QStringList words) {
    Args args(words);
    auto result = computed(programDir, args);
    if (!result) return kRefused;
    for (int index = 0; index < kWorksheetGridCount; ++index) {
        if (index > 0) printLine(QString());
        printGrid(result->service->grid(index));
    }
    return kDone;
}

const CommandGroup taxSheetGroup{
    "taxsheet",
    "  taxsheet CODE [--method general|simplified] [--from DATE --to DATE]\n"
    "                                       消費税計算資料: stores the range as the unit's period,\n"
    "                                       computes the worksheet of the method (the unit's own when\n"
    "                                       not given) into its scratch tables and lists the summary\n"
    "                                       and the list, each under its tab caption\n"
    "  print taxsheet CODE --pdf FILE [--method …] [--from DATE --to DATE]\n"
    "                                       the print of both grids of the worksheet\n",
    runTaxSheet};

}  // namespace

// The print of a worksheet for mdrE5cli print; -1 for another report.
int runTaxSheetPrint(const QString& programDir, const QString& report, const Args& args, const QString& pdf) {
    if (report != QLatin1String("taxsheet")) return -1;
    auto result = computed(programDir, args);
    if (!result) return kRefused;
    const TaxWorksheetService& service = *result->service;
    return finishPrint(
        print::TaxWorksheetPrinter(*result->workspace)
            .print(service.method(), service.grid(0), service.grid(1), service.storedRange(QDate::currentDate())),
        pdf);
}

}  // namespace mdr::cli
