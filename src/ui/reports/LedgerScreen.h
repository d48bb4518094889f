#pragma once
// "総勘定元帳": the listing of one account or sub-account over the aggregation period, with the
// account and sub-account pickers, another period, the print of the ledger, the correction of a
// listed voucher, the spreadsheet export and the index labels. Opened maximised through
// Modal::run; the account picker opens by itself when the screen is first shown.

#include "accounts/PickerQueries.h"
#include "reports/Ledger.h"

#include <QDialog>

#include <functional>
#include <map>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mdr {
class AggregationPeriodService;
class LedgerService;
}  // namespace mdr

namespace mdr::print {
class LedgerPrinter;
}

namespace mdr::ui {

class ReportGrid;

class LedgerScreen : public QDialog {
    Q_OBJECT
public:
    // correctVoucher opens the entry screen on a voucher for correction and returns when it
    // closes.
    LedgerScreen(LedgerService& ledgers, const print::LedgerPrinter& printer, AggregationPeriodService& periods,
                 PickerQueries pickers, std::function<void(int voucherNo)> correctVoucher, QWidget* parent = nullptr);

    ReportGrid* grid() const { return grid_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* lineCount() const { return lineCount_; }
    QLineEdit* accountName() const { return accountName_; }
    QLineEdit* subAccountName() const { return subAccountName_; }
    const Ledger& ledger() const { return ledger_; }
    const LedgerRequest& request() const { return request_; }

    // Shows the listing of a request (the pickers end here).
    void showListing(const LedgerRequest& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseAccount();
    void chooseSubAccount();
    void changePeriod();
    void printLedger();
    void correctCurrentVoucher();
    void exportList();
    void printIndexLabels();
    void moveTo(int row);
    void rebuild();
    QPushButton* addButton(const char* objectName, const char* caption, void (LedgerScreen::*handler)());

    LedgerService& ledgers_;
    const print::LedgerPrinter& printer_;
    AggregationPeriodService& periods_;
    PickerQueries pickers_;
    std::function<void(int)> correctVoucher_;
    LedgerRequest request_;
    QString subName_;
    Ledger ledger_;
    std::vector<Ledger::RowRef> rows_;
    QLineEdit* periodFrom_;
    QLineEdit* periodTo_;
    QLineEdit* accountName_;
    QLineEdit* subAccountName_;
    QLabel* lineCount_;
    QFrame* cumulativeTotals_;
    ReportGrid* grid_;
    std::map<QString, QPushButton*> buttons_;
    bool activated_ = false;
};

}  // namespace mdr::ui
