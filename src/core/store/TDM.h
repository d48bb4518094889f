#pragma once
// The data module: the connections to the master and unit databases and the program-wide
// state. Created once at start, it lives for the whole run.

#include "store/AppState.h"
#include "store/Database.h"

namespace mdr {

class TDM {
public:
    // programDir: the folder holding HM.db (the working folder at start).
    explicit TDM(const QString& programDir);

    AppState state;
    Database ConnectHM;
    Database ConnectMain;
    Database ConnectMainB;

    // Connects HM.db and checks that its HeadM table can be read; errors propagate.
    void SetPathHM();
    // Creates the missing folders of UnitDataPath and connects its unit database, creating
    // the file when missing; errors propagate.
    void SetPathMain();
    // Reads the unit's tax mode, stamps PM9 and refills TaxLabels.
    void Setcfg();

    // Absolute folder of the selected unit, ending in "/".
    QString unitFolder() const;
    QString masterPath() const;
};

// Fills TopHeadingName, MidHeadingName, AccountTitleName and SmallItemName for an account
// by walking the chart upward from it; all four empty when the code does not exist.
void kamokumei(const Database& unit, const QString& code, AppState& state);

} // namespace mdr
