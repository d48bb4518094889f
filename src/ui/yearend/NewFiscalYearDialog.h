#pragma once
// "新年度更新処理": makes the next fiscal year's unit out of the selected one. The dialog is
// accepted when the new unit was made; the caller then reloads its list of units.

#include "yearend/NewFiscalYear.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace mdr {
struct AppState;
}

namespace mdr::ui {

class NewFiscalYearDialog : public QDialog {
    Q_OBJECT
public:
    NewFiscalYearDialog(NewFiscalYear& newYear, const AppState& state, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* folderEdit() const { return folder_; }
    QSpinBox* yearSpin() const { return year_; }
    QSpinBox* monthSpin() const { return month_; }
    QSpinBox* daySpin() const { return day_; }
    QPushButton* runButton() const { return run_; }
    // The closing date the spin fields hold; invalid when it is no calendar date.
    QDate closingDate() const;
    void setNumbering(VoucherNumbering numbering);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rollOver();  // "実    行"

    NewFiscalYear& newYear_;
    QLineEdit* name_;
    QLineEdit* folder_;
    QSpinBox* year_;
    QSpinBox* month_;
    QSpinBox* day_;
    QButtonGroup* numbering_;
    QProgressBar* progress_;
    QPushButton* run_;
};

}  // namespace mdr::ui
