#pragma once
// A fresh program folder for one test: HM.db with its tables, and helpers to make units.

#include "store/Database.h"

#include <QString>
#include <QTemporaryDir>

namespace mdr::test {

class TempProgramDir {
public:
    // Creates HM.db holding HeadM, as an installation ships it; completeMaster also runs
    // the master script.
    explicit TempProgramDir(bool completeMaster = true);
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Opens HM.db on a fresh connection.
    void openMaster(Database& db) const;
    // A unit database with every table, in the folder `name` under the program folder.
    QString makeUnit(const QString& name, Database& db) const;

private:
    QTemporaryDir dir_;
};

}  // namespace mdr::test
