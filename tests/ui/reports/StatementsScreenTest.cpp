// "決算書" driven as a user would: the tabs with their columns, colours and the "0円印刷" filter;
// its printing conditions (which prints a statement has, the zero-heading choice, a refused row
// spacing, the font dialog, the choices kept on closing); and the settlement report screen with
// its Head values and the note file it reads and writes.

#include "accounts/ChartTemplates.h"
#include "common/RichText.h"
#include "engine/AggregationPeriodService.h"
#include "engine/Period.h"
#include "print/reports/SettlementReportPrinter.h"
#include "print/reports/StatementReport.h"
#include "reports/SettlementReport.h"
#include "reports/StatementPrintChoices.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/TempProgramDir.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/SettlementReportScreen.h"
#include "ui/reports/StatementsPrintDialog.h"
#include "ui/reports/StatementsScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;
using mdr::test::click;

namespace {

void pressEnter(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &press);
}

void doubleClick(QWidget* widget) {
    const QPointF inside(2, 2);
    QMouseEvent event(QEvent::MouseButtonDblClick, inside, widget->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class StatementsScreenTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    StatementBook book{workspace};
    AggregationPeriodService periods{workspace};
    StatementPrintSettings printSettings{workspace};
    print::StatementPrinter printer{workspace};
    SettlementReport settlement{workspace};
    print::SettlementReportPrinter settlementPrinter{workspace};
    std::unique_ptr<StatementsScreen> screen;
    // What each dialog opened through Modal::run does; by default it is recorded and closed.
    std::function<int(QDialog&)> onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QStringList opened;

    void SetUp() override {
        workspace.openMaster();
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.openUnit();
        ensureHeadRow(workspace.unit);
        workspace.unit.exec("UPDATE Head SET \"会計期首\" = '2025-01-01'");
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        loadChartTemplate(workspace.unit, dir.path(), 0);
        post(1, "2025-01-10", "1110", "3010", 100000);
        post(2, "2025-05-01", "6040", "1110", 1200);
        post(3, "2025-06-01", "1110", "4010", 20000);
        ASSERT_TRUE(
            runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 4, 1), QDate(2025, 12, 31), 0).ok());

        Dialogs::startScript();
        Modal::setRunner([this](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            return onDialog(dialog);
        });
    }
    void TearDown() override {
        screen.reset();
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    void openScreen() {
        screen = std::make_unique<StatementsScreen>(
            StatementServices{book, periods, printSettings, printer, settlement, settlementPrinter});
        screen->show();
        QApplication::processEvents();
    }

    void post(int sno, const char* date, const char* lcode, const char* rcode, int amount) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku) "
            "VALUES (:s, 1, :d, :l, :r, :a, :a)");
        insert.bind(":s", sno).bind(":d", date).bind(":l", lcode).bind(":r", rcode).bind(":a", amount).run();
    }

    QStringList codes(int tab) const {
        QStringList result;
        for (int row = 0; row < screen->grid(tab)->rowCount(); ++row) result << screen->grid(tab)->item(row, 0)->text();
        return result;
    }

    static QStringList headers(QTableWidget* grid) {
        QStringList result;
        for (int column = 0; column < grid->columnCount(); ++column)
            result << grid->horizontalHeaderItem(column)->text();
        return result;
    }

    QString noteFile() const { return QDir(workspace.unitFolder()).filePath(QStringLiteral("Memo1.rih")); }
};

TEST_F(StatementsScreenTest, TabsColumnsColoursAndTheZeroFilter) {
    openScreen();
    EXPECT_EQ(screen->windowTitle(), "決算書");
    QTabWidget* tabs = screen->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
              (QStringList{"貸借対照表", "損益計算書", "製造原価計算"}));
    EXPECT_EQ(headers(screen->grid(0)), (QStringList{"code", "科　目　名", "期    末", "期    首", "増    減"}));
    EXPECT_EQ(headers(screen->grid(1)),
              (QStringList{"code", "科　目　名", "決算(A)", "前年実績(B)", "(A) - (B)", "比(%)"}));
    EXPECT_EQ(screen->periodFrom()->text(), "2025/04/01");
    EXPECT_EQ(screen->periodTo()->text(), "2025/12/31");

    const int cash = codes(0).indexOf("1110");
    ASSERT_GE(cash, 0);
    EXPECT_EQ(screen->grid(0)->rowTexts(cash).mid(2), (QStringList{"118,800", "100,000", "18,800"}));
    const int heading = codes(1).indexOf("6000");
    EXPECT_EQ(screen->grid(1)->item(heading, 1)->background().color(), windowsColor(15597010));
    EXPECT_NE(screen->grid(1)->item(codes(1).indexOf("6040"), 1)->background().color(), windowsColor(15597010));
    EXPECT_EQ(codes(2), QStringList{"6830"});

    EXPECT_TRUE(codes(0).contains("1120"));
    click(*screen, QStringLiteral("zeroHide"));
    EXPECT_FALSE(codes(0).contains("1120"));
    EXPECT_TRUE(codes(0).contains("3510")) << "the capital section stays";
    EXPECT_TRUE(codes(1).contains("6810")) << "the profit line stays";
    click(*screen, QStringLiteral("zeroShow"));
    EXPECT_TRUE(codes(0).contains("1120"));
}

TEST_F(StatementsScreenTest, PrintConditionsOfTheCurrentTab) {
    openScreen();
    screen->tabs()->setCurrentIndex(2);
    bool sawMc = false;
    onDialog = [&](QDialog& dialog) {
        auto* conditions = qobject_cast<StatementsPrintDialog*>(&dialog);
        if (!conditions) return int(QDialog::Rejected);
        EXPECT_EQ(conditions->windowTitle(), "決算書の印刷条件");
        EXPECT_EQ(conditions->statement(), FinancialStatement::ManufacturingCost);
        // The manufacturing statement has the plain print only.
        EXPECT_TRUE(conditions->findChild<QPushButton*>("printAButton")->isVisibleTo(conditions));
        EXPECT_FALSE(conditions->findChild<QPushButton*>("printBButton")->isVisibleTo(conditions));
        EXPECT_FALSE(conditions->findChild<QPushButton*>("printCButton")->isVisibleTo(conditions));
        click(*conditions, "statementChoice0");
        EXPECT_TRUE(conditions->findChild<QPushButton*>("printBButton")->isVisibleTo(conditions));
        EXPECT_TRUE(conditions->findChild<QPushButton*>("printCButton")->isVisibleTo(conditions));

        // "大科目の0円" only while zero accounts are not printed.
        EXPECT_TRUE(conditions->zeroHeadingBox()->isVisibleTo(conditions));
        click(*conditions, "zeroChoice0");
        EXPECT_FALSE(conditions->zeroHeadingBox()->isVisibleTo(conditions));

        conditions->rowSpacing()->setText("7");
        conditions->leftMargin()->setText("30");
        click(*conditions, "rangeChoice3");
        sawMc = true;
        return int(QDialog::Rejected);
    };
    click(*screen, QStringLiteral("printButton"));
    ASSERT_TRUE(sawMc);
    const StatementPrintChoices kept = readStatementPrintChoices(workspace.master);
    EXPECT_TRUE(kept.printZeroAccounts);
    EXPECT_EQ(kept.range, kStatementRangeTopHeadings);
    EXPECT_EQ(kept.rowSpacing, "7");
    EXPECT_EQ(kept.leftMargin, "20") << "the left margin is not kept";
}

TEST_F(StatementsScreenTest, PrintsPreviewOrRefuseASpacingThatIsNoNumber) {
    StatementsPrintDialog conditions(printSettings, printer, FinancialStatement::BalanceSheet);
    conditions.show();
    click(conditions, "printAButton");
    EXPECT_EQ(opened, QStringList{"QPrintPreviewDialog"});
    click(conditions, "printCButton");
    EXPECT_EQ(opened.size(), 2);

    conditions.rowSpacing()->setText("5.5");
    click(conditions, "printAButton");
    EXPECT_EQ(opened.size(), 2) << "no preview";
    ASSERT_FALSE(Dialogs::shownTexts().isEmpty());
    EXPECT_TRUE(Dialogs::shownTexts().last().contains("5.5"));
}

TEST_F(StatementsScreenTest, FontChosenByDoubleClickingTheSizeCaption) {
    StatementsPrintDialog conditions(printSettings, printer, FinancialStatement::IncomeStatement);
    conditions.show();
    onDialog = [](QDialog& dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(&dialog);
        if (!fonts) return int(QDialog::Rejected);
        QFont font(print::kMincho);
        font.setPointSize(12);
        fonts->setCurrentFont(font);
        return int(QDialog::Accepted);
    };
    doubleClick(conditions.fontCaption());
    ASSERT_TRUE(conditions.chosenFont().has_value());
    EXPECT_EQ(conditions.chosenFont()->family, print::kMincho);
    EXPECT_EQ(conditions.chosenFont()->pointSize, 12);
    EXPECT_EQ(conditions.fontSize()->text(), "12");
    EXPECT_EQ(opened, QStringList{"QFontDialog"});
}

TEST_F(StatementsScreenTest, SettlementReportKeepsHeadValuesAndTheNote) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(MDR_FIXTURES "/notes/note-from-another-program.rtf"), noteFile()));
    workspace.unit.exec("UPDATE Head SET PM6 = 4, kin1 = 30000");
    workspace.state.companyName = QStringLiteral("株式会社ミドリ");
    openScreen();
    bool edited = false;
    onDialog = [&](QDialog& dialog) {
        auto* report = qobject_cast<SettlementReportScreen*>(&dialog);
        if (!report) return int(QDialog::Rejected);
        EXPECT_EQ(report->windowTitle(), "決算報告書の印刷");
        EXPECT_EQ(report->companyName()->text(), "株式会社ミドリ");
        EXPECT_EQ(report->periodNumber()->text(), "4");
        EXPECT_EQ(report->dividends()->text(), "30,000");
        EXPECT_TRUE(report->note()->toPlainText().startsWith("１．重要な会計方針\n"));
        EXPECT_EQ(report->reportDate()->date(), QDate::currentDate());

        // Enter in "会計期数" goes to the note, in "配当金" to "役員賞与".
        report->periodNumber()->setFocus();
        pressEnter(report->periodNumber());
        EXPECT_EQ(report->focusWidget(), report->note());
        report->dividends()->setFocus();
        pressEnter(report->dividends());
        EXPECT_EQ(report->focusWidget(), report->bonuses());

        report->periodNumber()->setText("5");
        report->bonuses()->setText("12,000");
        report->note()->setPlainText("注記の本文\n二行目");
        click(*report, "appropriationButton");
        edited = true;
        return int(QDialog::Rejected);
    };
    click(*screen, QStringLiteral("settlementButton"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(opened, (QStringList{"mdr::ui::SettlementReportScreen", "QPrintPreviewDialog"}));

    const SettlementValues stored = readSettlementValues(workspace.unit);
    EXPECT_EQ(stored.periodNumber, 5);
    EXPECT_EQ(stored.dividends, Money::fromYen(30000));
    EXPECT_EQ(stored.bonuses, Money::fromYen(12000));
    QFile note(noteFile());
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(richtext::plainText(note.readAll()), "注記の本文\n二行目");
}

}  // namespace
