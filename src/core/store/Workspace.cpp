/*
 * Sets up the program-wide state when built and connects the master and unit databases, using
 * paths derived from programDir and unitDataPath. openMaster must run before anything reads
 * master. openUnit needs unitDataPath set first, and loadTaxSettings reads the Head row of the
 * connection openUnit opened. lookupAccountHeadings reads one unit's chart of accounts and writes
 * four heading names into the shared AppState.
 */
#include "store/Workspace.h"

#include "common/Folders.h"
#include "common/TextRoutines.h"
#include "tax/TaxCategories.h"

#include <QDir>

namespace mdr {

Workspace::Workspace(const QString& programDir) {
    state.programDir = QDir::cleanPath(programDir);
    // A leftover empty temporary folder of an earlier run goes.
    QDir(state.programDir).rmdir(QStringLiteral("temp"));
    state.accountCodeLength = 4;
    state.calendarMode = 0;
    // The tax tables are filled here, so they exist before any unit is connected.
    fillTaxTables(state);
}

QString Workspace::masterPath() const {
    return QDir(state.programDir).filePath(QString::fromLatin1(kMasterDatabaseFile));
}

QString Workspace::unitFolder() const { return resolveFolder(state.programDir, state.unitDataPath); }

void Workspace::openMaster() {
    // Closing first makes a second call reconnect instead of stacking connections.
    master.close();
    master.open(masterPath());
    // Reading the table proves both the file and HeadM.
    master.exec(QStringLiteral("SELECT * FROM \"HeadM\" LIMIT 1"));
}

void Workspace::openUnit() {
    unit.close();
    QString folder = unitFolder();
    // unit was already closed, so nothing stays open after this throw.
    if (folder.isEmpty()) throw DbError(folder, QStringLiteral("open"), QStringLiteral("no unit folder"));
    // Creates the folder chain, since the open below creates the database file inside it.
    forceFolders(folder);
    unit.open(folder + QString::fromLatin1(kUnitDatabaseFile));
}

void Workspace::loadTaxSettings() {
    state.taxMode = unit.scalar(QStringLiteral("SELECT PM5 FROM Head LIMIT 1")).toInt();
    // Updates every Head row, as there is no WHERE clause.
    unit.exec(QStringLiteral("UPDATE Head SET PM9 = 1"));
    // taxMode must be set before the state is handed to fillTaxLabels.
    fillTaxLabels(state);
}

void lookupAccountHeadings(const Database& unit, const QString& code, AppState& state) {
    state.topHeadingName.clear();
    state.midHeadingName.clear();
    state.accountTitleName.clear();
    state.smallItemName.clear();

    Statement rows = unit.prepare(
        QStringLiteral("SELECT code, \"科目名\", FlgA, FlgE FROM kamoku WHERE code <= :code ORDER BY code DESC"));
    rows.bind(":code", code);
    // An unknown code makes the first row a lower code (or no row at all), so all four names stay
    // empty.
    if (!rows.step() || rows.text(0) != code) return;

    bool smallFound = false, titleFound = false, midFound = false;
    // Rows come in descending code order from the looked-up code. Example: 2211 (FlgE 1), 2210
    // (FlgA 0), 2200 (FlgA 2), 2000 (FlgA 3) give the small item, then the title, then the mid
    // heading, then the top heading, and the walk stops.
    do {
        QString name = rows.text(1);
        bool hasKind = !rows.isNull(2);
        int kind = rows.integer(2);
        int special = rows.isNull(3) ? -1 : rows.integer(3);
        if (!smallFound && special == 1) {
            state.smallItemName = name;
            smallFound = true;
        }
        if (!titleFound && hasKind && ((kind == 0 && special != 1) || kind == 1)) {
            state.accountTitleName = name;
            // Finding a level also marks every lower level as found, so higher rows cannot fill
            // those levels.
            smallFound = titleFound = true;
        }
        if (!midFound && hasKind && kind == 2) {
            state.midHeadingName = name;
            smallFound = titleFound = midFound = true;
        }
        if (hasKind && kind == 3) {
            state.topHeadingName = name;
            break;
        }
    } while (rows.step());

    for (QString* value : {&state.topHeadingName, &state.midHeadingName, &state.accountTitleName, &state.smallItemName})
        *value = removeSpaces(*value);
}

}  // namespace mdr
