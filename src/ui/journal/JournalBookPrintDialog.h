#pragma once
// "仕訳日記帳の集計期間": the journal book (仕訳日記帳). Opened modally from the entry screen's
// "仕訳日記帳印刷":
//
//     JournalBookPrintDialog dialog(periods, settings, printer, this);
//     Modal::run(dialog);
//
// The period comes from Head and the page-break choice from Regist row 1 when it is shown;
// "実　　行" stores them and shows the book in the print preview; closing stores the choice.

#include "print/Layout.h"

#include <QDialog>

class QButtonGroup;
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

class JournalBookPrintDialog : public QDialog {
    Q_OBJECT
public:
    JournalBookPrintDialog(const AggregationPeriodService& periods, JournalPrintSettings& settings,
                           const print::JournalPrinter& printer, QWidget* parent = nullptr);

    PeriodFields* period() const { return period_; }
    QButtonGroup* pageBreakChoice() const { return pageBreak_; }  // RadioGroup1 "改ページの選択"
    QPushButton* runButton() const { return run_; }               // BitBtn1

    // The pages last shown in the preview.
    const print::LaidOutReport& shownReport() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void printJournalBook();  // "実　　行"

    void loadChoices();
    void dayExit();

    const AggregationPeriodService& periods_;
    JournalPrintSettings& settings_;
    const print::JournalPrinter& printer_;
    PeriodFields* period_;
    QButtonGroup* pageBreak_;
    QPushButton* run_;
    print::LaidOutReport shown_;
};

}  // namespace mdr::ui
