#pragma once
// "印刷する伝票番号の範囲": the voucher print (仕訳伝票). Opened modally from the entry screen's
// "仕訳伝票印刷":
//
//     VoucherPrintDialog dialog(periods, settings, printer, this);
//     Modal::run(dialog);
//
// The choices come from Regist row 1 and the period from Head when it is shown; "実　　行"
// stores them, lays the vouchers out and shows the sheets in the print preview; closing
// stores them again.

#include "print/Layout.h"
#include "reports/JournalPrintChoices.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace mdr {
class AggregationPeriodService;
class JournalPrintSettings;
}  // namespace mdr

namespace mdr::print {
class JournalPrinter;
}

namespace mdr::ui {

class PeriodFields;

class VoucherPrintDialog : public QDialog {
    Q_OBJECT
public:
    VoucherPrintDialog(const AggregationPeriodService& periods, JournalPrintSettings& settings,
                       const print::JournalPrinter& printer, QWidget* parent = nullptr);

    QButtonGroup* formChoice() const { return form_; }        // RadioGroup1 "選　　　　択"
    QButtonGroup* orderChoice() const { return order_; }      // RadioGroup2 "整列順"
    QButtonGroup* receiptChoice() const { return receipt_; }  // RadioGroup3 "領収書表示"
    QButtonGroup* kindsChoice() const { return kinds_; }      // RadioGroup4 "入出金振替別表示"
    PeriodFields* period() const { return period_; }
    QGroupBox* periodBox() const { return periodBox_; }  // GroupBox1 "期間範囲"
    QGroupBox* numberBox() const { return numberBox_; }  // GroupBox2 "伝票番号範囲"
    QGroupBox* receiptBox() const { return receiptBox_; }
    QLineEdit* fromNumber() const { return fromNumber_; }  // Edit1
    QLineEdit* toNumber() const { return toNumber_; }      // Edit2
    QPushButton* runButton() const { return run_; }        // BitBtn1

    // The pages last shown in the preview.
    const print::LaidOutReport& shownReport() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void printVouchers();  // "実　　行"

    void loadChoices();
    void updateVisibility();
    JournalPrintChoices currentChoices() const;

    const AggregationPeriodService& periods_;
    JournalPrintSettings& settings_;
    const print::JournalPrinter& printer_;
    QButtonGroup* form_;
    QButtonGroup* order_;
    QButtonGroup* receipt_;
    QButtonGroup* kinds_;
    QGroupBox* periodBox_;
    QGroupBox* numberBox_;
    QGroupBox* receiptBox_;
    PeriodFields* period_;
    QLineEdit* fromNumber_;
    QLineEdit* toNumber_;
    QPushButton* run_;
    print::LaidOutReport shown_;
};

}  // namespace mdr::ui
