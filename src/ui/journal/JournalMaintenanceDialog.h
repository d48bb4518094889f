#pragma once
// "各種の補助作業": bulk operations on the whole journal of the selected unit, behind five
// numbered buttons: 1 renumber the vouchers by date, 2 rebuild the learned lists, 3 delete a
// range of vouchers, 4 CSV export and import (JournalCsvDialog), 5 reassign an account code
// (ReassignAccountDialog). Each asks first; the work is the core's (journal/JournalMaintenance.h).
//
// Opened modally from the entry screen's "補助作業". Whatever button was used, the journal and
// the learned lists may have changed when it closes: the entry screen then reopens its learned
// lists, refreshes its voucher list (VoucherList::refresh), goes to the last voucher and reloads
// (loadVoucher).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mdr {
class JournalCsvService;
class JournalMaintenanceService;
}  // namespace mdr

namespace mdr::ui {

class JournalMaintenanceDialog : public QDialog {
    Q_OBJECT
public:
    JournalMaintenanceDialog(JournalMaintenanceService& maintenance, JournalCsvService& csvExchange,
                             QWidget* parent = nullptr);

    static QString caption();  // "各種の補助作業"

    QLineEdit* rangeFrom() const { return from_; }
    QLineEdit* rangeTo() const { return to_; }

private:
    void renumberVouchers();         // 伝票番号の付替え
    void reorganizeLearnedLists();   // 学習箱の再編成
    void deleteVouchers();           // 伝票の削除
    void openCsvExchange();          // ＣＳＶ出力・入力
    void openAccountReassignment();  // 科目コードの付け替え

    JournalMaintenanceService& maintenance_;
    JournalCsvService& csv_;
    QLineEdit* from_;
    QLineEdit* to_;
};

}  // namespace mdr::ui
