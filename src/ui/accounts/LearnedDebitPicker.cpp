/*
 * Debit-side learned picker over WKTBL0. The base class reads and deletes rows through these
 * overrides, which go straight to the workspace's debit list with no extra key.
 */
#include "ui/accounts/LearnedDebitPicker.h"

#include "store/Workspace.h"

namespace mdr::ui {

namespace {
const char kCaption[] = "借方科目の自動学習箱";
}

LearnedDebitPicker::LearnedDebitPicker(Workspace& workspace, QWidget* parent)
    : LearnedAccountPicker(workspace, "WKTBL0", kCaption, parent) {}

QVector<LearnedAccount> LearnedDebitPicker::readList() const { return lists().debitAccounts(); }

void LearnedDebitPicker::deleteRow(int position) const { lists().deleteDebitAccount(position); }

}  // namespace mdr::ui
