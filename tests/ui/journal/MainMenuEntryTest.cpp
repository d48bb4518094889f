// The main menu's "仕訳入力": guarded while no unit is selected, then the entry screen opens
// for a new voucher.

#include "support/MainMenuFixture.h"
#include "ui/journal/JournalEntryScreen.h"

namespace mdr::test {
namespace {

using namespace mdr::ui;

using MainMenuEntry = MainMenuFixture;

TEST_F(MainMenuEntry, Button7OpensTheEntryScreenForANewVoucher) {
    registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
    int entryScreens = 0;
    onScreen = [&](QDialog& dialog) {
        auto* entry = qobject_cast<JournalEntryScreen*>(&dialog);
        if (!entry) {
            ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        ++entryScreens;
        EXPECT_EQ(entry->entry().mode, EntryMode::NewVoucher);
        EXPECT_EQ(entry->control<QLineEdit>("EditSNo")->text(), QStringLiteral("1"));
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("令和7年度"));
        return int(QDialog::Accepted);
    };
    startWindow();
    QPushButton* button = window->button(QStringLiteral("Button7"));
    ASSERT_TRUE(button->isEnabled());
    button->click();  // no unit yet: the guard
    EXPECT_EQ(entryScreens, 0);
    EXPECT_EQ(Dialogs::shownTexts().last(), MainWindow::guardMessage());

    clickUnit(0);
    ASSERT_TRUE(workspace.state.unitSelected());
    button->click();
    EXPECT_EQ(entryScreens, 1);
}

}  // namespace
}  // namespace mdr::test
