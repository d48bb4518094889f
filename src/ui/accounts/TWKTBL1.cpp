/*
 * Credit learned picker built on a TDM. On each showing it takes its debit code from the state's
 * PickedDebitCode, so the list follows the last debit hand-over. handOver stores the chosen credit
 * code and name beside it.
 */
#include "ui/accounts/TWKTBL1.h"

#include "store/TDM.h"

namespace mdr::ui {

namespace {
const char kCaption[] = "貸方科目の自動学習";
}

TWKTBL1::TWKTBL1(TDM& dm, QWidget* parent) : LearnedAccountPicker(dm, "WKTBL1", kCaption, parent) {}

void TWKTBL1::showEvent(QShowEvent* event) {
    // Read before the base showEvent runs, so anything it does with the list already sees this
    // debit code.
    debitCode_ = dm_.state.PickedDebitCode;  // the range of this showing
    LearnedAccountPicker::showEvent(event);
}

QVector<LearnedAccount> TWKTBL1::readList() const { return lists().creditAccounts(debitCode_); }

void TWKTBL1::deleteRow(int position) const { lists().deleteCreditAccount(debitCode_, position); }

void TWKTBL1::handOver(const QString& code, const QString& name) {
    dm_.state.PickedCreditCode = code;
    dm_.state.PickedCreditName = name;
}

} // namespace mdr::ui
