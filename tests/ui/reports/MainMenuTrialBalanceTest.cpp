// The main menu's "試  算  表": guarded while no unit is selected, then the period dialog with its
// adjustment choice; the trial balance opens only when the dialog computed the balances.

#include "store/ProgramSettings.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/ChartTemplateDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PasswordDialog.h"
#include "ui/main/UnitSettingsDialog.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/TrialBalanceScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace mdr::test {
namespace {

using namespace mdr::ui;

TEST(MainMenuTrialBalance, Button4OpensThePeriodDialogThenTheTrialBalance) {
    TempProgramDir dir;
    Workspace workspace{dir.path()};
    ProgramSettings settings{dir.path()};
    {
        Database master;
        dir.openMaster(master);
        registerCompanyName(master, QStringLiteral("ミドリ商店"), workspace.state);
        UnitRegistry(master).ensureRows();
        UnitRegistry(master).save({0, QStringLiteral("令和7年度"), QStringLiteral("unit/")});
    }
    bool runPeriod = false;
    int periodDialogs = 0, trialBalances = 0;
    Dialogs::startScript();
    Modal::setRunner([&](QDialog& dialog) {
        if (auto* prompt = qobject_cast<PasswordDialog*>(&dialog)) {
            prompt->edit()->setText(QStringLiteral("8517"));
            return int(QDialog::Accepted);
        }
        if (qobject_cast<UnitSettingsDialog*>(&dialog)) return int(QDialog::Accepted);
        if (auto* choice = qobject_cast<ChartTemplateDialog*>(&dialog)) {
            choice->choose(0);
            choice->BitBtn1Click();
            return dialog.result();
        }
        if (auto* period = qobject_cast<PeriodDialog*>(&dialog)) {
            ++periodDialogs;
            EXPECT_FALSE(period->adjustmentBox()->isHidden());
            if (!runPeriod) return int(QDialog::Rejected);
            period->show();
            period->BitBtn1Click();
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
    });
    {
        MainWindow window(workspace, settings);
        ASSERT_TRUE(window.FormShow());
        window.FormActivate();
        QPushButton* button = window.button(QStringLiteral("Button4"));
        ASSERT_TRUE(button->isEnabled());
        button->click();  // no unit yet: the guard
        EXPECT_EQ(periodDialogs, 0);
        EXPECT_EQ(Dialogs::shownTexts().last(), MainWindow::guardMessage());

        window.RadioGroup1Click(0);
        ASSERT_TRUE(workspace.state.unitSelected());
        button->click();  // cancelled: no trial balance
        EXPECT_EQ(periodDialogs, 1);
        EXPECT_EQ(trialBalances, 0);
        runPeriod = true;
        button->click();
        EXPECT_EQ(periodDialogs, 2);
        EXPECT_EQ(trialBalances, 1);
    }
    Modal::setRunner({});
    Dialogs::stopScript();
}

}  // namespace
}  // namespace mdr::test
