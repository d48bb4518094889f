#pragma once
// "前年実績": the previous-year figures of the profit and loss and manufacturing accounts, one
// tab each, with the derived heading, subtotal and total lines and the totals by side.

#include "yearend/PreviousYearResults.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTabWidget;

namespace mdr::ui {

class RecordGrid;

class PreviousYearScreen : public QDialog {
    Q_OBJECT
public:
    // Derives 予算 and the heading and total lines as it opens.
    PreviousYearScreen(PreviousYearResults& results, QWidget* parent = nullptr);

    // The grid of the profit and loss tab (0) or the manufacturing tab (1).
    RecordGrid* grid(int tab) const { return grids_[tab]; }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* debitTotal() const { return debitTotal_; }
    QLabel* creditTotal() const { return creditTotal_; }

protected:
    void done(int result) override;

private:
    RecordGrid* makeGrid(int tab);
    bool postPending();
    void recompute();   // "再計算"
    void exportGrid();  // "エクセル出力"
    void showQuickTotals();

    PreviousYearResults& results_;
    std::vector<PreviousYearLine> lines_[2];
    RecordGrid* grids_[2] = {nullptr, nullptr};
    QTabWidget* tabs_;
    QLabel* debitTotal_;
    QLabel* creditTotal_;
    bool closing_ = false;
};

}  // namespace mdr::ui
