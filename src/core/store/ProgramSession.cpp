/*
 * Forwards the main menu's requests to a Workspace and ProgramSettings that it only references, so
 * both must outlive the session. openMaster opens the master connection used by the company name,
 * password and unit list calls; openUnit goes through selectUnit with database failures raised;
 * chartIsEmpty and head read the workspace's unit connection.
 */
#include "store/ProgramSession.h"

#include "store/MakeTable.h"
#include "store/Password.h"
#include "store/Workspace.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace mdr {

ProgramSession::ProgramSession(Workspace& workspace, const ProgramSettings& settings)
    : workspace_(workspace), settings_(settings) {}

AppState& ProgramSession::state() { return workspace_.state; }

bool ProgramSession::openMaster() {
    // Normalising programDir first makes masterPath and every later path use the cleaned folder.
    workspace_.state.programDir = QDir::cleanPath(workspace_.state.programDir);
    if (!QFileInfo::exists(workspace_.masterPath())) return false;
    try {
        workspace_.openMaster();
    } catch (const std::exception&) {
        return false;
    }
    // Runs outside the try, so an error while completing the tables propagates to the caller.
    createMasterTables(workspace_.master);
    return true;
}

QString ProgramSession::storedCompanyName() {
    // The HeadM row is made first so the name lookup always has a row to read.
    ensureHeadMRow(workspace_.master);
    return mdr::storedCompanyName(workspace_.master);
}

bool ProgramSession::registerCompanyName(const QString& typed) {
    return mdr::registerCompanyName(workspace_.master, typed, workspace_.state);
}

bool ProgramSession::checkPassword(const QString& entered) {
    return checkUserPassword(workspace_.master, settings_, entered);
}

QVector<UnitRow> ProgramSession::units() { return UnitRegistry(workspace_.master).list(); }

Outcome ProgramSession::openUnit(int index, const QString& itemText, const std::function<void()>& runInitialSettings,
                                 QStringList* notices) {
    return selectUnit(workspace_, index, itemText, runInitialSettings, notices, /*raiseDatabaseFailures=*/true);
}

bool ProgramSession::chartIsEmpty() { return mdr::chartIsEmpty(workspace_.unit); }

HeadSettings ProgramSession::head() { return readHead(workspace_.unit); }

void ProgramSession::reloadTaxSettings() { workspace_.loadTaxSettings(); }

}  // namespace mdr
