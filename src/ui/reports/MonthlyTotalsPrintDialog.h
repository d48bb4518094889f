#pragma once
// The print dialog of the monthly totals: the statement, which rows, shading, top margin, row
// spacing and font size, and "印　刷　Ａ" to the print preview. The choices are restored from
// the preferences when it opens and stored when it closes.

#include "reports/MonthlyTotalsPrintChoices.h"

#include <QDialog>

#include <map>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace mdr::print {
class MonthlyTotalsPrinter;
}

namespace mdr::ui {

class MonthlyTotalsPrintDialog : public QDialog {
    Q_OBJECT
public:
    MonthlyTotalsPrintDialog(MonthlyPrintSettings& settings, const print::MonthlyTotalsPrinter& printer,
                             MonthlyView view, MonthlyStatement statement, QWidget* parent = nullptr);

    QButtonGroup* statementChoice() const { return statement_; }
    QButtonGroup* zeroChoice() const { return zeroAccounts_; }
    QButtonGroup* zeroHeadingChoice() const { return zeroHeadings_; }
    QGroupBox* zeroHeadingBox() const { return zeroHeadingBox_; }
    QButtonGroup* rangeChoice() const { return range_; }
    QButtonGroup* shadingChoice() const { return shading_; }
    QSpinBox* topMargin() const { return topMargin_; }
    QSpinBox* rowSpacing() const { return rowSpacing_; }
    QSpinBox* fontSize() const { return fontSize_; }
    QPushButton* printButton() const { return printButton_; }

    // The choices as the controls hold them.
    MonthlyPrintChoices choices() const;
    MonthlyStatement statement() const;

    void printClick();  // "印　刷　Ａ"

    void done(int result) override;

private:
    MonthlyPrintSettings& settings_;
    const print::MonthlyTotalsPrinter& printer_;
    MonthlyView view_;
    QButtonGroup* statement_;
    QButtonGroup* zeroAccounts_;
    QButtonGroup* zeroHeadings_;
    QGroupBox* zeroHeadingBox_ = nullptr;
    QButtonGroup* range_;
    QButtonGroup* shading_;
    QSpinBox* topMargin_;
    QSpinBox* rowSpacing_;
    QSpinBox* fontSize_;
    QPushButton* printButton_;
};

}  // namespace mdr::ui
