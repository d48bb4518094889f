#pragma once
// "集計期間": the aggregation period and the treatment of adjustment vouchers, stored in Head
// and computed (computeBalances) on "実    行". Shown modally through Modal::run; the result is
// Accepted only when the balances were computed.

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    // The result after a refusal (an invalid date) or a failed computation: nothing computed.
    static constexpr int ResultNo = 2;

    // showAdjustmentChoice: whether the radio group "整理伝票の扱い" is shown. Hidden, its
    // choice (adjustmentMode, kept for the program run) still applies.
    PeriodDialog(Workspace& workspace, bool showAdjustmentChoice, QWidget* parent = nullptr);

    // Spin fields 0..5: year, month and day of the first day, then of the last day.
    QSpinBox* spin(int index) const { return spins_[index]; }
    QButtonGroup* adjustmentChoice() const { return adjustment_; }
    QGroupBox* adjustmentBox() const { return adjustmentBox_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* cancelButton() const { return cancel_; }

    void BitBtn1Click();  // "実    行"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void lastDayExit();
    QDate firstDay() const;
    QDate lastDay() const;

    Workspace& workspace_;
    std::array<QSpinBox*, 6> spins_{};
    QGroupBox* adjustmentBox_;
    QButtonGroup* adjustment_;
    QPushButton* run_;
    QPushButton* cancel_;
};

}  // namespace mdr::ui
