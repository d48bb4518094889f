#pragma once
// The initial settings of the open unit as one screen edits them: the Head row of the unit
// and the password of HM.db.

#include "store/UnitSettings.h"

#include <QDate>
#include <QString>

namespace mdr {

class ProgramSettings;
class Workspace;

class UnitSettingsService {
public:
    UnitSettingsService(Workspace& workspace, const ProgramSettings& settings);

    // Opening the screen: the stored settings (a new unit's defaults made first); a legacy
    // plain password is replaced by its hash.
    HeadSettings begin(QDate today);
    HeadSettings head();
    void setFiscalStart(QDate date);
    void setSeal(int index, const QString& caption);
    // Closing the screen: the radio choices, and the new password when one was typed.
    void finish(const InitialSettingsChoice& choice, const QString& newPassword);

private:
    Workspace& workspace_;
    const ProgramSettings& settings_;
};

}  // namespace mdr
