#pragma once
// The table scripts of the two databases and the journal upgrade.

#include "store/Database.h"

#include <QStringList>

namespace mdr {

inline constexpr char kJournalUpgradeFailed[] = "A denpyou1 2023-10-11";

// Creates the missing tables of HM.db (HeadM, BUMON, Regist, tmpDenpyo and its indexes).
void createMasterTables(const Database& master);

// Creates only HeadM; what an installation ships in a fresh HM.db.
void createHeadM(const Database& master);

// Creates the missing tables of a unit database, upgrades an old journal and clears tax
// categories above 20. Returns the messages to show (the failed-upgrade notice); errors of
// the script or the fix-ups propagate.
QStringList createOrUpgradeUnitTables(const Database& unit);

}  // namespace mdr
