#pragma once
// "試算表": the balances of the last computation, one tab per statement, with the "0円印刷"
// choice, the two prints, the spreadsheet export, another period, and the sub-account and
// description summaries of the selected account. Opened maximised through Modal::run.

#include "reports/TrialBalance.h"

#include <QDialog>

#include <array>
#include <map>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mdr {
class AggregationPeriodService;
class BookReader;
}  // namespace mdr

namespace mdr::print {
class BookPrinter;
}

namespace mdr::ui {

class ReportGrid;

class TrialBalanceScreen : public QDialog {
    Q_OBJECT
public:
    TrialBalanceScreen(BookReader& books, const print::BookPrinter& printer, AggregationPeriodService& periods,
                       QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    ReportGrid* grid(int tab) const { return grids_[tab]; }
    ReportGrid* currentGrid() const;
    // "0円印刷": 0 する, 1 しない.
    QButtonGroup* zeroChoice() const { return zeroChoice_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* debitTotal() const { return debitTotal_; }
    QLabel* creditTotal() const { return creditTotal_; }
    QLineEdit* periodFrom() const { return periodFrom_; }
    QLineEdit* periodTo() const { return periodTo_; }
    // The rows of a tab as shown.
    const std::vector<TrialBalanceRow>& rows(int tab) const { return rows_[tab]; }

    // The buttons, public so that tests drive them as clicks.
    void periodClick();       // "集計期間"
    void printAClick();       // "印　　刷　Ａ"
    void printBClick();       // "印　　刷　Ｂ"
    void exportClick();       // "エクセル出力"
    void subAccountClick();   // "補助科目集計"
    void descriptionClick();  // "摘要名集計"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadBalances();
    void computeTotals();
    void reload();
    void showTotals();
    ZeroRows zeroRows() const;
    TrialBalanceTab currentTab() const;
    const TrialBalanceRow* currentRow() const;
    QPushButton* addButton(const char* objectName, const char* caption, void (TrialBalanceScreen::*handler)());

    BookReader& books_;
    const print::BookPrinter& printer_;
    AggregationPeriodService& periods_;
    QLineEdit* periodFrom_;
    QLineEdit* periodTo_;
    QButtonGroup* zeroChoice_;
    QTabWidget* tabs_;
    std::array<ReportGrid*, kTrialBalanceTabCount> grids_{};
    std::array<std::vector<TrialBalanceRow>, kTrialBalanceTabCount> rows_;
    std::array<TrialBalanceTotals, kTrialBalanceTabCount> totals_{};
    QLabel* debitTotal_;
    QLabel* creditTotal_;
    std::map<QString, QPushButton*> buttons_;
    bool activated_ = false;
};

}  // namespace mdr::ui
