#pragma once
// The main menu as a test drives it: a program folder, the window started with the password
// answered, and the screens that selecting a unit brings up answered in the usual way. A test
// answers the other screens in onScreen.

#include "store/ProgramSettings.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/ChartTemplateDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PasswordDialog.h"
#include "ui/main/UnitSettingsDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace mdr::test {

class MainMenuFixture : public ::testing::Test {
protected:
    // completeMaster false: HM.db as installed, HeadM only.
    explicit MainMenuFixture(bool completeMaster = true) : dir(completeMaster) {}

    void SetUp() override {
        ui::Dialogs::startScript();
        ui::Modal::setRunner([this](QDialog& dialog) { return answer(dialog); });
    }

    // The company name and one registered unit, as after a first run.
    void registerUnit(const QString& name, const QString& path) {
        Database master;
        dir.openMaster(master);
        registerCompanyName(master, QStringLiteral("ミドリ商店"), workspace.state);
        UnitRegistry(master).ensureRows();
        UnitRegistry(master).save({0, name, path});
    }

    void startWindow() {
        window = std::make_unique<ui::MainWindow>(workspace, settings);
        ASSERT_TRUE(window->startUp());
        window->refreshMenu();
    }

    // A click on item `index` of the unit list.
    void clickUnit(int index) { click(*window->unitList(), QStringLiteral("RadioItem%1").arg(index)); }
    void clickMenu(const char* objectName) { click(*window, QString::fromLatin1(objectName)); }

    QString password = QStringLiteral("8517");
    int passwordPrompts = 0;
    int unitSettingsShown = 0;
    std::function<void(ui::UnitSettingsDialog&)> onUnitSettings = [](ui::UnitSettingsDialog&) {};
    // An empty chart: the first business type.
    std::function<void(ui::ChartTemplateDialog&)> onTemplateChoice = [](ui::ChartTemplateDialog& choice) {
        choice.choose(0);
        click(choice, QStringLiteral("BitBtn1"));
    };
    // Every other screen; its result is what the modal run returns.
    std::function<int(QDialog&)> onScreen;

    TempProgramDir dir;
    Workspace workspace{dir.path()};
    ProgramSettings settings{dir.path()};
    std::unique_ptr<ui::MainWindow> window;

private:
    int answer(QDialog& dialog) {
        if (auto* prompt = qobject_cast<ui::PasswordDialog*>(&dialog)) {
            ++passwordPrompts;
            prompt->edit()->setText(password);
            return int(QDialog::Accepted);
        }
        if (auto* unitSettings = qobject_cast<ui::UnitSettingsDialog*>(&dialog)) {
            ++unitSettingsShown;
            onUnitSettings(*unitSettings);
            return int(QDialog::Accepted);
        }
        if (auto* choice = qobject_cast<ui::ChartTemplateDialog*>(&dialog)) {
            onTemplateChoice(*choice);
            return dialog.result();
        }
        if (onScreen) return onScreen(dialog);
        ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    }
};

}  // namespace mdr::test
