#pragma once
// The learned debit picker "借方科目の自動学習箱": the debit accounts used last (WKTBL0).
// The entry screen shows it when Enter is pressed in an empty debit code field and the list
// has rows (LearnedLists::hasDebitAccounts).

#include "ui/accounts/LearnedAccountPicker.h"

namespace mdr::ui {

class LearnedDebitPicker : public LearnedAccountPicker {
    Q_OBJECT
public:
    explicit LearnedDebitPicker(Workspace& workspace, QWidget* parent = nullptr);

    // The account chosen; none when the picker was cancelled.
    std::optional<AccountChoice> pick() { return run(); }

protected:
    QVector<LearnedAccount> readList() const override;
    void deleteRow(int position) const override;
};

}  // namespace mdr::ui
