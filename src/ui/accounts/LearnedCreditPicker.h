#pragma once
// The learned credit picker "貸方科目の自動学習": the credit accounts used with the debit
// account PickedDebitCode (its group of WKTBL1, taken when the picker is shown). The entry
// screen shows it when Enter is pressed in an empty credit code field and that group has rows
// (LearnedLists::hasCreditAccounts), and then reads PickedCreditCode and PickedCreditName:
// the chosen account, or both empty when the picker was cancelled.

#include "ui/accounts/LearnedAccountPicker.h"

namespace mdr::ui {

class LearnedCreditPicker : public LearnedAccountPicker {
    Q_OBJECT
public:
    explicit LearnedCreditPicker(Workspace& workspace, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    QVector<LearnedAccount> readList() const override;
    void deleteRow(int position) const override;
    void handOver(const QString& code, const QString& name) override;

private:
    QString debitCode_;
};

}  // namespace mdr::ui
