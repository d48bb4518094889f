// "月別集計" driven as a user would: the tabs with the month captions and colours, the two views,
// "0円印刷", the export, the print dialog with its stored choices, and the chart tab with its
// print and its PNG file; and the main menu's way to it through the period dialog.

#include "accounts/ChartTemplates.h"
#include "print/reports/MonthlyTotalsReport.h"
#include "reports/MonthlyTotalsPrintChoices.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/MainMenuFixture.h"
#include "support/TempProgramDir.h"
#include "ui/reports/MonthlyChartView.h"
#include "ui/reports/MonthlyTotalsPrintDialog.h"
#include "ui/reports/MonthlyTotalsScreen.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;
using mdr::test::click;

namespace {

class MonthlyTotalsScreenTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    MonthlyTotals totals{workspace};
    MonthlyPrintSettings printSettings{workspace};
    print::MonthlyTotalsPrinter printer{workspace};
    std::unique_ptr<MonthlyTotalsScreen> screen;
    std::function<int(QDialog&)> onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QStringList opened;

    void SetUp() override {
        workspace.openMaster();
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.openUnit();
        ensureHeadRow(workspace.unit);
        workspace.unit.exec("UPDATE Head SET \"会計期首\" = '2024-04-01'");
        workspace.state.fiscalStart = QDate(2024, 4, 1);
        loadChartTemplate(workspace.unit, dir.path(), 0);
        workspace.unit.exec("UPDATE kamoku SET \"期首繰越\" = 30000 WHERE code = '1110'");
        post(1, "2024-04-10", "1110", "4010", 100000);
        post(2, "2024-05-20", "6040", "1110", 12000);
        post(3, "2025-03-31", "6100", "1110", 3000);

        Dialogs::startScript();
        Modal::setRunner([this](QDialog& dialog) {
            opened << QString::fromLatin1(dialog.metaObject()->className());
            return onDialog(dialog);
        });
        screen = std::make_unique<MonthlyTotalsScreen>(totals, printSettings, printer);
        screen->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        screen.reset();
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    void post(int sno, const char* date, const char* lcode, const char* rcode, int amount) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku) "
            "VALUES (:s, 1, :d, :l, :r, :a, :a)");
        insert.bind(":s", sno).bind(":d", date).bind(":l", lcode).bind(":r", rcode).bind(":a", amount).run();
    }

    // The grid texts of an account on a tab, "|"-joined; empty when it is not shown.
    QString rowText(int tab, const QString& code) const {
        ReportGrid* grid = screen->grid(tab);
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == code) return grid->rowTexts(row).join(QLatin1Char('|'));
        return {};
    }
};

TEST_F(MonthlyTotalsScreenTest, TabsViewsAndZeroRows) {
    EXPECT_EQ(screen->windowTitle(), "tukibetu");
    QStringList tabs;
    for (int i = 0; i < screen->tabs()->count(); ++i) tabs << screen->tabs()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"貸借対照表", "損益計算書", "製造原価計算書", "グラフ"}));
    ReportGrid* grid = screen->grid(0);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), " 24年04月");
    EXPECT_EQ(grid->horizontalHeaderItem(13)->text(), " 25年03月");
    EXPECT_EQ(grid->horizontalHeaderItem(14)->text(), "合　　計");

    EXPECT_EQ(rowText(0, "1110"), "1110|　　　現　　金|100,000|-12,000||||||||||-3,000|85,000");
    EXPECT_EQ(rowText(1, "6810"), "6810|　　青申控除前所得|100,000|-12,000||||||||||-3,000|85,000");
    // Headings and totals on the light background, accounts plain.
    for (int row = 0; row < grid->rowCount(); ++row) {
        const bool heading = !screen->rows(0)[row].isPostingAccount();
        EXPECT_EQ(grid->item(row, 1)->background().color() == windowsColor(15597010), heading)
            << grid->item(row, 0)->text().toStdString();
    }

    screen->viewChoice()->button(1)->click();  // 累計額
    EXPECT_EQ(screen->view(), MonthlyView::Cumulative);
    EXPECT_EQ(rowText(0, "1110"),
              "1110|　　　現　　金|130,000|118,000|118,000|118,000|118,000|118,000|118,000|118,000|118,000|118,000|"
              "118,000|115,000|");

    const int all = screen->grid(1)->rowCount();
    screen->zeroChoice()->button(1)->click();  // しない
    EXPECT_LT(screen->grid(1)->rowCount(), all);
    EXPECT_EQ(rowText(1, "6030"), "") << "an expense without movement";
    EXPECT_EQ(rowText(1, "4000").isEmpty(), false) << "a heading with figures";
    screen->zeroChoice()->button(0)->click();
    EXPECT_EQ(screen->grid(1)->rowCount(), all);
}

TEST_F(MonthlyTotalsScreenTest, ExportOnlyFromTheFirstTwoTabs) {
    QStringList files;
    const SpreadsheetOpener previous = setSpreadsheetOpener([&files](const QString& file) {
        files << QFileInfo(file).fileName();
        return true;
    });
    for (int tab : {2, 3, 1}) {
        screen->tabs()->setCurrentIndex(tab);
        Dialogs::queueChoice(0);  // open the saved file
        click(*screen, "exportButton");
    }
    setSpreadsheetOpener(previous);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("月別集計_"));
}

TEST_F(MonthlyTotalsScreenTest, PrintDialogPreviewsAndKeepsItsChoices) {
    screen->tabs()->setCurrentIndex(1);
    bool previewed = false;
    onDialog = [&](QDialog& dialog) {
        if (auto* print = qobject_cast<MonthlyTotalsPrintDialog*>(&dialog)) {
            EXPECT_EQ(print->statement(), MonthlyStatement::IncomeStatement);
            EXPECT_EQ(print->rowSpacing()->value(), 5);
            EXPECT_EQ(print->fontSize()->value(), 9);
            EXPECT_FALSE(print->zeroHeadingBox()->isHidden()) << "shown while zero accounts are not printed";
            print->zeroChoice()->button(0)->click();  // 印刷する
            EXPECT_TRUE(print->zeroHeadingBox()->isHidden());
            print->rangeChoice()->button(kRangeAll)->click();
            print->fontSize()->setValue(10);
            click(*print, "printButton");
            print->reject();
            return int(QDialog::Rejected);
        }
        if (qobject_cast<QPrintPreviewDialog*>(&dialog)) previewed = true;
        return int(QDialog::Rejected);
    };
    click(*screen, "printButton");
    EXPECT_TRUE(previewed);
    const MonthlyPrintChoices stored = readMonthlyPrintChoices(workspace.master);
    EXPECT_TRUE(stored.printZeroAccounts);
    EXPECT_EQ(stored.range, kRangeAll);
    EXPECT_EQ(stored.fontSize, 10);

    // The print itself: the income statement with every row, the title with the view.
    const print::PrintResult result = printer.print({MonthlyStatement::IncomeStatement, MonthlyView::Movement, stored});
    ASSERT_EQ(result.outcome.kind, Outcome::Kind::Done);
    EXPECT_EQ(result.doc.name, "月 別 集 計(損益計算書)増減額 増減額");
}

TEST_F(MonthlyTotalsScreenTest, ChartTabPrintsAndSavesThePicture) {
    const MonthlyChartData& data = screen->chart()->data();
    EXPECT_EQ(data.months.first(), "24年04月");
    EXPECT_EQ(data.sales[0], Money::fromYen(100000));
    EXPECT_EQ(data.expenses[1], Money::fromYen(12000));
    EXPECT_EQ(data.cumulativeProfit[11], Money::fromYen(85000));

    screen->tabs()->setCurrentIndex(MonthlyTotalsScreen::kChartTab);
    click(*screen, "printButton");
    EXPECT_EQ(opened, QStringList({"QPrintPreviewDialog"}));

    const QString file = dir.file(QStringLiteral("chart.png"));
    onDialog = [&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files) return int(QDialog::Rejected);
        files->selectFile(file);
        return int(QDialog::Accepted);
    };
    click(*screen, "saveChartButton");
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 600);
}

using MainMenuMonthly = test::MainMenuFixture;

TEST_F(MainMenuMonthly, Button1OpensThePeriodDialogThenTheMonthlyTotals) {
    registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
    int periodDialogs = 0, screens = 0;
    onScreen = [&](QDialog& dialog) {
        if (auto* period = qobject_cast<PeriodDialog*>(&dialog)) {
            ++periodDialogs;
            EXPECT_FALSE(period->adjustmentBox()->isHidden());
            if (periodDialogs == 1) return int(QDialog::Rejected);
            period->show();
            test::click(*period, QStringLiteral("BitBtn1"));
            return period->result();
        }
        if (auto* monthly = qobject_cast<MonthlyTotalsScreen*>(&dialog)) {
            ++screens;
            monthly->show();
            EXPECT_GT(monthly->grid(0)->rowCount(), 0);
            return int(QDialog::Rejected);
        }
        ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    };
    startWindow();
    QPushButton* button = window->button(QStringLiteral("Button1"));
    ASSERT_TRUE(button->isEnabled());
    clickUnit(0);
    button->click();  // cancelled
    EXPECT_EQ(screens, 0);
    button->click();
    EXPECT_EQ(periodDialogs, 2);
    EXPECT_EQ(screens, 1);
}

}  // namespace
