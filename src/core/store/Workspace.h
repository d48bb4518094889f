#pragma once
// The data module: the connections to the master and unit databases and the program-wide
// state. Created once at start, it lives for the whole run.

#include "store/AppState.h"
#include "store/Database.h"

namespace mdr {

class Workspace {
public:
    // programDir: the folder holding HM.db (the working folder at start).
    explicit Workspace(const QString& programDir);

    AppState state;
    Database master;
    Database unit;

    // Connects HM.db and checks that its HeadM table can be read; errors propagate.
    void openMaster();
    // Creates the missing folders of unitDataPath and connects its unit database, creating
    // the file when missing; errors propagate.
    void openUnit();
    // Reads the unit's tax mode, stamps PM9 and refills taxLabels.
    void loadTaxSettings();

    // Absolute folder of the selected unit, ending in "/".
    QString unitFolder() const;
    QString masterPath() const;
};

// Fills topHeadingName, midHeadingName, accountTitleName and smallItemName for an account
// by walking the chart upward from it; all four empty when the code does not exist.
void lookupAccountHeadings(const Database& unit, const QString& code, AppState& state);

}  // namespace mdr
