#pragma once
// The list page of the entry screen ("仕訳一覧表"): the journal lines of a period, or every line
// in voucher-number or date order, with their spreadsheet export. The row the cursor is on
// chooses the voucher the entry page opens.

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QDateEdit;
class QTableView;

namespace mdr {
class JournalBrowser;
}

namespace mdr::ui {

class JournalLinesModel;

class JournalListPage : public QWidget {
    Q_OBJECT
public:
    JournalListPage(const JournalBrowser& browser, QWidget* parent = nullptr);

    // The period starts and ends today.
    void resetDates(QDate today);
    // The list is forgotten: the next visit lists the period again.
    void forget();
    // The page was chosen: lists the period unless a list is up, and reports the row.
    void entered();
    QTableView* table() const { return grid_; }

    // The date the entry page shows, where "すべての一覧表" goes when the line is not listed.
    std::function<QDate()> entryDate;

signals:
    // The cursor is on a line of this voucher; nullopt when the list is empty.
    void voucherSelected(std::optional<int> voucherNo);
    // A line was clicked: the entry page takes its date.
    void dateClicked(QDate date);

private:
    void listPeriod();        // "期間集計"
    void listAll(int order);  // "すべての一覧表": 0 voucher number, 1 date
    void uncheckOrder();
    void rowSelected(int row);

    const JournalBrowser& browser_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QButtonGroup* order_ = nullptr;
    QTableView* grid_ = nullptr;
    JournalLinesModel* model_ = nullptr;
};

}  // namespace mdr::ui
