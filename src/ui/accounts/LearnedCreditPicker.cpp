/*
 * Credit-side learned picker over WKTBL1. pick stores the debit code before handing over to run(),
 * because the readList and deleteRow overrides take no debit argument and key every read and
 * deletion by debitCode_. A picker reused for another debit code therefore shows that code's
 * group.
 */
#include "ui/accounts/LearnedCreditPicker.h"

#include "store/Workspace.h"

namespace mdr::ui {

namespace {
const char kCaption[] = "貸方科目の自動学習";
}

LearnedCreditPicker::LearnedCreditPicker(Workspace& workspace, QWidget* parent)
    : LearnedAccountPicker(workspace, "WKTBL1", kCaption, parent) {}

std::optional<AccountChoice> LearnedCreditPicker::pick(const QString& debitCode) {
    // Set before run(), so every list read or deletion during this showing uses this debit code.
    debitCode_ = debitCode;
    return run();
}

QVector<LearnedAccount> LearnedCreditPicker::readList() const { return lists().creditAccounts(debitCode_); }

void LearnedCreditPicker::deleteRow(int position) const { lists().deleteCreditAccount(debitCode_, position); }

}  // namespace mdr::ui
