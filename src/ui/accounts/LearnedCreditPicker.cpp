#include "ui/accounts/LearnedCreditPicker.h"

#include "store/Workspace.h"

namespace mdr::ui {

namespace {
const char kCaption[] = "貸方科目の自動学習";
}

LearnedCreditPicker::LearnedCreditPicker(Workspace& workspace, QWidget* parent)
    : LearnedAccountPicker(workspace, "WKTBL1", kCaption, parent) {}

void LearnedCreditPicker::showEvent(QShowEvent* event) {
    debitCode_ = workspace_.state.PickedDebitCode;  // the range of this showing
    LearnedAccountPicker::showEvent(event);
}

QVector<LearnedAccount> LearnedCreditPicker::readList() const { return lists().creditAccounts(debitCode_); }

void LearnedCreditPicker::deleteRow(int position) const { lists().deleteCreditAccount(debitCode_, position); }

void LearnedCreditPicker::handOver(const QString& code, const QString& name) {
    workspace_.state.PickedCreditCode = code;
    workspace_.state.PickedCreditName = name;
}

}  // namespace mdr::ui
