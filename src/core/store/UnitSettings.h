#pragma once
// The unit's Head row and the master HeadM row as the start-up, the unit selection and the
// initial settings read and write them.

#include "common/Outcome.h"
#include "store/AppState.h"
#include "store/Database.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <functional>

namespace mdr {

inline constexpr char kPathInvalid[] = "パス名が不正です\n\n「会計の登録メニュー」に入ってパス名を確認ください。";

struct HeadSettings {
    QDate fiscalStart;             // 会計期首
    int calendarMode = 0;          // PM2
    int taxBasis = 0;              // PM3
    int rounding = 0;              // PM4
    int taxMode = 0;               // PM5
    std::array<QString, 5> seals;  // 職印１..職印５
};

// The choices of the initial settings' radio groups.
struct InitialSettingsChoice {
    int calendarMode = 0;
    int taxMode = 1;
    int taxBasis = 0;
    int rounding = 1;
};

void ensureHeadRow(const Database& unit);
HeadSettings readHead(const Database& unit);

// Opening the initial settings: a unit without a fiscal start gets 1 January of `today`'s
// year, tax-exclusive basis, rounding down and no consumption-tax calculation.
HeadSettings beginInitialSettings(const Database& unit, QDate today);
// Data-aware fields of the initial settings, written as they are edited.
void setFiscalStart(const Database& unit, QDate date);
void setSeal(const Database& unit, int index, const QString& caption);
// Closing the initial settings: stores the radio groups (PM3 forced to 0 unless the general
// method is chosen) and copies the values into the state.
void finishInitialSettings(const Database& unit, const Database& master, const InitialSettingsChoice& choice,
                           AppState& state);

// The company-name registration: the name without blanks must not be empty. The column keeps
// the text as typed; companyName gets it without blanks at its ends (blanks inside stay, as
// the name is printed).
bool registerCompanyName(const Database& master, const QString& typed, AppState& state);
QString storedCompanyName(const Database& master);
// companyName as the state holds it: the stored name without blanks at its ends.
QString companyNameOf(const Database& master);

// Selecting a unit of the list. `runInitialSettings` is called when the unit has no fiscal
// start yet (the screen shows the initial settings; the CLI applies its options). On failure
// the state is left with no unit selected and the outcome carries the path message.
// `notices` receives messages to show on the way (the journal upgrade notice). With
// raiseDatabaseFailures a unit database that is busy, read-only, damaged or on a full disk
// throws its DbError instead, after the state is reset.
Outcome selectUnit(Workspace& workspace, int index, const QString& itemText,
                   const std::function<void()>& runInitialSettings, QStringList* notices = nullptr,
                   bool raiseDatabaseFailures = false);

// True when the selected unit's chart of accounts has no rows.
bool chartIsEmpty(const Database& unit);

}  // namespace mdr
