#pragma once
// "月別集計": the twelve months of the fiscal year for every account, one tab per statement,
// in the movement or the cumulative view, with the "0円印刷" choice, the print dialog, the
// spreadsheet export and a tab with the chart of the year. Opened maximised through Modal::run.

#include "reports/MonthlyTotals.h"

#include <QDialog>

#include <array>
#include <map>
#include <vector>

class QButtonGroup;
class QPushButton;
class QTabWidget;

namespace mdr {
class MonthlyPrintSettings;
}

namespace mdr::print {
class MonthlyTotalsPrinter;
}

namespace mdr::ui {

class MonthlyChartView;
class ReportGrid;

class MonthlyTotalsScreen : public QDialog {
    Q_OBJECT
public:
    // The tab of the chart follows the three statements.
    static constexpr int kChartTab = kMonthlyStatementCount;

    MonthlyTotalsScreen(MonthlyTotals& totals, MonthlyPrintSettings& printSettings,
                        const print::MonthlyTotalsPrinter& printer, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    ReportGrid* grid(int tab) const { return grids_[tab]; }
    MonthlyChartView* chart() const { return chart_; }
    // "増減額" 0, "累計額" 1.
    QButtonGroup* viewChoice() const { return viewChoice_; }
    // "0円印刷": する 0, しない 1.
    QButtonGroup* zeroChoice() const { return zeroChoice_; }
    QPushButton* button(const QString& objectName) const;
    const std::vector<MonthlyRow>& rows(int tab) const { return rows_[tab]; }
    MonthlyView view() const;

    // The buttons, public so that tests drive them as clicks.
    void printClick();      // "印　　刷": the print dialog, or the chart on the chart tab
    void exportClick();     // "エクセル出力"
    void saveChartClick();  // "画像保存" on the chart tab

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recompute();
    void reload();
    QPushButton* addButton(QWidget* parent, const char* objectName, const char* caption,
                           void (MonthlyTotalsScreen::*handler)());

    MonthlyTotals& totals_;
    MonthlyPrintSettings& printSettings_;
    const print::MonthlyTotalsPrinter& printer_;
    QButtonGroup* viewChoice_;
    QButtonGroup* zeroChoice_;
    QTabWidget* tabs_;
    std::array<ReportGrid*, kMonthlyStatementCount> grids_{};
    std::array<std::vector<MonthlyRow>, kMonthlyStatementCount> rows_;
    MonthlyChartView* chart_;
    std::map<QString, QPushButton*> buttons_;
    bool activated_ = false;
};

}  // namespace mdr::ui
