// The main menu's "総勘定元帳": the period dialog without its adjustment choice, then the ledger
// only when the dialog computed the balances; the ledger's "伝票の訂正" opens the entry screen
// in correction mode on the voucher of the row.

#include "support/MainMenuFixture.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/journal/JournalEntryScreen.h"
#include "ui/reports/LedgerScreen.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"

namespace mdr::test {
namespace {

using namespace mdr::ui;

using MainMenuLedger = MainMenuFixture;

TEST_F(MainMenuLedger, Button15OpensThePeriodDialogThenTheLedger) {
    registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
    bool runPeriod = false;
    int periodDialogs = 0, ledgers = 0, corrections = 0;
    onScreen = [&](QDialog& dialog) {
        if (auto* period = qobject_cast<PeriodDialog*>(&dialog)) {
            ++periodDialogs;
            EXPECT_TRUE(period->adjustmentBox()->isHidden());
            if (!runPeriod) return int(QDialog::Rejected);
            period->show();
            click(*period, QStringLiteral("BitBtn1"));
            return period->result();
        }
        if (qobject_cast<AccountPicker*>(&dialog)) return int(QDialog::Accepted);
        if (auto* screen = qobject_cast<LedgerScreen*>(&dialog)) {
            ++ledgers;
            screen->show();
            workspace.unit.exec(
                "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku) VALUES "
                "(9, 1, date('now'), '1110', '4010', 100, 100)");
            LedgerRequest cash;
            cash.accountCode = QStringLiteral("1110");
            screen->showListing(cash);
            EXPECT_EQ(screen->grid()->rowCount(), 4);
            screen->grid()->setCurrentCell(1, 0);
            click(*screen, QStringLiteral("correctButton"));
            return int(QDialog::Rejected);
        }
        if (auto* entry = qobject_cast<JournalEntryScreen*>(&dialog)) {
            ++corrections;
            EXPECT_EQ(entry->entry().mode, EntryMode::Correction);
            return int(QDialog::Rejected);
        }
        ADD_FAILURE() << "unexpected screen " << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    };
    startWindow();
    QPushButton* button = window->button(QStringLiteral("Button15"));
    ASSERT_TRUE(button->isEnabled());
    clickUnit(0);
    ASSERT_TRUE(workspace.state.unitSelected());
    button->click();  // cancelled: no ledger
    EXPECT_EQ(periodDialogs, 1);
    EXPECT_EQ(ledgers, 0);
    runPeriod = true;
    button->click();
    EXPECT_EQ(periodDialogs, 2);
    EXPECT_EQ(ledgers, 1);
    EXPECT_EQ(corrections, 1);
}

}  // namespace
}  // namespace mdr::test
