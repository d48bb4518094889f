#pragma once
// "破損ファイルの修復": after the warning question, rebuilds the indexes of the unit and master
// databases and checks both (maintenance/RepairService.h); the screen then shows, database by
// database, what the check found.

#include "maintenance/RepairService.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace mdr::ui {

class RepairDialog : public QDialog {
    Q_OBJECT
public:
    RepairDialog(RepairService& repair, QWidget* parent = nullptr);

    // Asks the warning question and, on Yes, runs the repair and fills the screen. False when the
    // question was answered No (the screen then has nothing to show).
    bool execute();

    QListWidget* checks() const { return checks_; }
    QLabel* summary() const { return summary_; }

private:
    RepairService& repair_;
    QLabel* summary_;
    QListWidget* checks_;
};

}  // namespace mdr::ui
