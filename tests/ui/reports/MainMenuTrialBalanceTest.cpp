// The main menu's "試  算  表": guarded while no unit is selected, then the period dialog with its
// adjustment choice; the trial balance opens only when the dialog computed the balances.

#include "support/MainMenuFixture.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/TrialBalanceScreen.h"

namespace mdr::test {
namespace {

using namespace mdr::ui;

using MainMenuTrialBalance = MainMenuFixture;

TEST_F(MainMenuTrialBalance, Button4OpensThePeriodDialogThenTheTrialBalance) {
    registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
    bool runPeriod = false;
    int periodDialogs = 0, trialBalances = 0;
    onScreen = [&](QDialog& dialog) {
        if (auto* period = qobject_cast<PeriodDialog*>(&dialog)) {
            ++periodDialogs;
            EXPECT_FALSE(period->adjustmentBox()->isHidden());
            if (!runPeriod) return int(QDialog::Rejected);
            period->show();
            click(*period, QStringLiteral("BitBtn1"));
            return period->result();
        }
        if (auto* screen = qobject_cast<TrialBalanceScreen*>(&dialog)) {
            ++trialBalances;
            screen->show();
            EXPECT_GT(screen->grid(0)->rowCount(), 0);
            return int(QDialog::Rejected);
        }
        ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    };
    startWindow();
    QPushButton* button = window->button(QStringLiteral("Button4"));
    ASSERT_TRUE(button->isEnabled());
    button->click();  // no unit yet: the guard
    EXPECT_EQ(periodDialogs, 0);
    EXPECT_EQ(Dialogs::shownTexts().last(), MainWindow::guardMessage());

    clickUnit(0);
    ASSERT_TRUE(workspace.state.unitSelected());
    button->click();  // cancelled: no trial balance
    EXPECT_EQ(periodDialogs, 1);
    EXPECT_EQ(trialBalances, 0);
    runPeriod = true;
    button->click();
    EXPECT_EQ(periodDialogs, 2);
    EXPECT_EQ(trialBalances, 1);
}

}  // namespace
}  // namespace mdr::test
