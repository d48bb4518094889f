#pragma once
// "決算書の印刷条件": the statement, which rows, shading, row spacing, font size and left margin,
// and the three prints to the print preview: "印　刷　Ａ" the plain statement, "印　刷　Ｂ" with
// the sub-accounts and "印　刷　C" with the descriptions (the last two for the balance sheet and
// the income statement). Opening it splits the result lines; the choices are restored from the
// preferences when it opens and stored when it closes. A font chosen by double-clicking the
// font-size caption holds for this opening.

#include "print/Report.h"
#include "reports/StatementPrintChoices.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mdr::print {
class StatementPrinter;
}

namespace mdr::ui {

class StatementsPrintDialog : public QDialog {
    Q_OBJECT
public:
    StatementsPrintDialog(StatementPrintSettings& settings, const print::StatementPrinter& printer,
                          FinancialStatement statement, QWidget* parent = nullptr);

    QButtonGroup* statementChoice() const { return statement_; }
    QButtonGroup* zeroChoice() const { return zeroAccounts_; }
    QButtonGroup* zeroHeadingChoice() const { return zeroHeadings_; }
    QGroupBox* zeroHeadingBox() const { return zeroHeadingBox_; }
    QButtonGroup* rangeChoice() const { return range_; }
    QButtonGroup* shadingChoice() const { return shading_; }
    QLineEdit* rowSpacing() const { return rowSpacing_; }
    QLineEdit* fontSize() const { return fontSize_; }
    QLineEdit* leftMargin() const { return leftMargin_; }
    QLabel* fontCaption() const { return fontCaption_; }

    // The choices as the controls hold them.
    StatementPrintChoices choices() const;
    FinancialStatement statement() const;
    // The font chosen for this opening, if any.
    const std::optional<print::TextFont>& chosenFont() const { return font_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void printStatement(StatementVariant variant);
    void chooseFont();
    void showStatementButtons();

    StatementPrintSettings& settings_;
    const print::StatementPrinter& printer_;
    QButtonGroup* statement_;
    QButtonGroup* zeroAccounts_;
    QButtonGroup* zeroHeadings_;
    QGroupBox* zeroHeadingBox_ = nullptr;
    QButtonGroup* range_;
    QButtonGroup* shading_;
    QLineEdit* rowSpacing_;
    QLineEdit* fontSize_;
    QLineEdit* leftMargin_;
    QLabel* fontCaption_;
    QPushButton* printA_;
    QPushButton* printB_;
    QPushButton* printC_;
    QLabel* printBNote_;
    QLabel* printCNote_;
    std::optional<print::TextFont> font_;
};

}  // namespace mdr::ui
