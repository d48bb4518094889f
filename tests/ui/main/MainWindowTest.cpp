// The main window driven as a user would: the password once per run, the company name, the
// guard, registering a unit and selecting it with its initial settings.

#include "store/Password.h"
#include "store/ProgramSettings.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/MainMenuFixture.h"
#include "ui/accounts/ChartTemplateDialog.h"
#include "ui/main/CompanyNameDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PasswordDialog.h"
#include "ui/main/UnitRegistryDialog.h"
#include "ui/main/UnitSettingsDialog.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;

namespace {

// HM.db with HeadM only, as installed; the company name and the unit registry are answered
// as a user would.
class MainWindowTest : public test::MainMenuFixture {
protected:
    MainWindowTest() : MainMenuFixture(false) {}
    void SetUp() override {
        MainMenuFixture::SetUp();
        // The hook calls through the `initialSettings` member at call time, so a test that assigns
        // a new lambda later (as RegisterAndSelectANewUnit does twice) changes what the next
        // settings dialog receives.
        onUnitSettings = [this](UnitSettingsDialog& screen) { initialSettings(screen); };
        // Screens are told apart by qobject_cast: the company name dialog and the unit registry
        // each get a scripted answer, and any other dialog adds a failure and returns Rejected.
        onScreen = [this](QDialog& dialog) {
            if (auto* registration = qobject_cast<CompanyNameDialog*>(&dialog)) {
                // A name of spaces only must be refused: after Button1 the dialog is still
                // visible, and only the real name then closes it.
                registration->nameEdit()->setText(QStringLiteral("   "));
                test::click(*registration, QStringLiteral("Button1"));  // blanks only: stays open
                EXPECT_TRUE(registration->isVisible());
                registration->nameEdit()->setText(companyName);
                test::click(*registration, QStringLiteral("Button1"));
                EXPECT_FALSE(registration->isVisible());
                // The dialog's own result is returned so the modal seam reports whatever the
                // dialog set when it closed itself.
                return dialog.result();
            }
            if (auto* screen = qobject_cast<UnitRegistryDialog*>(&dialog)) {
                // Delegates to the replaceable `registry` member so each test can script the
                // registry screen differently.
                registry(*screen);
                return dialog.result();
            }
            ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        };
    }
    void start() { startWindow(); }
    // Sends a double-click at local point (1,1) straight to the label, with no press or release
    // before it; if the label is missing, ASSERT_NE returns from this helper.
    void doubleClick(const QString& labelName) {
        QLabel* target = window->label(labelName);
        ASSERT_NE(target, nullptr);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QString companyName = QStringLiteral("ミドリ商店");
    // By default the registry is saved exactly as shown, by clicking BitBtn1 without editing any
    // cell.
    std::function<void(UnitRegistryDialog&)> registry = [](UnitRegistryDialog& screen) {
        test::click(screen, QStringLiteral("BitBtn1"));
    };
    // By default the initial settings dialog is left untouched.
    std::function<void(UnitSettingsDialog&)> initialSettings = [](UnitSettingsDialog&) {};
};

}  // namespace

TEST_F(MainWindowTest, PasswordOnceCompanyNameOnceAndTheGuard) {
    start();
    EXPECT_FALSE(window->ended());
    // One password prompt at start; the second refreshMenu below must not raise the count.
    EXPECT_EQ(passwordPrompts, 1);
    EXPECT_EQ(window->label(QStringLiteral("L1"))->text(), QStringLiteral("ミドリ商店"));
    EXPECT_EQ(window->label(QStringLiteral("L3"))->text(), QStringLiteral("最新更新日2025年02月19日 "));
    // BUMON is checked because the installed HM.db holds only HeadM, so its presence shows that
    // start-up created the rest of the master tables.
    EXPECT_TRUE(workspace.master.tableExists(QStringLiteral("BUMON")));  // master tables completed
    window->refreshMenu();
    EXPECT_EQ(passwordPrompts, 1);

    // No unit yet: one line says to register one first.
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("NoUnitsHint"))->isVisibleTo(window.get()));
    EXPECT_TRUE(window->unitList()->findChildren<QRadioButton*>().isEmpty());

    // No unit: pages 0 and 2 are refused, the help page is not.
    for (int page : {0, 2}) {
        Dialogs::clearShown();
        // Asking for page 0 or 2 with no unit selected snaps back to page 1 and shows the guard
        // message exactly once per attempt.
        window->pages()->setCurrentIndex(page);
        EXPECT_EQ(window->pages()->currentIndex(), 1);
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{MainWindow::guardMessage()});
    }
    Dialogs::clearShown();
    window->pages()->setCurrentIndex(3);
    EXPECT_EQ(window->pages()->currentIndex(), 3);
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
    EXPECT_FALSE(window->guard());
    // With no unit, the settings button opens no settings dialog, so unitSettingsShown stays 0.
    clickMenu("Button13");
    EXPECT_EQ(unitSettingsShown, 0);
}

TEST_F(MainWindowTest, WrongPasswordEndsTheProgram) {
    // A password of 1111 is taken as wrong here: startUp still returns true, and the ending is
    // checked only after refreshMenu, with passwordChecked left false.
    password = QStringLiteral("1111");
    window = std::make_unique<MainWindow>(workspace, settings);
    ASSERT_TRUE(window->startUp());
    window->refreshMenu();
    EXPECT_TRUE(window->ended());
    EXPECT_FALSE(workspace.state.passwordChecked);
}

TEST_F(MainWindowTest, MissingMasterDatabaseEndsWithTheEnvironmentMessage) {
    // Without HM.db, startUp returns false, the window counts as ended, and the environment
    // message is the only text shown.
    QFile::remove(dir.file(QStringLiteral("HM.db")));
    window = std::make_unique<MainWindow>(workspace, settings);
    EXPECT_FALSE(window->startUp());
    EXPECT_TRUE(window->ended());
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("実行できる環境ではありませんので、終了します。")});
}

TEST_F(MainWindowTest, RegisterAndSelectANewUnit) {
    start();
    registry = [](UnitRegistryDialog& screen) {
        DataGrid* grid = screen.grid();
        // The registry grid has ten rows before anything is typed.
        ASSERT_EQ(grid->rowCount(), 10);
        // Enter walks name → path → next row's name.
        grid->setCurrentCell(0, 1);
        // One Return event is sent twice: the first moves from column 1 to column 2, and the
        // second moves to row 1, column 1.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        EXPECT_EQ(grid->currentColumn(), 2);
        QApplication::sendEvent(grid, &enter);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 1);
        grid->item(0, 1)->setText(QStringLiteral("令和8年度"));
        grid->item(0, 2)->setText(QStringLiteral("data/2026"));
        // Down on the last of the ten rows must not add an eleventh.
        grid->setCurrentCell(9, 1);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(grid, &down);
        EXPECT_EQ(grid->rowCount(), 10);  // ten rows already
        screen.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    };
    clickMenu("Button18");
    // The folder typed as "data/2026" is stored with a trailing slash, "data/2026/", and the
    // directory is created under the program directory.
    EXPECT_EQ(UnitRegistry(workspace.master).list()[0].path, QStringLiteral("data/2026/"));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("data/2026"))).exists());
    QGroupBox* list = window->unitList();
    QList<QRadioButton*> items = list->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 1);  // the registered unit only, no blank rows
    EXPECT_EQ(items[0]->text(), QStringLiteral("令和8年度"));
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("NoUnitsHint"))->isVisibleTo(window.get()));
    // Until a unit is clicked, the status label says that no unit is selected.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("UnitStatus"))->text(),
              QStringLiteral("会計が選択されていません。"));

    initialSettings = [](UnitSettingsDialog& screen) {
        // A new unit opens with no tax computation: basis and rounding hidden.
        EXPECT_EQ(screen.radio(4), 1);
        EXPECT_FALSE(screen.radioBox(2)->isVisible());
        EXPECT_FALSE(screen.radioBox(3)->isVisible());
        screen.radioGroup(4)->button(0)->click();  // general method
        EXPECT_TRUE(screen.radioBox(2)->isVisible());
        EXPECT_TRUE(screen.radioBox(3)->isVisible());
        screen.setRadio(2, 1);
        screen.setRadio(1, 1);
        screen.fiscalStartEdit()->setText(QStringLiteral("2026/04/01"));
        screen.sealEdit(0)->setText(QStringLiteral("社長"));
        screen.passwordEdit()->setText(QStringLiteral("1234"));
    };
    clickUnit(0);
    EXPECT_EQ(unitSettingsShown, 1);
    EXPECT_EQ(workspace.state.selectedUnitIndex, 0);
    EXPECT_EQ(window->label(QStringLiteral("Label39"))->text(), QStringLiteral("データパス名【data/2026/】"));
    EXPECT_EQ(window->label(QStringLiteral("Label9"))->text(), QStringLiteral("消費税本則計算"));
    EXPECT_EQ(window->label(QStringLiteral("Label10"))->text(), QStringLiteral("税抜会計"));
    // The stored head mirrors the clicks: group 4 button 0 gives taxMode 0, setRadio(2,1) gives
    // taxBasis 1, and setRadio(1,1) gives calendarMode 1.
    HeadSettings head = readHead(workspace.unit);
    EXPECT_EQ(head.fiscalStart, QDate(2026, 4, 1));
    EXPECT_EQ(head.taxMode, 0);
    EXPECT_EQ(head.taxBasis, 1);
    EXPECT_EQ(head.calendarMode, 1);
    EXPECT_EQ(head.seals[0], QStringLiteral("社長"));
    EXPECT_EQ(workspace.state.calendarMode, 1);
    // The password typed in the unit settings is checked against the master database, through
    // `settings`.
    EXPECT_TRUE(checkUserPassword(workspace.master, settings, QStringLiteral("1234")));

    // Switching pages rewords the label; the unit stays selected after a dialog.
    window->pages()->setCurrentIndex(0);
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    // On page 0, Label9 changes from 消費税本則計算 to 本則計算（税抜会計), a wording that differs from the one
    // shown on page 1.
    EXPECT_EQ(window->label(QStringLiteral("Label9"))->text(), QStringLiteral("本則計算（税抜会計)"));
    initialSettings = [](UnitSettingsDialog& screen) {
        // Opened from the menu on a set-up unit: what is stored, untouched.
        EXPECT_EQ(screen.radio(4), 0);
        EXPECT_EQ(screen.radio(2), 1);
        EXPECT_EQ(screen.fiscalStartEdit()->text(), QStringLiteral("2026/04/01"));
    };
    clickMenu("Button13");
    EXPECT_EQ(unitSettingsShown, 2);
    // The hook here only reads, so taxBasis stays 1; afterwards the window is back on page 1 and
    // the unit is still selected.
    EXPECT_EQ(readHead(workspace.unit).taxBasis, 1);
    EXPECT_EQ(window->pages()->currentIndex(), 1);
    EXPECT_TRUE(workspace.state.unitSelected());
    // The unit in use stays ticked, and the status bar says which one it is.
    items = window->unitList()->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0]->isChecked());
    const QString status = window->findChild<QLabel*>(QStringLiteral("UnitStatus"))->text();
    // A year starting 2026/04/01 is shown as ending 2027/03/31, one day short of a full year
    // later.
    EXPECT_TRUE(status.contains(QStringLiteral("年度：2026/04/01～2027/03/31"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("消費税：本則計算（税抜会計）"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("data/2026/"))) << status.toStdString();
}

TEST_F(MainWindowTest, ImpossiblePathGivesThePathMessage) {
    start();
    // A plain file named plainfile makes the registered path plainfile/x/ impossible to create as
    // a folder.
    QFile blocker(dir.file(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // ensureRows comes before save so that row 0 exists to be written.
    UnitRegistry(workspace.master).ensureRows();
    UnitRegistry(workspace.master).save({0, QStringLiteral("bad"), QStringLiteral("plainfile/x/")});
    window->refreshMenu();
    Dialogs::clearShown();
    clickUnit(0);
    // A failed selection leaves the index at -1, shows the path message alone, and empties
    // Label39.
    EXPECT_EQ(workspace.state.selectedUnitIndex, -1);
    EXPECT_EQ(Dialogs::shownTexts(),
              QStringList{QStringLiteral("パス名が不正です\n\n「会計の登録メニュー」に入ってパス名を確認ください。")});
    // Registry rows without name and folder are no units: not listed.
    EXPECT_EQ(window->unitList()->findChildren<QRadioButton*>().size(), 1);
    EXPECT_TRUE(window->label(QStringLiteral("Label39"))->text().isEmpty());  // nothing stale left
}

TEST_F(MainWindowTest, HiddenButtonsAppearOnDoubleClicks) {
    start();
    QPushButton* conversion = window->button(QStringLiteral("Button20"));
    // Button20 starts hidden and appears after a double-click on Label13.
    EXPECT_TRUE(conversion->isHidden());
    doubleClick(QStringLiteral("Label13"));
    EXPECT_FALSE(conversion->isHidden());
    QPushButton* link = window->button(QStringLiteral("Button11"));
    // The starting visibility of Button11 is only recorded, not asserted; a double-click on Label6
    // must flip it.
    bool hidden = link->isHidden();
    doubleClick(QStringLiteral("Label6"));
    EXPECT_NE(link->isHidden(), hidden);
}

TEST_F(MainWindowTest, UnusableUnitDatabaseGivesThePlainReason) {
    start();
    // A unit whose database another process holds under a write lock: busy, not damaged.
    Database locker;
    dir.makeUnit(QStringLiteral("busy"), locker);
    UnitRegistry(workspace.master).ensureRows();
    UnitRegistry(workspace.master).save({0, QStringLiteral("使用中の会計"), QStringLiteral("busy/")});
    // An exclusive transaction on a second connection keeps the unit database busy during the
    // click; ROLLBACK follows right after so the assertions and teardown run without the lock.
    locker.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    window->refreshMenu();
    Dialogs::clearShown();
    clickUnit(0);
    locker.exec(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(workspace.state.unitSelected());
    EXPECT_EQ(Dialogs::shownTexts(),
              QStringList{QStringLiteral("データベースの処理に失敗しました。\n"
                                         "他の処理がデータを使用中です。しばらくしてからもう一度実行してください。")});
    // After the failed selection, no radio button in the unit list stays checked.
    for (QRadioButton* item : window->unitList()->findChildren<QRadioButton*>()) EXPECT_FALSE(item->isChecked());
}
