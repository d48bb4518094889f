#pragma once
// "繰越金設定": the opening balances of the balance-sheet accounts, typed on ordinary accounts,
// derived on heading and total lines, with the debit and credit totals below the grid.

#include "yearend/OpeningBalances.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace mdr::ui {

class RecordGrid;

class OpeningBalancesScreen : public QDialog {
    Q_OBJECT
public:
    // Derives the heading and total lines as it opens.
    OpeningBalancesScreen(OpeningBalances& opening, QWidget* parent = nullptr);

    RecordGrid* grid() const { return grid_; }
    const std::vector<OpeningLine>& lines() const { return lines_; }
    QLabel* debitTotal() const { return debitTotal_; }
    QLabel* creditTotal() const { return creditTotal_; }
    QPushButton* subAccountButton() const { return subAccounts_; }

protected:
    void done(int result) override;

private:
    void recompute();        // "再計算"
    void exportGrid();       // "エクセル出力"
    void openSubAccounts();  // "補助科目" or a double click on a line fed by sub-accounts
    void showQuickTotals();
    void showSubAccountButton();
    bool writeLine(int row);

    OpeningBalances& opening_;
    std::vector<OpeningLine> lines_;
    RecordGrid* grid_;
    QLabel* debitTotal_;
    QLabel* creditTotal_;
    QPushButton* subAccounts_;
    bool closing_ = false;
};

}  // namespace mdr::ui
