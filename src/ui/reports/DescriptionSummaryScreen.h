#pragma once
// "摘要名による集計": one account's balances by description (WTBL7), with the "残高合計0円"
// switch, the column totals, the print, the voucher lines of a description ("仕訳明細印刷",
// from the list WTBL made when the screen is shown) and the spreadsheet export. Opened from the
// trial balance for a posting account.

#include "reports/Summaries.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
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

class DescriptionSummaryScreen : public QDialog {
    Q_OBJECT
public:
    // accountName: the name as the trial balance shows it; the heading shows it without blanks.
    DescriptionSummaryScreen(BookReader& books, const print::BookPrinter& printer, const QString& accountCode,
                             const QString& accountName, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    QLabel* heading() const { return heading_; }
    ReportGrid* grid() const { return grid_; }
    GridFooter* footer() const { return footer_; }
    // "残高合計0円": 0 表示する, 1 表示しない.
    QButtonGroup* zeroChoice() const { return zeroChoice_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* detailButton() const { return detail_; }
    QPushButton* exportButton() const { return export_; }
    const std::vector<DescriptionSummaryRow>& rows() const { return rows_; }

    void printClick();   // "印      刷"
    void detailClick();  // "仕訳明細印刷"
    void exportClick();  // "エクセル出力"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSummary();
    void reload();

    BookReader& books_;
    const print::BookPrinter& printer_;
    QString key_;
    QLabel* heading_;
    QButtonGroup* zeroChoice_;
    ReportGrid* grid_;
    GridFooter* footer_;
    QPushButton* print_;
    QPushButton* detail_;
    QPushButton* export_;
    std::vector<DescriptionSummaryRow> rows_;
    bool shown_ = false;
};

}  // namespace mdr::ui
