#pragma once
// "補助科目集計": the sub-accounts of one account with their balances and column totals, printed
// and exported. Opened from the trial balance for an account with sub-accounts.

#include "reports/Summaries.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace mdr {
class AggregationPeriodService;
class BookReader;
}  // namespace mdr

namespace mdr::print {
class BookPrinter;
}

namespace mdr::ui {

class GridFooter;
class ReportGrid;

class SubAccountSummaryScreen : public QDialog {
    Q_OBJECT
public:
    // accountName: the name as the trial balance shows it; the heading label receives it.
    SubAccountSummaryScreen(const BookReader& books, const print::BookPrinter& printer, const QString& accountCode,
                            const QString& accountName, QWidget* parent = nullptr);

    QLabel* heading() const { return heading_; }
    ReportGrid* grid() const { return grid_; }
    GridFooter* footer() const { return footer_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* exportButton() const { return export_; }

    void printClick();   // "印      刷"
    void exportClick();  // "エクセル出力"

private:
    const BookReader& books_;
    const print::BookPrinter& printer_;
    QString accountCode_;
    QLabel* heading_;
    ReportGrid* grid_;
    GridFooter* footer_;
    QPushButton* print_;
    QPushButton* export_;
};

}  // namespace mdr::ui
