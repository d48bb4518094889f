#pragma once
// What the main menu does with the program's databases: the master database at start-up,
// the password and the company name, the unit list and opening the unit a user picks.

#include "common/Outcome.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace mdr {

class ProgramSettings;
class Workspace;
struct AppState;

class ProgramSession {
public:
    ProgramSession(Workspace& workspace, const ProgramSettings& settings);

    AppState& state();
    // Opens HM.db and completes its tables; false when it is missing or cannot be opened
    // (the environment is not usable).
    bool openMaster();
    // The stored company name as typed (the HeadM row is made first when missing).
    QString storedCompanyName();
    // Stores the typed company name; false when it is blank (nothing is stored).
    bool registerCompanyName(const QString& typed);
    bool checkPassword(const QString& entered);
    QVector<UnitRow> units();
    // Opens registered unit `index`; see selectUnit(). A unit database that is busy, read-only
    // or damaged raises its DbError, so the user learns why; other failures give the path
    // message.
    Outcome openUnit(int index, const QString& itemText, const std::function<void()>& runInitialSettings,
                     QStringList* notices);
    bool chartIsEmpty();
    HeadSettings head();
    void reloadTaxSettings();

private:
    Workspace& workspace_;
    const ProgramSettings& settings_;
};

}  // namespace mdr
