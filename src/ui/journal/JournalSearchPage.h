#pragma once
// The search page of the entry screen ("仕訳検索"): lines found by accounts, description, a
// counterparty (width and kana ignored), an amount range (either bound alone) and a date range, with their count and
// sums and their spreadsheet export. The row the cursor is on chooses the voucher the entry page opens.

#include "accounts/PickerQueries.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace mdr {
class JournalBrowser;
}

namespace mdr::ui {

class AccountPicker;
class JournalLinesModel;

class JournalSearchPage : public QWidget {
    Q_OBJECT
public:
    // accountCodeLength: a code of another length opens the account picker.
    JournalSearchPage(const JournalBrowser& browser, PickerQueries pickerQueries, int accountCodeLength,
                      QWidget* parent = nullptr);

    // The date range starts over: fiscal start (today when there is none) to today.
    void resetDates(QDate fiscalStart, QDate today);
    QTableView* table() const { return grid_; }

signals:
    void voucherSelected(std::optional<int> voucherNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();  // "実　行"
    // Enter in a code field: the account's name, or the picker for a partial code.
    void codeEntered(QLineEdit* code, QLabel* name, QWidget* next);

    const JournalBrowser& browser_;
    PickerQueries pickerQueries_;
    int accountCodeLength_;
    QLineEdit* debitCode_ = nullptr;
    QLabel* debitName_ = nullptr;
    QLineEdit* creditCode_ = nullptr;
    QLabel* creditName_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* counterparty_ = nullptr;
    QLineEdit* amountFrom_ = nullptr;
    QLineEdit* amountTo_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QTableView* grid_ = nullptr;
    JournalLinesModel* model_ = nullptr;
    QLabel* footer_ = nullptr;
    AccountPicker* accountPicker_ = nullptr;
};

}  // namespace mdr::ui
