#pragma once
// "伝票の科目コードの付替": every journal line that uses the old account code on either side gets
// the new code there and loses that side's sub-account (journal/JournalMaintenance.h). Opened
// modally from the auxiliary operations (JournalMaintenanceDialog, button 5); it closes after the run.

#include <QDialog>

class QLineEdit;

namespace mdr {
class JournalMaintenanceService;
}

namespace mdr::ui {

class ReassignAccountDialog : public QDialog {
    Q_OBJECT
public:
    ReassignAccountDialog(JournalMaintenanceService& maintenance, QWidget* parent = nullptr);

    static QString caption();  // "伝票の科目コードの付替"

    QLineEdit* oldCode() const { return oldCode_; }
    QLineEdit* newCode() const { return newCode_; }

private:
    void reassignCode();  // "実　　行"

    JournalMaintenanceService& maintenance_;
    QLineEdit* oldCode_;
    QLineEdit* newCode_;
};

}  // namespace mdr::ui
