// mdrE5cli taxsheet: computes a consumption-tax worksheet as its screen does (the range stored
// as the unit's period, the scratch tables of HM.db written) and lists both grids; its print
// as a PDF file.

#include "cli/Commands.h"
#include "cli/TaxSheetOptions.h"

#include "engine/Period.h"
#include "store/UnitRegistry.h"
#include "tax/TaxWorksheetService.h"

#include <QRegularExpression>

namespace mdr::cli {

namespace taxsheet {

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

// Runs the worksheet over --from/--to (the stored range when not given); nullopt after a
// refusal, whose message is shown.
std::optional<Computed> computed(const QString& programDir, const Args& args) {
    const int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    Computed result;
    result.workspace = openUnit(programDir, code);
    const TaxWorksheetMethod method = methodOption(args, result.workspace->state.taxMode);
    if (args.flag(QStringLiteral("compare")) && method != TaxWorksheetMethod::General)
        throw UsageError("--compare needs the general worksheet");
    result.service = std::make_unique<TaxWorksheetService>(*result.workspace, method);
    if (args.has(QStringLiteral("business-class")))
        result.service->setMainBusinessClass(
            parseInt(args.option(QStringLiteral("business-class")), 1, 6, "--business-class"));
    const AggregationPeriod stored = result.service->storedRange(QDate::currentDate());
    const Outcome outcome =
        result.service->run(periodDateOption(args, "from", stored.from), periodDateOption(args, "to", stored.to));
    if (!outcome.ok()) {
        message(outcome.message);
        return std::nullopt;
    }
    return result;
}

}  // namespace taxsheet

namespace {

using namespace taxsheet;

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

void printComparison(const TaxComparison& comparison) {
    printLine(QStringLiteral("[") + QString::fromUtf8(kComparisonTitle) + QStringLiteral("]"));
    printRow({QStringLiteral("period"), comparison.from.toString(Qt::ISODate), comparison.to.toString(Qt::ISODate)});
    printRow({QStringLiteral("output tax"), comparison.outputTax.toPlainString()});
    printRow({QStringLiteral("input tax"), comparison.inputTax.toPlainString()});
    for (const TaxPayableOption& option : comparison.options)
        printRow({option.caption, option.payable.toPlainString(),
                  option.lowest ? QString::fromUtf8(kComparisonLowestMark) : QString()});
    printLine(comparison.note);
}

int runTaxSheet(const QString& programDir, QStringList words) {
    Args args(words);
    auto result = computed(programDir, args);
    if (!result) return kRefused;
    if (args.flag(QStringLiteral("compare"))) {
        printComparison(result->service->comparison());
        return kDone;
    }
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
    "  taxsheet CODE --method general [--from DATE --to DATE] --compare [--business-class N]\n"
    "                                       the tax payable of the range by each method the\n"
    "                                       period and the unit's kind allow, the lowest marked;\n"
    "                                       --business-class stores the unit's main business class\n"
    "                                       for the simplified method (1..6, default 5)\n"
    "  print taxsheet CODE --pdf FILE [--method …] [--from DATE --to DATE] [--compare]\n"
    "                                       the print of both grids of the worksheet; with\n"
    "                                       --compare, the comparison of the tax payable after them\n",
    runTaxSheet};

}  // namespace

}  // namespace mdr::cli
