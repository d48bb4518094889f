// mdrE5cli chart: the template choice, the account list and the account editor's CSV file.

#include "cli/Commands.h"

#include "accounts/AccountEditor.h"
#include "accounts/ChartCsvCheck.h"
#include "accounts/ChartTemplates.h"
#include "store/UnitRegistry.h"

#include <QFileInfo>

namespace mdr::cli {

namespace {

const char kOverwriteRefused[] = "同名のファイルがあります。上書きする場合は --yes を付けてください。";
const char kNoFile[] = "ファイルがありません: ";
const char kReplaceNeedsYes[] = "実行するには --yes を付けてください。";

QString flagText(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

// The unit named by the first argument.
std::unique_ptr<Workspace> openChartUnit(const QString& programDir, const Args& args) {
    return openUnit(programDir, parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE"));
}

int chartLoad(const QString& programDir, const Args& args) {
    int templateIndex = parseInt(args.positional(1, "TEMPLATE"), 0, kTemplateCount - 1, "TEMPLATE");
    auto workspace = openChartUnit(programDir, args);
    Outcome outcome = loadTemplateIntoEmptyChart(workspace->unit, workspace->state.programDir, templateIndex);
    if (!outcome.ok()) {
        message(outcome.message);
        return kRefused;
    }
    return kDone;
}

int chartList(const QString& programDir, const Args& args) {
    auto workspace = openChartUnit(programDir, args);
    for (const AccountRow& row : loadAccounts(workspace->unit))
        printRow({row.code, row.name, flagText(row.flgA), flagText(row.flgB), flagText(row.flgC), flagText(row.flgD),
                  flagText(row.flgE), flagText(row.flgF)});
    return kDone;
}

int chartExport(const QString& programDir, const Args& args) {
    const QString file = QFileInfo(args.positional(1, "FILE")).absoluteFilePath();
    auto workspace = openChartUnit(programDir, args);
    if (QFileInfo::exists(file) && !args.flag(QStringLiteral("yes"))) {
        message(QString::fromUtf8(kOverwriteRefused));
        return kRefused;
    }
    Outcome outcome = exportAccountsCsv(workspace->unit, file);
    if (!outcome.ok()) {
        message(outcome.message);
        return kRefused;
    }
    return kDone;
}

int chartImport(const QString& programDir, const Args& args) {
    const QString file = QFileInfo(args.positional(1, "FILE")).absoluteFilePath();
    auto workspace = openChartUnit(programDir, args);
    if (!QFileInfo(file).isFile()) {
        message(QString::fromUtf8(kNoFile) + file);
        return kRefused;
    }
    // A file the editor would not accept replaces nothing: every refused line is named.
    if (const QStringList refusals = checkChartCsv(file); !refusals.isEmpty()) {
        for (const QString& refusal : refusals) message(refusal);
        return kRefused;
    }
    if (!confirmedByYes(args, QString::fromUtf8(kChartCsvReplaceQuestion), kReplaceNeedsYes)) return kRefused;
    // The editor deletes the rows without a code when it closes; here the import is the
    // whole session.
    const CsvLoadResult loaded = replaceChartFromCsv(workspace->unit, file);
    if (!loaded.refusals.isEmpty()) {
        message(QString::fromUtf8(kChartCsvTally).arg(loaded.appended).arg(loaded.refusals.size()));
        for (const QString& refusal : loaded.refusals) message(refusal);
        return kRefused;
    }
    return kDone;
}

int runChart(const QString& programDir, QStringList words) {
    QString verb = takeVerb(words, "chart");
    Args args(words);
    if (verb == QLatin1String("load")) return chartLoad(programDir, args);
    if (verb == QLatin1String("list")) return chartList(programDir, args);
    if (verb == QLatin1String("export")) return chartExport(programDir, args);
    if (verb == QLatin1String("import")) return chartImport(programDir, args);
    throw UsageError("unknown chart command: " + verb.toStdString());
}

const CommandGroup chartGroup{
    "chart",
    "  chart load CODE TEMPLATE             load chart template 0-5 into a unit with an empty chart\n"
    "                                       (0 個人事業, 1 個人事業製造業, 2 法人会社, 3 法人会社製造業,\n"
    "                                        4 農業所得, 5 不動産所得)\n"
    "  chart list CODE                      accounts in code order: code, name, FlgA..FlgF\n"
    "  chart export CODE FILE [--yes]       write the chart as the account editor's CSV file\n"
    "                                       (--yes replaces an existing FILE)\n"
    "  chart import CODE FILE --yes         replace the chart by the lines of such a CSV file; a file\n"
    "                                       with a flag the editor refuses, or without lines, changes nothing\n",
    runChart};

}  // namespace

}  // namespace mdr::cli
