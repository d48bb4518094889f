// The main window driven as a user would: the password once per run, the company name, the
// guard, registering a unit and selecting it with its initial settings.

#include "store/Password.h"
#include "store/ProgramSettings.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;

namespace {

// Answers every screen the main window opens; each test says what to do on each.
struct Script {
    QString password = QStringLiteral("8517");
    QString companyName = QStringLiteral("ミドリ商店");
    std::function<void(UnitRegistryDialog&)> registry = [](UnitRegistryDialog& screen) {
        screen.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    };
    std::function<void(UnitSettingsDialog&)> initialSettings = [](UnitSettingsDialog&) {};
    int passwordPrompts = 0;
    int initialSettingsShown = 0;

    void install() {
        Modal::setRunner([this](QDialog& dialog) {
            if (auto* prompt = qobject_cast<PasswordDialog*>(&dialog)) {
                ++passwordPrompts;
                prompt->edit()->setText(password);
                return int(QDialog::Accepted);
            }
            if (auto* registration = qobject_cast<CompanyNameDialog*>(&dialog)) {
                registration->nameEdit()->setText(QStringLiteral("   "));
                registration->Button1Click();  // blanks only: stays open
                EXPECT_TRUE(registration->isVisible());
                registration->nameEdit()->setText(companyName);
                registration->Button1Click();
                EXPECT_FALSE(registration->isVisible());
                return dialog.result();
            }
            if (auto* screen = qobject_cast<UnitRegistryDialog*>(&dialog)) {
                registry(*screen);
                return dialog.result();
            }
            if (auto* settings = qobject_cast<UnitSettingsDialog*>(&dialog)) {
                ++initialSettingsShown;
                initialSettings(*settings);
                return int(QDialog::Accepted);
            }
            if (auto* templateChoice = qobject_cast<ChartTemplateDialog*>(&dialog)) {
                // A new unit's empty chart: the first business type.
                templateChoice->choose(0);
                templateChoice->BitBtn1Click();
                return dialog.result();
            }
            ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        });
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::startScript();
        script.install();
    }
    void TearDown() override {
        Modal::setRunner({});
        Dialogs::stopScript();
    }
    void start() {
        window = std::make_unique<MainWindow>(workspace, settings);
        ASSERT_TRUE(window->FormShow());
        window->FormActivate();
    }

    test::TempProgramDir dir{false};  // HM.db with HeadM only, as installed
    Workspace workspace{dir.path()};
    ProgramSettings settings{dir.path()};
    Script script;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(MainWindowTest, PasswordOnceCompanyNameOnceAndTheGuard) {
    start();
    EXPECT_FALSE(window->ended());
    EXPECT_EQ(script.passwordPrompts, 1);
    EXPECT_EQ(window->label(QStringLiteral("L1"))->text(), QStringLiteral("ミドリ商店"));
    EXPECT_EQ(window->label(QStringLiteral("L3"))->text(), QStringLiteral("最新更新日2025年02月19日 "));
    EXPECT_TRUE(workspace.master.tableExists(QStringLiteral("BUMON")));  // master tables completed
    window->FormActivate();
    EXPECT_EQ(script.passwordPrompts, 1);

    // No unit: pages 0 and 2 are refused, the help page is not.
    for (int page : {0, 2}) {
        Dialogs::clearShown();
        window->pages()->setCurrentIndex(page);
        EXPECT_EQ(window->pages()->currentIndex(), 1);
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{MainWindow::guardMessage()});
    }
    Dialogs::clearShown();
    window->pages()->setCurrentIndex(3);
    EXPECT_EQ(window->pages()->currentIndex(), 3);
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
    EXPECT_FALSE(window->guard());
    window->Button13Click();
    EXPECT_EQ(script.initialSettingsShown, 0);
}

TEST_F(MainWindowTest, WrongPasswordEndsTheProgram) {
    script.password = QStringLiteral("1111");
    window = std::make_unique<MainWindow>(workspace, settings);
    ASSERT_TRUE(window->FormShow());
    window->FormActivate();
    EXPECT_TRUE(window->ended());
    EXPECT_FALSE(workspace.state.passwordChecked);
}

TEST_F(MainWindowTest, MissingMasterDatabaseEndsWithTheEnvironmentMessage) {
    QFile::remove(dir.file(QStringLiteral("HM.db")));
    window = std::make_unique<MainWindow>(workspace, settings);
    EXPECT_FALSE(window->FormShow());
    EXPECT_TRUE(window->ended());
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("実行できる環境ではありませんので、終了します。")});
}

TEST_F(MainWindowTest, RegisterAndSelectANewUnit) {
    start();
    script.registry = [](UnitRegistryDialog& screen) {
        DataGrid* grid = screen.grid();
        ASSERT_EQ(grid->rowCount(), 10);
        // Enter walks name → path → next row's name.
        grid->setCurrentCell(0, 1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        EXPECT_EQ(grid->currentColumn(), 2);
        QApplication::sendEvent(grid, &enter);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 1);
        grid->item(0, 1)->setText(QStringLiteral("令和8年度"));
        grid->item(0, 2)->setText(QStringLiteral("data/2026"));
        grid->setCurrentCell(9, 1);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(grid, &down);
        EXPECT_EQ(grid->rowCount(), 10);  // ten rows already
        screen.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    };
    window->Button18Click();
    EXPECT_EQ(UnitRegistry(workspace.master).list()[0].path, QStringLiteral("data/2026/"));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("data/2026"))).exists());
    QGroupBox* list = window->unitList();
    QList<QRadioButton*> items = list->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0]->text(), QStringLiteral("令和8年度"));

    script.initialSettings = [](UnitSettingsDialog& screen) {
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
    window->RadioGroup1Click(0);
    EXPECT_EQ(script.initialSettingsShown, 1);
    EXPECT_EQ(workspace.state.selectedUnitIndex, 0);
    EXPECT_EQ(window->label(QStringLiteral("Label39"))->text(), QStringLiteral("データパス名【data/2026/】"));
    EXPECT_EQ(window->label(QStringLiteral("Label9"))->text(), QStringLiteral("消費税本則計算"));
    EXPECT_EQ(window->label(QStringLiteral("Label10"))->text(), QStringLiteral("税抜会計"));
    HeadSettings head = readHead(workspace.unit);
    EXPECT_EQ(head.fiscalStart, QDate(2026, 4, 1));
    EXPECT_EQ(head.taxMode, 0);
    EXPECT_EQ(head.taxBasis, 1);
    EXPECT_EQ(head.calendarMode, 1);
    EXPECT_EQ(head.seals[0], QStringLiteral("社長"));
    EXPECT_EQ(workspace.state.calendarMode, 1);
    EXPECT_TRUE(checkUserPassword(workspace.master, settings, QStringLiteral("1234")));

    // Switching pages rewords the label; the unit stays selected after a dialog.
    window->pages()->setCurrentIndex(0);
    EXPECT_EQ(window->pages()->currentIndex(), 0);
    EXPECT_EQ(window->label(QStringLiteral("Label9"))->text(), QStringLiteral("本則計算（税抜会計)"));
    script.initialSettings = [](UnitSettingsDialog& screen) {
        // Opened from the menu on a set-up unit: what is stored, untouched.
        EXPECT_EQ(screen.radio(4), 0);
        EXPECT_EQ(screen.radio(2), 1);
        EXPECT_EQ(screen.fiscalStartEdit()->text(), QStringLiteral("2026/04/01"));
    };
    window->Button13Click();
    EXPECT_EQ(script.initialSettingsShown, 2);
    EXPECT_EQ(readHead(workspace.unit).taxBasis, 1);
    EXPECT_EQ(window->pages()->currentIndex(), 1);
    EXPECT_TRUE(workspace.state.unitSelected());
    for (QRadioButton* item : window->unitList()->findChildren<QRadioButton*>()) EXPECT_FALSE(item->isChecked());
}

TEST_F(MainWindowTest, ImpossiblePathGivesThePathMessage) {
    start();
    QFile blocker(dir.file(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UnitRegistry(workspace.master).ensureRows();
    UnitRegistry(workspace.master).save({0, QStringLiteral("bad"), QStringLiteral("plainfile/x/")});
    window->FormActivate();
    Dialogs::clearShown();
    window->RadioGroup1Click(0);
    EXPECT_EQ(workspace.state.selectedUnitIndex, -1);
    EXPECT_EQ(Dialogs::shownTexts(),
              QStringList{QStringLiteral("パス名が不正です\n\n「会計の登録メニュー」に入ってパス名を確認ください。")});
    // An item without a path: nothing selected, nothing shown.
    Dialogs::clearShown();
    window->RadioGroup1Click(1);
    EXPECT_EQ(workspace.state.selectedUnitIndex, -1);
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
}

TEST_F(MainWindowTest, HiddenButtonsAppearOnDoubleClicks) {
    start();
    QPushButton* conversion = window->button(QStringLiteral("Button20"));
    EXPECT_TRUE(conversion->isHidden());
    window->Label13DblClick();
    EXPECT_FALSE(conversion->isHidden());
    QPushButton* link = window->button(QStringLiteral("Button11"));
    bool hidden = link->isHidden();
    window->Label6DblClick();
    EXPECT_NE(link->isHidden(), hidden);
}
