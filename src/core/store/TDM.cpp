/*
 * Sets up the program-wide state when built and connects the master and unit databases, using
 * paths derived from ProgramDir and UnitDataPath. SetPathHM must run before anything reads the
 * master. SetPathMain needs UnitDataPath set first, and Setcfg reads the Head row of the
 * connection SetPathMain opened. kamokumei reads one unit's chart of accounts and writes four
 * heading names into the shared AppState.
 */
#include "store/TDM.h"

#include "common/Folders.h"
#include "common/TextRoutines.h"
#include "tax/TaxCategories.h"

#include <QDir>

namespace mdr {

TDM::TDM(const QString& programDir) {
    state.ProgramDir = QDir::cleanPath(programDir);
    // A leftover empty temporary folder of an earlier run goes.
    QDir(state.ProgramDir).rmdir(QStringLiteral("temp"));
    state.AccountCodeLength = 4;
    state.CalendarMode = 0;
    // The tax tables are filled here, so they are ready before any unit is connected.
    fillTaxTables(state);
}

QString TDM::masterPath() const {
    return QDir(state.ProgramDir).filePath(QString::fromLatin1(kMasterDatabaseFile));
}

QString TDM::unitFolder() const { return resolveFolder(state.ProgramDir, state.UnitDataPath); }

void TDM::SetPathHM() {
    // Closing first makes each call replace the previous connection instead of adding one.
    ConnectHM.close();
    ConnectHM.open(masterPath());
    // Reading the table proves both the file and HeadM.
    ConnectHM.exec(QStringLiteral("SELECT * FROM \"HeadM\" LIMIT 1"));
}

void TDM::SetPathMain() {
    ConnectMain.close();
    QString folder = unitFolder();
    // The connection was closed above, so after this throw no unit database stays open.
    if (folder.isEmpty()) throw DbError(folder, QStringLiteral("open"), QStringLiteral("no unit folder"));
    // The folder chain must exist before the open, which creates the database file inside it.
    ForceFolders(folder);
    ConnectMain.open(folder + QString::fromLatin1(kUnitDatabaseFile));
}

void TDM::Setcfg() {
    state.TaxMode = ConnectMain.scalar(QStringLiteral("SELECT PM5 FROM Head LIMIT 1")).toInt();
    // No WHERE clause, so every Head row is stamped.
    ConnectMain.exec(QStringLiteral("UPDATE Head SET PM9 = 1"));
    // TaxMode is set in the state before fillTaxLabels is given the state.
    fillTaxLabels(state);
}

void kamokumei(const Database& unit, const QString& code, AppState& state) {
    state.TopHeadingName.clear();
    state.MidHeadingName.clear();
    state.AccountTitleName.clear();
    state.SmallItemName.clear();

    Statement rows = unit.prepare(QStringLiteral(
        "SELECT code, \"科目名\", FlgA, FlgE FROM kamoku WHERE code <= :code ORDER BY code DESC"));
    rows.bind(":code", code);
    // If the code is not in the chart, the first row is a lower code (or there is none), so all
    // four names stay cleared.
    if (!rows.step() || rows.text(0) != code) return;

    bool smallFound = false, titleFound = false, midFound = false;
    // Example: 1111 (FlgE 1), 1110 (FlgA 1), 1100 (FlgA 2), 1000 (FlgA 3). Looking up 1111 sets
    // the small item, then the title, then the mid heading, then the top heading, and stops.
    do {
        QString name = rows.text(1);
        bool hasKind = !rows.isNull(2);
        int kind = rows.integer(2);
        int special = rows.isNull(3) ? -1 : rows.integer(3);
        if (!smallFound && special == 1) {
            state.SmallItemName = name;
            smallFound = true;
        }
        if (!titleFound && hasKind && ((kind == 0 && special != 1) || kind == 1)) {
            state.AccountTitleName = name;
            // A found level also marks the levels below it as found, so a row higher up can no
            // longer fill them.
            smallFound = titleFound = true;
        }
        if (!midFound && hasKind && kind == 2) {
            state.MidHeadingName = name;
            smallFound = titleFound = midFound = true;
        }
        if (hasKind && kind == 3) {
            state.TopHeadingName = name;
            break;
        }
    } while (rows.step());

    for (QString* value : {&state.TopHeadingName, &state.MidHeadingName, &state.AccountTitleName,
                           &state.SmallItemName})
        *value = RemoveSpaces(*value);
}

} // namespace mdr
