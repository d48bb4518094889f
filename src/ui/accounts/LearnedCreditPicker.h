#pragma once
// The learned credit picker "貸方科目の自動学習": the credit accounts used with one debit
// account (its group of WKTBL1). The entry screen shows it when Enter is pressed in an empty
// credit code field and that group has rows (LearnedLists::hasCreditAccounts).

#include "ui/accounts/LearnedAccountPicker.h"

namespace mdr::ui {

class LearnedCreditPicker : public LearnedAccountPicker {
    Q_OBJECT
public:
    explicit LearnedCreditPicker(Workspace& workspace, QWidget* parent = nullptr);

    // The credit account chosen from the group of `debitCode`; none when cancelled.
    std::optional<AccountChoice> pick(const QString& debitCode);

protected:
    QVector<LearnedAccount> readList() const override;
    void deleteRow(int position) const override;

private:
    QString debitCode_;
};

}  // namespace mdr::ui
