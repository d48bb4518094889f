// backup, repair and table-copy: the data maintenance of the selected unit without the screens.

#include "cli/Commands.h"

#include "maintenance/BackupService.h"
#include "maintenance/RepairService.h"
#include "maintenance/TableCopyService.h"
#include "store/UnitRegistry.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace mdr::cli {

namespace {

constexpr char kNeedsYes[] = "実行するには --yes を付けてください。";

int runBackup(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    const QString base = args.positional(1, "BASEFOLDER");
    auto workspace = openUnit(programDir, code);
    BackupService backup(*workspace);
    const BackupResult result =
        backup.run(base, BackupService::targetFolder(base, QDateTime::currentDateTime()), progressLine());
    if (result.outcome.ok()) printLine(result.writtenFolder);
    return finish(result.outcome);
}

int runRepair(const QString& programDir, QStringList words) {
    Args args(words);
    auto workspace = openProgram(programDir);
    if (args.positionalCount() > 0) selectUnitByCode(*workspace, unitCode(args));
    const RepairResult result = RepairService(*workspace).run();
    return finish(result.outcome);
}

int runTableCopy(const QString& programDir, QStringList words) {
    Args args(words);
    const int code = unitCode(args);
    const QString file = QFileInfo(args.positional(1, "FILE")).absoluteFilePath();
    const QString table = args.positional(2, "TABLE");
    if (!confirmedByYes(args, QString::fromUtf8(kTableCopyQuestion).arg(table), kNeedsYes)) return kRefused;
    auto workspace = openUnit(programDir, code);
    return finish(TableCopyService(*workspace).copyTable(file, table));
}

const CommandGroup backupGroup{
    "backup",
    "  backup CODE BASEFOLDER               copy the unit's folder into a time-stamped folder under BASEFOLDER\n"
    "                                       and check the copy; prints the unit folder written\n",
    runBackup};
const CommandGroup repairGroup{
    "repair", "  repair [CODE]                        rebuild the indexes of HM.db (and of the unit) and check them\n",
    runRepair};
const CommandGroup tableCopyGroup{
    "table-copy",
    "  table-copy CODE FILE TABLE --yes     replace the unit's TABLE by the same table of database FILE\n",
    runTableCopy};

}  // namespace

}  // namespace mdr::cli
