#pragma once
// What the two consumption-tax worksheet screens share: the range as two rows of spin fields,
// "実　行", "エクセル出力" for the grid of the visible tab, "印　刷" and a close button, and
// two tabs, the summary and the list, each a grid with its footer (the row count and the sum
// of every amount column).

#include "tax/TaxWorksheetService.h"

#include <QDialog>

#include <array>
#include <map>

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace mdr::print {
class TaxWorksheetPrinter;
}

namespace mdr::ui {

class GridFooter;
class PeriodFields;
class ReportGrid;

class TaxWorksheetScreen : public QDialog {
    Q_OBJECT
public:
    PeriodFields* range() const { return range_; }
    QTabWidget* tabs() const { return tabs_; }
    ReportGrid* grid(int tab) const { return grids_[tab]; }
    GridFooter* footer(int tab) const { return footers_[tab]; }
    QPushButton* button(const QString& objectName) const;
    // The grids as last shown.
    const WorksheetGrid& shown(int tab) const { return shown_[tab]; }
    // The general worksheet's comparison of the tax payable as last shown (none before a run and
    // on the simplified worksheet).
    const std::optional<TaxComparison>& shownComparison() const { return comparison_; }

    // The buttons, public so that tests drive them as clicks.
    void runClick();     // "実　行"
    void exportClick();  // "エクセル出力"
    void printClick();   // "印　刷"
    // The main business class of the simplified method was changed: stored, and the comparison
    // shown again.
    void businessClassChanged(int businessClass);

protected:
    // objectName: the screen's old form name; categoryLine: a note under the head (may be empty).
    TaxWorksheetScreen(TaxWorksheetService& worksheet, const print::TaxWorksheetPrinter& printer,
                       const char* objectName, const QString& title, const QString& categoryLine, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void showComparison();
    QPushButton* addButton(const char* objectName, const char* caption, void (TaxWorksheetScreen::*handler)());

    TaxWorksheetService& worksheet_;
    const print::TaxWorksheetPrinter& printer_;
    QString title_;
    PeriodFields* range_;
    QTabWidget* tabs_;
    std::array<ReportGrid*, kWorksheetGridCount> grids_{};
    std::array<GridFooter*, kWorksheetGridCount> footers_{};
    std::array<WorksheetGrid, kWorksheetGridCount> shown_;
    AggregationPeriod shownRange_;
    std::optional<TaxComparison> comparison_;
    QLabel* comparisonText_ = nullptr;
    QSpinBox* businessClass_ = nullptr;
    std::map<QString, QPushButton*> buttons_;
    bool activated_ = false;
};

}  // namespace mdr::ui
