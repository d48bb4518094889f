// The main menu's "仕訳入力": guarded while no unit is selected, then the entry screen opens
// for a new voucher.

#include "store/ProgramSettings.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/ChartTemplateDialog.h"
#include "ui/journal/JournalEntryScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PasswordDialog.h"
#include "ui/main/UnitSettingsDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace mdr::test {
namespace {

using namespace mdr::ui;

TEST(MainMenuEntry, Button7OpensTheEntryScreenForANewVoucher) {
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
    int entryScreens = 0;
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
        if (auto* entry = qobject_cast<JournalEntryScreen*>(&dialog)) {
            ++entryScreens;
            EXPECT_EQ(entry->entry().mode, EntryMode::NewVoucher);
            EXPECT_EQ(entry->control<QLineEdit>("EditSNo")->text(), QStringLiteral("1"));
            EXPECT_EQ(entry->windowTitle(), QStringLiteral("令和7年度"));
            return int(QDialog::Accepted);
        }
        ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    });
    {
        MainWindow window(workspace, settings);
        ASSERT_TRUE(window.FormShow());
        window.FormActivate();
        QPushButton* button = window.button(QStringLiteral("Button7"));
        ASSERT_TRUE(button->isEnabled());
        button->click();  // no unit yet: the guard
        EXPECT_EQ(entryScreens, 0);
        EXPECT_EQ(Dialogs::shownTexts().last(), MainWindow::guardMessage());

        window.RadioGroup1Click(0);
        ASSERT_TRUE(workspace.state.unitSelected());
        button->click();
        EXPECT_EQ(entryScreens, 1);
    }
    Modal::setRunner({});
    Dialogs::stopScript();
}

}  // namespace
}  // namespace mdr::test
