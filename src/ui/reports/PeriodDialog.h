#pragma once
// "集計期間": the aggregation period and the treatment of adjustment vouchers, stored in Head
// and computed (computeBalances) on "実    行". Shown modally through Modal::run; the result is
// Accepted only when the balances were computed.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace mdr {
class AggregationPeriodService;
}

namespace mdr::ui {

class PeriodFields;

class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    // The result after a refusal (an invalid date) or a failed computation: nothing computed.
    static constexpr int ResultNo = 2;

    // showAdjustmentChoice: whether the radio group "整理伝票の扱い" is shown. Hidden, its
    // choice (adjustmentMode, kept for the program run) still applies.
    PeriodDialog(AggregationPeriodService& periods, bool showAdjustmentChoice, QWidget* parent = nullptr);

    // Spin fields 0..5: year, month and day of the first day, then of the last day.
    QSpinBox* spin(int index) const;
    QButtonGroup* adjustmentChoice() const { return adjustment_; }
    QGroupBox* adjustmentBox() const { return adjustmentBox_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "実    行": computes the balances of the period; closes with Accepted, or ResultNo when
    // the period or the computation failed.
    void runAggregation();
    void loadStoredPeriod();
    void lastDayExit();
    QDate firstDay() const;
    QDate lastDay() const;

    AggregationPeriodService& periods_;
    PeriodFields* period_;
    QGroupBox* adjustmentBox_;
    QButtonGroup* adjustment_;
    QPushButton* run_;
    QPushButton* cancel_;
};

}  // namespace mdr::ui
