#pragma once
// "総勘定元帳の印刷": what to print (the listing on screen, a range of accounts or sub-accounts,
// every account or sub-account), whether accounts without lines in the period are printed,
// page numbers, and a new sheet for every account when printing on both sides.

#include "accounts/PickerQueries.h"
#include "print/reports/LedgerReport.h"

#include <QDialog>

#include <map>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace mdr::print {
class LedgerPrinter;
}

namespace mdr::ui {

class LedgerPrintDialog : public QDialog {
    Q_OBJECT
public:
    // `screen` holds the listing on screen (request and sub-account name).
    LedgerPrintDialog(const print::LedgerPrinter& printer, PickerQueries pickers, print::LedgerPrintChoices screen,
                      QWidget* parent = nullptr);

    // "印刷範囲の選択" 0..4, "範囲期間内に取引のない科目" and "ページ番号" 0 印刷する / 1 印刷しない.
    QButtonGroup* range() const { return range_; }
    QButtonGroup* withoutLines() const { return withoutLines_; }
    QButtonGroup* pageNumbers() const { return pageNumbers_; }
    QCheckBox* twoSided() const { return twoSided_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* firstBound() const { return firstBound_; }
    QLabel* lastBound() const { return lastBound_; }

    // The choices as the dialog holds them.
    print::LedgerPrintChoices choices() const;
    // Sets a bound as the pickers would (tests and the pickers end here).
    void setBound(bool first, const QString& accountCode, const QString& subCode, const QString& name);

private:
    void pickBound(bool first);
    void showRangeControls();
    void startPrint();

    const print::LedgerPrinter& printer_;
    PickerQueries pickers_;
    print::LedgerPrintChoices choices_;
    QButtonGroup* range_;
    QButtonGroup* withoutLines_;
    QButtonGroup* pageNumbers_;
    QCheckBox* twoSided_;
    QGroupBox* boundsBox_;
    QGroupBox* withoutLinesBox_;
    QLabel* firstBound_;
    QLabel* lastBound_;
    std::map<QString, QPushButton*> buttons_;
};

}  // namespace mdr::ui
