#pragma once
// "決算書": the balance sheet, the income statement and the manufacturing cost statement as the
// last computation left them, one tab each, with the "0円印刷" choice, another period, the
// printing conditions, the spreadsheet export and the settlement report. Opened maximised
// through Modal::run.

#include "reports/StatementBook.h"

#include <QDialog>

#include <array>
#include <map>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mdr {
class AggregationPeriodService;
class SettlementReport;
class StatementPrintSettings;
}  // namespace mdr

namespace mdr::print {
class SettlementReportPrinter;
class StatementPrinter;
}  // namespace mdr::print

namespace mdr::ui {

class ReportGrid;

// What the screen and the screens it opens work with.
struct StatementServices {
    StatementBook& book;
    AggregationPeriodService& periods;
    StatementPrintSettings& printSettings;
    const print::StatementPrinter& printer;
    SettlementReport& settlement;
    const print::SettlementReportPrinter& settlementPrinter;
};

class StatementsScreen : public QDialog {
    Q_OBJECT
public:
    explicit StatementsScreen(const StatementServices& services, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    ReportGrid* grid(int tab) const { return grids_[tab]; }
    // "0円印刷": 0 する, 1 しない.
    QButtonGroup* zeroChoice() const { return zeroChoice_; }
    QLineEdit* periodFrom() const { return periodFrom_; }
    QLineEdit* periodTo() const { return periodTo_; }
    const std::vector<StatementRow>& rows(int tab) const { return rows_[tab]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choosePeriod();          // "集計期間"
    void openPrintConditions();   // "印　　刷"
    void exportCurrentTab();      // "エクセル出力"
    void openSettlementReport();  // "決算報告書"
    void reload();
    ZeroRows zeroRows() const;
    QPushButton* addButton(const char* objectName, const char* caption, void (StatementsScreen::*handler)());

    StatementServices services_;
    QLineEdit* periodFrom_;
    QLineEdit* periodTo_;
    QButtonGroup* zeroChoice_;
    QTabWidget* tabs_;
    std::array<ReportGrid*, kFinancialStatementCount> grids_{};
    std::array<std::vector<StatementRow>, kFinancialStatementCount> rows_;
    bool activated_ = false;
};

}  // namespace mdr::ui
