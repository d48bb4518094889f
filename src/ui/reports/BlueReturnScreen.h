#pragma once
// "青色申告決算書": the lines of the four pages of the general form computed from the last
// computation, the two answers the deduction follows, the mapping of the chart to the form's
// lines (a line on the left, the accounts of its statement on the right, checked when they
// go to it), and the print preview after the warning for accounts that map to no line.

#include "reports/BlueReturn.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace mdr::print {
class BlueReturnPrinter;
}

namespace mdr::ui {

class ReportGrid;

class BlueReturnScreen : public QDialog {
    Q_OBJECT
public:
    BlueReturnScreen(BlueReturnService& service, const print::BlueReturnPrinter& printer, QWidget* parent = nullptr);

    const BlueReturnForm& form() const { return form_; }
    ReportGrid* linesGrid() const { return lines_; }
    QListWidget* targetList() const { return targets_; }
    QListWidget* accountList() const { return accounts_; }
    QCheckBox* eTaxCheck() const { return eTax_; }
    QCheckBox* electronicBooksCheck() const { return electronicBooks_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recompute();
    void saveSettings();
    void showAccountsOfTarget();
    void saveTargetAccounts();  // "この行に割り当てる"
    void resetMapping();        // "初期の割当に戻す"
    void printForm();           // "印　　刷"

    BlueReturnService& service_;
    const print::BlueReturnPrinter& printer_;
    BlueReturnForm form_;
    std::vector<BlueReturnAccount> accountRows_;
    QLabel* heading_;
    QCheckBox* eTax_;
    QCheckBox* electronicBooks_;
    QTabWidget* tabs_;
    ReportGrid* lines_;
    QListWidget* targets_;
    QListWidget* accounts_;
    bool activated_ = false;
};

}  // namespace mdr::ui
