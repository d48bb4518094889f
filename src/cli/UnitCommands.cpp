#include "cli/Commands.h"

#include "common/Folders.h"
#include "store/MakeTable.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"

#include <QDir>
#include <QFileInfo>

namespace mdr::cli {

namespace {

int runInit(const QString& programDir, QStringList words) {
    if (!words.isEmpty()) throw UsageError("init takes no arguments");
    if (!QDir().mkpath(programDir)) {
        message(QStringLiteral("フォルダを作成できません: ") + programDir);
        return kRefused;
    }
    Workspace workspace(programDir);
    Database master;
    master.open(workspace.masterPath());
    createHeadM(master);
    createMasterTables(master);
    return kDone;
}

int unitList(const QString& programDir) {
    auto workspace = openProgram(programDir);
    for (const UnitRow& row : UnitRegistry(workspace->master).list())
        printRow({QString::number(row.code), row.name, row.path});
    return kDone;
}

int unitAdd(const QString& programDir, const Args& args) {
    int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    QString name = args.positional(1, "NAME");
    QString folder = args.positional(2, "FOLDER");
    if (name.size() > 40) throw UsageError("NAME is limited to 40 characters");
    if (folder.size() > 99) throw UsageError("FOLDER is limited to 100 characters");
    auto workspace = openProgram(programDir);
    // A unit whose folder cannot exist would be registered only to fail at every use.
    const QString folderPath = resolveFolder(workspace->state.programDir, withTrailingSeparator(folder));
    forceFolders(folderPath);
    if (const QFileInfo made(folderPath); !made.isDir() || !made.isWritable()) {
        message(QStringLiteral("フォルダを作成できません: ") + folder);
        return kRefused;
    }
    UnitRegistry registry(workspace->master);
    registry.ensureRows();
    if (!registry.addUnit(workspace->state.programDir, {code, name, folder})) {
        message(QStringLiteral("会計は１０件までしか登録できません。"));
        return kRefused;
    }
    return kDone;
}

int unitSetup(const QString& programDir, const Args& args) {
    int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    QDate fiscalStart;
    if (args.has(QStringLiteral("fiscal-start"))) {
        fiscalStart = QDate::fromString(args.option(QStringLiteral("fiscal-start")), Qt::ISODate);
        if (!fiscalStart.isValid()) throw UsageError("--fiscal-start must be a date YYYY-MM-DD");
    }
    auto workspace = openUnit(programDir, code);
    const Database& unit = workspace->unit;
    HeadSettings head = beginInitialSettings(unit, QDate::currentDate());
    InitialSettingsChoice choice{head.calendarMode != 0 ? 1 : 0, head.taxMode, head.taxBasis, head.rounding};
    auto option = [&](const char* name, int low, int high, int current) {
        QString key = QString::fromLatin1(name);
        return args.has(key) ? parseInt(args.option(key), low, high, name) : current;
    };
    choice.calendarMode = option("calendar", 0, 1, choice.calendarMode);
    choice.taxMode = option("tax-mode", 0, 2, choice.taxMode);
    choice.taxBasis = option("tax-basis", 0, 1, choice.taxBasis);
    choice.rounding = option("rounding", 0, 2, choice.rounding);
    if (fiscalStart.isValid()) setFiscalStart(unit, fiscalStart);
    finishInitialSettings(unit, workspace->master, choice, workspace->state);
    workspace->loadTaxSettings();
    return kDone;
}

int unitShow(const QString& programDir, const Args& args) {
    int code = parseInt(args.positional(0, "CODE"), 0, kMaxUnits - 1, "CODE");
    auto workspace = openUnit(programDir, code);
    Statement row = workspace->unit.prepare(QStringLiteral("SELECT * FROM Head LIMIT 1"));
    if (!row.step()) return kDone;
    for (int i = 0; i < row.columnCount(); ++i)
        printLine(row.columnName(i) + QLatin1Char('=') + (row.isNull(i) ? QString() : row.text(i)));
    return kDone;
}

int runUnit(const QString& programDir, QStringList words) {
    QString verb = takeVerb(words, "unit");
    Args args(words);
    if (verb == QLatin1String("list")) return unitList(programDir);
    if (verb == QLatin1String("add")) return unitAdd(programDir, args);
    if (verb == QLatin1String("setup")) return unitSetup(programDir, args);
    if (verb == QLatin1String("show")) return unitShow(programDir, args);
    throw UsageError("unknown unit command: " + verb.toStdString());
}

const CommandGroup initGroup{
    "init", "  init                                 create or complete HM.db in the program folder\n", runInit};
const CommandGroup unitGroup{"unit",
                             "  unit list                            registered units: code, name, folder\n"
                             "  unit add CODE NAME FOLDER            register a unit and create its folder\n"
                             "  unit setup CODE [--fiscal-start YYYY-MM-DD] [--calendar 0|1] [--tax-mode 0|1|2]\n"
                             "                  [--tax-basis 0|1] [--rounding 0|1|2]\n"
                             "                                       select a unit and store its initial settings\n"
                             "  unit show CODE                       the unit's settings as column=value lines\n",
                             runUnit};

}  // namespace

}  // namespace mdr::cli
