#pragma once
// "訂正・削除履歴": the records of the journal's history found by the days they were made, a
// voucher number and an operation, with the lines before and after each change side by side;
// printed through the report engine, exported as a spreadsheet, and the chain checked.

#include "journal/JournalHistory.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace mdr::ui {

class JournalHistoryScreen : public QDialog {
    Q_OBJECT
public:
    // `voucher`: the number the search starts with (the voucher on the entry screen).
    JournalHistoryScreen(const JournalHistoryService& history, std::optional<qint64> voucher = std::nullopt,
                         QWidget* parent = nullptr);

    QTableView* table() const { return grid_; }
    // The records the last search found.
    const std::vector<HistoryRecord>& records() const { return records_; }

private:
    HistoryFilter filter() const;
    void search();       // "検　索"
    void print();        // "印　刷"
    void verifyChain();  // "改ざん検査"

    const JournalHistoryService& history_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLineEdit* voucher_ = nullptr;
    QComboBox* operation_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    std::vector<HistoryRecord> records_;
};

}  // namespace mdr::ui
