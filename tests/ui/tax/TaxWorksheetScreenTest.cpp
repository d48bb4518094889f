// The two consumption-tax worksheet screens driven as a user would: the range from the unit's
// period, "実　行" filling both tabs with their footers, an impossible date refused, the export
// of the visible tab, the print preview and the printed pages; and the main menu's
// "消費税計算資料" opening the screen of the unit's tax method for a new user.

#include "accounts/ChartTemplates.h"
#include "print/reports/TaxWorksheetReport.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/MainMenuFixture.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"
#include "ui/reports/ReportGrid.h"
#include "ui/tax/GeneralTaxWorksheetScreen.h"
#include "ui/tax/SimplifiedTaxWorksheetScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PeriodFields.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;
using mdr::test::click;

namespace {

// Each test gets a unit whose Head row holds a 2025 period, with the chart template loaded;
// service and screen stay empty until open() builds them for one tax method. Every modal dialog is
// recorded by class name in opened and rejected, so print previews neither block nor need a user.
class TaxWorksheetScreenTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    // Built once from the workspace; tests call print on it directly to inspect the laid-out pages
    // the preview would show.
    print::TaxWorksheetPrinter printer{workspace};
    std::unique_ptr<TaxWorksheetService> service;
    std::unique_ptr<TaxWorksheetScreen> screen;
    QStringList opened;

    void SetUp() override {
        workspace.openMaster();
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.openUnit();
        ensureHeadRow(workspace.unit);
        // 自期日 and 至期日 are what the screen offers as its starting range, and a run writes the
        // chosen range back into them.
        workspace.unit.exec(
            "UPDATE Head SET \"会計期首\" = '2025-01-01', \"自期日\" = '2025-01-01', "
            "\"至期日\" = '2025-12-31', PM4 = 1");
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        loadChartTemplate(workspace.unit, dir.path(), 0);
        Dialogs::startScript();
        Modal::setRunner([this](QDialog& dialog) {
            opened << QString::fromLatin1(dialog.metaObject()->className());
            return int(QDialog::Rejected);
        });
    }
    // The screen goes first, then the runner and script mode are undone so the next test starts
    // with Modal and Dialogs in their default state.
    void TearDown() override {
        screen.reset();
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    // service is built before the screen, which takes it by reference, and lives in the fixture;
    // being declared before screen, it is also destroyed after it.
    void open(TaxWorksheetMethod method) {
        service = std::make_unique<TaxWorksheetService>(workspace, method);
        if (method == TaxWorksheetMethod::General)
            screen = std::make_unique<GeneralTaxWorksheetScreen>(*service, printer);
        else
            screen = std::make_unique<SimplifiedTaxWorksheetScreen>(*service, printer);
        screen->show();
        QApplication::processEvents();
    }

    // The tax categories are QVariants so a null leaves that side without one; descriptions are
    // empty and FlgX is 0 on every entry.
    void post(int sno, const char* date, const char* lcode, const char* rcode, int amount, const QVariant& lflg,
              const QVariant& rflg) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, LflgS, RflgS, "
            "tekiyou1, tekiyou2, FlgX) VALUES (:s, 1, :d, :l, :r, :a, :a, :lf, :rf, '', '', 0)");
        insert.bind(":s", sno).bind(":d", date).bind(":l", lcode).bind(":r", rcode).bind(":a", amount);
        insert.bind(":lf", lflg).bind(":rf", rflg).run();
    }

    // Spin boxes 0 to 5 are from-year, from-month, from-day, to-year, to-month and to-day, set in
    // that order.
    void setRange(QDate from, QDate to) {
        const int values[] = {from.year(), from.month(), from.day(), to.year(), to.month(), to.day()};
        for (int i = 0; i < 6; ++i) screen->range()->spin(i)->setValue(values[i]);
    }

    // Rows, footers and captions are joined with '|' so one comparison covers the whole row and a
    // blank cell shows as two adjacent bars.
    QString rowText(int tab, int row) const { return screen->grid(tab)->rowTexts(row).join(QLatin1Char('|')); }
    QString footerText(int tab) const { return screen->footer(tab)->texts().join(QLatin1Char('|')); }
    QString headers(int tab) const {
        QStringList captions;
        ReportGrid* grid = screen->grid(tab);
        for (int column = 0; column < grid->columnCount(); ++column)
            captions << grid->horizontalHeaderItem(column)->text();
        return captions.join(QLatin1Char('|'));
    }
};

TEST_F(TaxWorksheetScreenTest, GeneralRunsOverTheRangeAndShowsBothTabs) {
    workspace.unit.exec("UPDATE kamoku SET FlgF = 1 WHERE code IN ('4010', '5020')");
    // Entry 1 falls on 31 March, outside the April run, so only entries 2 to 4 appear: three lines
    // in the list tab, two accounts in the summary.
    post(1, "2025-03-31", "5020", "1110", 55000, 3, QVariant());
    post(2, "2025-04-01", "5020", "1110", 11000, 3, QVariant());
    post(3, "2025-04-15", "1110", "4010", 1080, QVariant(), 2);
    post(4, "2025-04-30", "4010", "1110", 1080, 6, QVariant());
    open(TaxWorksheetMethod::General);

    EXPECT_EQ(screen->objectName(), "syohizei");
    EXPECT_EQ(screen->tabs()->tabText(0), "消費税計算");
    EXPECT_EQ(screen->tabs()->tabText(1), "消費税仕訳一覧表");
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
    EXPECT_EQ(screen->findChild<QLabel*>("categoryLine")->text(), generalWorksheetCategoryLine());
    EXPECT_EQ(screen->range()->from(), QDate(2025, 1, 1));  // the unit's period
    EXPECT_EQ(screen->range()->to(), QDate(2025, 12, 31));
    EXPECT_EQ(screen->grid(0)->rowCount(), 0);  // nothing until a run

    setRange(QDate(2025, 4, 1), QDate(2025, 4, 30));
    click(*screen, "runButton");
    EXPECT_EQ(headers(0).section(QLatin1Char('|'), 0, 8),
              "code|科目名|非課税金額|課税対象額|支払8%|受取8%|課税対象額|支払10%|受取10%");
    ASSERT_EQ(screen->grid(0)->rowCount(), 2);
    // 5020: entry 2's 11,000 in category 3 splits into 10,000 and 1,000. 4010: entry 3's 1,080 in
    // category 2 splits into 1,000 and 80, while entry 4's 1,080 in category 6 shows as -1,016 and
    // -64, which add to -1,080.
    EXPECT_EQ(rowText(0, 0),
              "5020|仕入|||||10,000|1,000|||||||||||||"
              "||||||||||||");
    EXPECT_EQ(rowText(0, 1),
              "4010|売上||1,000||80||||-1,016||-64|||||||||"
              "||||||||||||");
    EXPECT_EQ(footerText(0),
              "2||0|1,000|0|80|10,000|1,000|0|-1,016|0|-64|0|0|0|0|0|0|0|0|0"
              "|0|0|0|0|0|0|0|0|0|0|0|0");

    EXPECT_EQ(headers(1),
              "伝票NO|枝番|日付け|科目コード|科目名|摘要名|税区分|支払消費税|税区分|受取消費税|code|記載事項");
    ASSERT_EQ(screen->grid(1)->rowCount(), 3);
    EXPECT_EQ(rowText(1, 0), "2|1|2025/04/01|5020|仕入||3|1,000|||0|");
    EXPECT_EQ(rowText(1, 2), "4|1|2025/04/30|4010|売上||6|||-64|0|");
    // Paid tax 1,000 from 5020; received 80 − 64 = 16 from the two 4010 lines.
    EXPECT_EQ(footerText(1), "3|||||||1,000||16||");

    // The range became the unit's period.
    Statement head = workspace.unit.prepare("SELECT \"自期日\", \"至期日\" FROM Head");
    ASSERT_TRUE(head.step());
    EXPECT_EQ(head.date(0), QDate(2025, 4, 1));
    EXPECT_EQ(head.date(1), QDate(2025, 4, 30));

    // A day the month does not have: refused, the grids keep what they show.
    screen->range()->spin(5)->setValue(31);
    screen->range()->spin(4)->setValue(2);
    click(*screen, "runButton");
    EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kPeriodDateWrong));
    EXPECT_EQ(screen->grid(1)->rowCount(), 3);
}

TEST_F(TaxWorksheetScreenTest, ExportsTheVisibleTabAndPreviewsThePrint) {
    workspace.unit.exec("UPDATE kamoku SET FlgF = 1 WHERE code = '5020'");
    post(1, "2025-05-01", "5020", "1110", 2200, 3, QVariant());
    open(TaxWorksheetMethod::General);
    // Run once over the unit's 2025 period, so the list tab has entry 1's line to export and
    // print.
    click(*screen, "runButton");

    QStringList files;
    const SpreadsheetOpener previous = setSpreadsheetOpener([&files](const QString& file) {
        files << QFileInfo(file).fileName();
        return true;
    });
    Dialogs::queueAnswer(true);
    Dialogs::queueChoice(0);  // "開く" once saved
    screen->tabs()->setCurrentIndex(1);
    // Tab 1 is visible, yet the file is named after the worksheet title; exactly one file goes to
    // the opener.
    click(*screen, "exportButton");
    setSpreadsheetOpener(previous);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("消費税計算資料（本則課税）") && files[0].endsWith(".xlsx"))
        << files[0].toStdString();

    click(*screen, "printButton");
    // Export sent no dialog through Modal; print sends exactly one, the preview.
    EXPECT_EQ(opened, QStringList({"QPrintPreviewDialog"}));
    const print::PrintResult result = printer.print(TaxWorksheetMethod::General, screen->shown(0), screen->shown(1),
                                                    {QDate(2025, 1, 1), QDate(2025, 12, 31)});
    ASSERT_EQ(result.outcome.kind, Outcome::Kind::Done);
    ASSERT_EQ(result.doc.pageCount(), 4);  // the summary in three blocks of columns, then the list
    for (const print::LaidOutPage& page : result.doc.pages) {
        EXPECT_TRUE(page.containsText("消費税計算資料（本則課税）"));
        EXPECT_TRUE(page.containsText("2025/01/01 ～ 2025/12/31"));
    }
    EXPECT_TRUE(result.doc.pages[0].containsText("支払10%"));
    EXPECT_TRUE(result.doc.pages[1].containsText("仕入")) << "the name columns repeat on each block";
    // Narrow captions wrap into more than one text.
    EXPECT_TRUE(result.doc.pages[1].textList().join(QString()).contains("受取10%（経過50%）"));
    EXPECT_TRUE(result.doc.pages[2].textList().join(QString()).contains("受取10%（経過30%）"));
    EXPECT_TRUE(result.doc.pages[3].containsText("消費税仕訳一覧表"));
    // 200 is the paid tax on entry 1's 2,200 in category 3, split the same way as 11,000 into
    // 10,000 and 1,000 above.
    EXPECT_TRUE(result.doc.pages[3].containsText("200"));
    EXPECT_TRUE(result.doc.pages[3].containsText("4 / 4"));
}

TEST_F(TaxWorksheetScreenTest, GeneralComparesTheTaxPayableAndPrintsTheComparison) {
    workspace.unit.exec("UPDATE kamoku SET FlgF = 1 WHERE code IN ('4010', '5020')");
    // Sales of 1,100,000 carry 100,000 of tax, which the simplified and 30% rows below start from.
    post(1, "2027-03-01", "1110", "4010", 1100000, QVariant(), 3);
    post(2, "2027-04-01", "5020", "1110", 330000, 3, QVariant());
    post(3, "2027-05-01", "5020", "1110", 110000, 14, QVariant());
    open(TaxWorksheetMethod::General);
    auto* businessClass = screen->findChild<QSpinBox*>("businessClass");
    ASSERT_NE(businessClass, nullptr);
    EXPECT_EQ(businessClass->value(), 5);
    EXPECT_TRUE(screen->findChild<QLabel*>("comparison")->text().isEmpty());

    setRange(QDate(2027, 1, 1), QDate(2027, 12, 31));
    click(*screen, "runButton");
    // Simplified, class 5 at 50%: 100,000 × 50% = 50,000; the 30% rule: 100,000 × 30% = 30,000;
    // the lowest of the three, 30,000, carries ◎.
    EXPECT_EQ(screen->findChild<QLabel*>("comparison")->text(),
              "納付税額の比較\n"
              "　本則課税　63,000\n"
              "　簡易課税（第5種事業 みなし仕入率50%）　50,000\n"
              "◎3割特例　30,000\n"
              "基準期間の課税売上高や届出の有無など、各方法の適用要件はご自身でご確認ください。");

    // Class 1 at 90% gives 100,000 × 10% = 10,000, now the lowest, so ◎ moves to it; a fresh
    // service reading 1 shows the value was stored for the unit, not only in the spin box.
    businessClass->setValue(1);  // stored for the unit and compared again
    EXPECT_EQ(TaxWorksheetService(workspace, TaxWorksheetMethod::General).mainBusinessClass(), 1);
    EXPECT_TRUE(
        screen->findChild<QLabel*>("comparison")->text().contains("◎簡易課税（第1種事業 みなし仕入率90%）　10,000"));

    ASSERT_TRUE(screen->shownComparison().has_value());
    // Passing the shown comparison by pointer adds one page, five instead of the four printed
    // without it.
    const print::PrintResult result =
        printer.print(TaxWorksheetMethod::General, screen->shown(0), screen->shown(1),
                      {QDate(2027, 1, 1), QDate(2027, 12, 31)}, &*screen->shownComparison());
    ASSERT_EQ(result.doc.pageCount(), 5);  // the comparison after the grids
    const print::LaidOutPage& last = result.doc.pages.back();
    EXPECT_TRUE(last.containsText("納付税額の比較"));
    EXPECT_TRUE(last.containsText("10,000"));
    EXPECT_TRUE(last.containsText("◎"));
    EXPECT_TRUE(last.containsText(QString::fromUtf8(kComparisonNote)));
}

TEST_F(TaxWorksheetScreenTest, SimplifiedShowsClassesAndTheirList) {
    workspace.unit.exec("UPDATE kamoku SET FlgF = 10 WHERE code = '4010'");
    // Both entries are sales on 4010: the footer sums 11,000 + 1,080 = 12,080 with tax, 10,000 +
    // 1,000 = 11,000 without, and 400 + 48 = 448 tax, the same figures as the summary row.
    post(1, "2025-06-01", "1110", "4010", 11000, QVariant(), 10);
    post(2, "2025-06-02", "1110", "4010", 1080, QVariant(), 6);
    open(TaxWorksheetMethod::Simplified);
    EXPECT_EQ(screen->objectName(), "syohizei2");
    EXPECT_EQ(screen->tabs()->tabText(0), "集計一覧表");
    EXPECT_EQ(screen->tabs()->tabText(1), "取引明細");
    // The simplified screen has no category line label at all.
    EXPECT_EQ(screen->findChild<QLabel*>("categoryLine"), nullptr);
    click(*screen, "runButton");

    EXPECT_EQ(headers(0).section(QLatin1Char('|'), 0, 7),
              "Code|科目名|対象外|税込|税抜き|消費税|軽減90%(税込)|軽減90%(税抜)");
    EXPECT_EQ(headers(0).section(QLatin1Char('|'), -3), "40%(税込)|40%(税抜)|40%(消費税)");
    ASSERT_EQ(screen->grid(0)->rowCount(), 1);
    EXPECT_EQ(rowText(0, 0).section(QLatin1Char('|'), 0, 5), "4010|売上||12,080|11,000|448");
    EXPECT_EQ(headers(1), "伝票番号|枝番|科目コード|科目名|摘要名|税込金額|税抜金額|消費税額|日付|消費税区分");
    EXPECT_EQ(rowText(1, 0), "1|1|4010|売上||11,000|10,000|400|25/06/01|率60(10%)");
    EXPECT_EQ(rowText(1, 1), "2|1|4010|売上||1,080|1,000|48|25/06/02|率40(8%)");
    EXPECT_EQ(footerText(1), "2|||||12,080|11,000|448||");

    const print::PrintResult result = printer.print(TaxWorksheetMethod::Simplified, screen->shown(0), screen->shown(1),
                                                    {QDate(2025, 1, 1), QDate(2025, 12, 31)});
    ASSERT_EQ(result.doc.pageCount(), 5);  // four blocks of classes, then the list
    EXPECT_TRUE(result.doc.pages[3].containsText("40%(消費税)"));
    EXPECT_TRUE(result.doc.pages[4].containsText("率60(10%)"));
}

// ---- the main menu -------------------------------------------------------------------------

using MainMenuTaxWorksheet = test::MainMenuFixture;

TEST_F(MainMenuTaxWorksheet, OpensTheWorksheetOfTheUnitsMethod) {
    registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
    int taxMode = 0;
    // Sets radio 4 of the unit settings dialog to taxMode, 0 here.
    onUnitSettings = [&](UnitSettingsDialog& settings) { settings.setRadio(4, taxMode); };
    QStringList screens;
    // Records each dialog by objectName, or class name when it has none; inside a worksheet it
    // runs and prints, and the preview re-enters this same runner, which is why it is listed
    // second.
    onScreen = [&](QDialog& dialog) {
        screens << (dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                  : dialog.objectName());
        auto* worksheet = qobject_cast<TaxWorksheetScreen*>(&dialog);
        if (!worksheet) return int(QDialog::Rejected);
        worksheet->show();
        click(*worksheet, "runButton");
        click(*worksheet, "printButton");  // the preview, answered by this runner too
        return int(QDialog::Rejected);
    };
    startWindow();
    QPushButton* button = window->button(QStringLiteral("BitBtn2"));
    clickUnit(0);
    ASSERT_TRUE(workspace.state.unitSelected());
    // The button is checked as enabled only after a unit has been selected.
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(screens, QStringList({"syohizei", "QPrintPreviewDialog"})) << "the worksheet, then its print preview";
    // Opening the general worksheet leaves a WTBL2 table in the master database; the simplified
    // one later leaves WTBL9b.
    EXPECT_TRUE(workspace.master.tableExists(QStringLiteral("WTBL2")));

    // The initial settings switch the unit to the simplified method; then to none.
    workspace.unit.exec("UPDATE Head SET PM5 = 2");
    workspace.loadTaxSettings();
    window->refreshMenu();
    screens.clear();
    button->click();
    EXPECT_EQ(screens.value(0), "syohizei2");
    EXPECT_TRUE(workspace.master.tableExists(QStringLiteral("WTBL9b")));
}

}  // namespace
