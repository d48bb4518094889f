// The main menu's "決  算  書": guarded while no unit is selected, then the period dialog without
// its adjustment choice; the statements open only when the dialog computed the balances.

#include "support/MainMenuFixture.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/StatementsScreen.h"

namespace mdr::test {
namespace {

using namespace mdr::ui;

using MainMenuStatements = MainMenuFixture;

TEST_F(MainMenuStatements, Button9OpensThePeriodDialogThenTheStatements) {
    registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
    bool runPeriod = false;
    int periodDialogs = 0, statements = 0;
    onScreen = [&](QDialog& dialog) {
        if (auto* period = qobject_cast<PeriodDialog*>(&dialog)) {
            ++periodDialogs;
            EXPECT_TRUE(period->adjustmentBox()->isHidden());
            if (!runPeriod) return int(QDialog::Rejected);
            click(*period, QStringLiteral("BitBtn1"));
            return period->result();
        }
        if (auto* screen = qobject_cast<StatementsScreen*>(&dialog)) {
            ++statements;
            EXPECT_GT(screen->grid(0)->rowCount(), 0);
            return int(QDialog::Rejected);
        }
        ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    };
    startWindow();
    QPushButton* button = window->button(QStringLiteral("Button9"));
    ASSERT_TRUE(button->isEnabled());
    button->click();  // no unit yet: the guard
    EXPECT_EQ(periodDialogs, 0);
    EXPECT_EQ(Dialogs::shownTexts().last(), MainWindow::guardMessage());

    clickUnit(0);
    ASSERT_TRUE(workspace.state.unitSelected());
    button->click();  // cancelled: no statements
    EXPECT_EQ(periodDialogs, 1);
    EXPECT_EQ(statements, 0);
    runPeriod = true;
    button->click();
    EXPECT_EQ(periodDialogs, 2);
    EXPECT_EQ(statements, 1);
}

}  // namespace
}  // namespace mdr::test
