/*
 * Builds a throwaway program folder for tests: the constructor opens HM.db there, creates HeadM
 * and, when asked, the master tables, while makeUnit creates a named subfolder holding
 * mdrE5Data.db with the unit tables and returns that folder with a trailing slash.
 */
#include "support/TempProgramDir.h"

#include "store/MakeTable.h"

#include <QDir>

namespace mdr::test {

TempProgramDir::TempProgramDir(bool completeMaster) {
    Database db;
    openMaster(db);
    createHeadM(db);
    if (completeMaster) createMasterTables(db);
}

void TempProgramDir::openMaster(Database& db) const { db.open(dir_.filePath(QStringLiteral("HM.db"))); }

QString TempProgramDir::makeUnit(const QString& name, Database& db) const {
    QString folder = dir_.filePath(name) + QLatin1Char('/');
    QDir().mkpath(folder);
    db.open(folder + QStringLiteral("mdrE5Data.db"));
    createOrUpgradeUnitTables(db);
    return folder;
}

}  // namespace mdr::test
