/*
 * Debit learned picker built on a TDM instead of a Workspace. It reads and deletes in the debit
 * list, and handOver leaves the chosen code and name in the TDM state's PickedDebit fields.
 */
#include "ui/accounts/TWKTBL0.h"

#include "store/TDM.h"

namespace mdr::ui {

namespace {
const char kCaption[] = "借方科目の自動学習箱";
}

TWKTBL0::TWKTBL0(TDM& dm, QWidget* parent) : LearnedAccountPicker(dm, "WKTBL0", kCaption, parent) {}

QVector<LearnedAccount> TWKTBL0::readList() const { return lists().debitAccounts(); }

void TWKTBL0::deleteRow(int position) const { lists().deleteDebitAccount(position); }

void TWKTBL0::handOver(const QString& code, const QString& name) {
    dm_.state.PickedDebitCode = code;
    dm_.state.PickedDebitName = name;
}

} // namespace mdr::ui
