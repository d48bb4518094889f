/*
 * Ties the initial-settings functions to the workspace's unit and master connections for one
 * screen. It calls begin first, then the field setters, then finish. It holds both the workspace
 * and the settings by reference, so they must outlive the service.
 */
#include "store/UnitSettingsService.h"

#include "store/Password.h"
#include "store/Workspace.h"

namespace mdr {

UnitSettingsService::UnitSettingsService(Workspace& workspace, const ProgramSettings& settings)
    : workspace_(workspace), settings_(settings) {}

HeadSettings UnitSettingsService::begin(QDate today) {
    HeadSettings head = beginInitialSettings(workspace_.unit, today);
    ensureHeadMRow(workspace_.master);
    // Runs after ensureHeadMRow, so the HeadM row exists before its password is touched.
    replaceLegacyPassword(workspace_.master, settings_);
    return head;
}

HeadSettings UnitSettingsService::head() { return readHead(workspace_.unit); }

void UnitSettingsService::setFiscalStart(QDate date) { mdr::setFiscalStart(workspace_.unit, date); }

void UnitSettingsService::setSeal(int index, const QString& caption) { mdr::setSeal(workspace_.unit, index, caption); }

void UnitSettingsService::finish(const InitialSettingsChoice& choice, const QString& newPassword) {
    finishInitialSettings(workspace_.unit, workspace_.master, choice, workspace_.state);
    // An empty entry leaves the stored password as it is.
    if (!newPassword.isEmpty()) setUserPassword(workspace_.master, newPassword.toLongLong());
}

}  // namespace mdr
