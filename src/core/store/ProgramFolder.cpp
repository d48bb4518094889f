/*
 * Picks the working folder from the first argument not starting with '-', resolved against the
 * current folder, then the current folder when it holds the master database file, and otherwise
 * the data folder. prepareProgramFolder creates the folder and, only when that file is absent,
 * makes it with HeadM first and then the remaining master tables.
 */
#include "store/ProgramFolder.h"

#include "store/AppState.h"
#include "store/Database.h"
#include "store/MakeTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mdr {

QString chooseProgramFolder(const QStringList& arguments, const QString& currentFolder, const QString& dataFolder) {
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) return QDir(currentFolder).absoluteFilePath(argument);
    if (QFileInfo::exists(QDir(currentFolder).filePath(QString::fromLatin1(kMasterDatabaseFile)))) return currentFolder;
    return dataFolder;
}

QString userProgramFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("mdrE5"));
}

bool prepareProgramFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    const QString masterPath = QDir(folder).filePath(QString::fromLatin1(kMasterDatabaseFile));
    // An existing file is never opened here, so its tables are neither checked nor completed.
    if (QFileInfo::exists(masterPath)) return true;
    Database master;
    master.open(masterPath);
    createHeadM(master);
    createMasterTables(master);
    return true;
}

}  // namespace mdr
