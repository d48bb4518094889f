// The template choice as a new unit is selected in the main window, and the template viewer
// behind the hidden click area of the initial-settings page.

#include "accounts/AccountEditor.h"
#include "accounts/ChartTemplates.h"
#include "common/Cp932.h"
#include "store/ProgramSettings.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/ChartTemplateDialog.h"
#include "ui/accounts/ChartTemplateViewer.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PasswordDialog.h"
#include "ui/main/UnitSettingsDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;

namespace {

// Exercises the chart-template choice that selecting a unit triggers in the main window, and the
// template viewer opened from a label on the first page. SetUp registers a company and one unit in
// the master database. It then installs a modal runner before the window starts, so the password
// prompt, the unit settings, the template choice and the viewer all come back through it. Each
// test sets onChoice or onViewer to script the last two. The loaded chart is read back with
// loadAccounts to tell which template, if any, was applied.
class TemplateChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::startScript();
        Database master;
        dir.openMaster(master);
        ASSERT_TRUE(registerCompanyName(master, QStringLiteral("ミドリ商店"), workspace.state));
        UnitRegistry registry(master);
        registry.ensureRows();
        // Slot 0 gets a name and a relative data path, which the choice dialog shows later.
        registry.save({0, QStringLiteral("令和8年度"), QStringLiteral("data/2026/")});
        Modal::setRunner([this](QDialog& dialog) {
            if (auto* prompt = qobject_cast<PasswordDialog*>(&dialog)) {
                // The prompt is filled in and accepted.
                prompt->edit()->setText(QStringLiteral("8517"));
                return int(QDialog::Accepted);
            }
            if (qobject_cast<UnitSettingsDialog*>(&dialog)) return int(QDialog::Accepted);
            if (auto* choice = qobject_cast<ChartTemplateDialog*>(&dialog)) {
                // Counted before the action runs, so a second selection of the unit can show that
                // no dialog opened.
                ++choicesShown;
                onChoice(*choice);
                // The dialog's own result is returned, so only an accept that the action brought
                // about counts as a choice.
                return dialog.result();
            }
            if (auto* viewer = qobject_cast<ChartTemplateViewer*>(&dialog)) {
                onViewer(*viewer);
                return int(QDialog::Accepted);
            }
            ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        });
        // Built after the runner is installed, so any dialog startUp opens goes through it.
        window = std::make_unique<MainWindow>(workspace, settings);
        ASSERT_TRUE(window->startUp());
        window->refreshMenu();
    }

    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    ProgramSettings settings{dir.path()};
    std::unique_ptr<MainWindow> window;
    int choicesShown = 0;
    // Default actions do nothing; a test replaces them before clicking.
    std::function<void(ChartTemplateDialog&)> onChoice = [](ChartTemplateDialog&) {};
    std::function<void(ChartTemplateViewer&)> onViewer = [](ChartTemplateViewer&) {};
};

TEST_F(TemplateChoiceTest, SelectingAUnitWithoutAChartLoadsTheChosenTemplateOnce) {
    onChoice = [](ChartTemplateDialog& choice) {
        EXPECT_EQ(choice.windowTitle(), QStringLiteral("勘定課目の選択"));
        EXPECT_FALSE(choice.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(choice.unitNameLabel()->text(), QStringLiteral("令和8年度"));
        EXPECT_EQ(choice.unitPathLabel()->text(), QStringLiteral("data/2026/"));
        QStringList types;
        for (QAbstractButton* item : choice.businessTypes()->buttons()) types << item->text();
        EXPECT_EQ(types,
                  (QStringList{"個人事業", "個人事業製造業", "法人会社", "法人会社製造業", "農業所得", "不動産所得"}));
        EXPECT_FALSE(choice.executeButton()->isEnabled());
        choice.reject();  // Esc: no way out without a choice
        // reject does not close the dialog; only choosing a type and executing does.
        EXPECT_TRUE(choice.isVisible());
        // Index 2 is the third business type listed above; choosing it enables the execute button.
        choice.choose(2);
        ASSERT_TRUE(choice.executeButton()->isEnabled());
        choice.executeButton()->click();
        EXPECT_FALSE(choice.isVisible());
    };
    // Selecting the unit finds its chart empty, opens the choice once and loads the chosen
    // template.
    test::click(*window->unitList(), QStringLiteral("RadioItem0"));
    EXPECT_EQ(choicesShown, 1);
    ASSERT_TRUE(workspace.state.unitSelected());
    const QList<AccountRow> chart = loadAccounts(workspace.unit);
    EXPECT_EQ(chart.size(), 138);  // the corporate template
    EXPECT_EQ(chart.first().code, QStringLiteral("1000"));
    EXPECT_EQ(window->label(QStringLiteral("Label9"))->text(),
              QStringLiteral("消費税計算しない"));  // shown after the choice
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty());

    // The chart has rows now: selecting the unit again goes straight through.
    window->refreshMenu();
    test::click(*window->unitList(), QStringLiteral("RadioItem0"));
    EXPECT_EQ(choicesShown, 1);
    EXPECT_EQ(loadAccounts(workspace.unit).size(), 138);
}

TEST_F(TemplateChoiceTest, TemplateFileOfTheTemplateFolderIsPreferred) {
    QDir().mkpath(templateFolder(dir.path()));
    // mdrM1.CSV is written in CP932 before the unit is selected; choice 0 then loads this one-row
    // file instead of the larger built-in chart.
    QFile file(templateFolder(dir.path()) + QStringLiteral("mdrM1.CSV"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp932::encode(
        QStringLiteral("\"科目コード\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"小科目\",\"補助科目\",\"消費税\"\r\n"
                       "\"1110\",\"現金\",0,1,0,1,,\r\n")));
    file.close();
    onChoice = [](ChartTemplateDialog& choice) {
        choice.choose(0);
        test::click(choice, QStringLiteral("BitBtn1"));
    };
    test::click(*window->unitList(), QStringLiteral("RadioItem0"));
    const QList<AccountRow> chart = loadAccounts(workspace.unit);
    ASSERT_EQ(chart.size(), 1);
    EXPECT_EQ(chart.first().name, QStringLiteral("現金"));
    EXPECT_EQ(chart.first().flgE, 1);
}

TEST_F(TemplateChoiceTest, ViewerShowsTheBuiltInTextsAndReadsTemplateFilesForViewingOnly) {
    onChoice = [](ChartTemplateDialog& choice) {
        choice.choose(0);
        test::click(choice, QStringLiteral("BitBtn1"));
    };
    test::click(*window->unitList(), QStringLiteral("RadioItem0"));
    // The first page holds the label whose release opens the viewer.
    window->pages()->setCurrentIndex(0);
    QDir().mkpath(templateFolder(dir.path()));
    QFile file(templateFolder(dir.path()) + QStringLiteral("mdrM2.CSV"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only mdrM2.CSV exists in the folder, so only tab 2 may change when the viewer reads files.
    file.write(cp932::encode(QStringLiteral("\"科目コード\",\"科目名\"\r\n\"1110\",\"現金\"\r\n")));
    file.close();

    bool shown = false;
    onViewer = [&](ChartTemplateViewer& viewer) {
        shown = true;
        ASSERT_EQ(viewer.tabs()->count(), 7);
        // Seven tabs named mdrM0 to mdrM6; tabs 1 to 6 start with built-in texts 0 to 5, one index
        // apart.
        for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(viewer.tabs()->tabText(tab), QStringLiteral("mdrM%1").arg(tab));
        for (int tab = 1; tab < 7; ++tab) EXPECT_EQ(viewer.tabText(tab), builtInTemplateText(tab - 1));
        // Button1 reads the template files; the file's CRLF line ends come back as LF in the tab.
        test::click(viewer, QStringLiteral("Button1"));
        EXPECT_EQ(viewer.tabText(2), QStringLiteral("\"科目コード\",\"科目名\"\n\"1110\",\"現金\"\n"));
        EXPECT_EQ(viewer.tabText(1), builtInTemplateText(0));  // no mdrM1.CSV: unchanged
        EXPECT_EQ(viewer.tabText(5), builtInTemplateText(4));  // beyond the four file tabs
    };
    const qsizetype rowsBefore = loadAccounts(workspace.unit).size();
    QLabel* area = window->label(QStringLiteral("Label5"));
    // Only a release is sent, at a point inside the label, and that alone opens the viewer.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(area, &release);
    EXPECT_TRUE(shown);
    // Viewing loads nothing: the chart keeps the row count it had before.
    EXPECT_EQ(loadAccounts(workspace.unit).size(), rowsBefore);
}

}  // namespace
