// "試算表" driven as a user would: the three tabs with their columns, colours and totals, the
// "0円印刷" filter, another period, the prints and the export, and the two summaries it opens for
// the selected account (with the "残高合計0円" switch).

#include "accounts/ChartTemplates.h"
#include "engine/AggregationPeriodService.h"
#include "engine/Period.h"
#include "print/reports/BookPrinter.h"
#include "reports/BookReader.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/TempProgramDir.h"
#include "ui/reports/DescriptionSummaryScreen.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/SubAccountSummaryScreen.h"
#include "ui/reports/TrialBalanceScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace mdr;
using namespace mdr::ui;

namespace {

// Members are built in declaration order, which follows their dependencies: the temporary
// directory, the workspace rooted at its path, then the reader, printer and period service that
// take that workspace. Each test starts with the screen shown over the unit set up below.
class TrialBalanceScreenTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    BookReader books{workspace};
    print::BookPrinter printer{workspace};
    AggregationPeriodService periods{workspace};
    // Held by pointer so the error test can destroy it and build a fresh one after changing the
    // unit.
    std::unique_ptr<TrialBalanceScreen> screen;
    // What each dialog opened through Modal::run does; by default it is recorded and closed.
    std::function<int(QDialog&)> onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    // One entry per dialog run through Modal, as objectName:className; tests count it to prove
    // which dialogs opened, or that none did.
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
        // 1210 is flagged and given sub-accounts 001 and 002 while 1110 gets neither; the colour
        // checks and the summaries test rely on that split.
        workspace.unit.exec("UPDATE kamoku SET FlgD = 1 WHERE code = '1210'");
        workspace.unit.exec(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1210', '001', 'Ａ商事'), "
            "('1210', '002', 'Ｂ商店')");
        // Entry 1 falls before the April start, so it later shows for 1110 only as 100,000 brought
        // forward; entries 2 to 4 move cash against 6040 with the descriptions the description
        // summary groups; entry 5 puts 20,000 on sub-account 001 of 1210.
        post(1, "2025-01-10", "1110", "", "3010", 100000, "");
        post(2, "2025-05-01", "6040", "", "1110", 1200, "旅費／電車");
        post(3, "2025-05-02", "6040", "", "1110", 500, "出張");
        post(4, "2025-05-03", "1110", "", "6040", 500, "出張");
        post(5, "2025-06-01", "1210", "001", "4010", 20000, "");
        // Aggregating 2025-04-01 to 2025-12-31 before the screen exists gives it the range it
        // first shows in periodFrom and periodTo.
        ASSERT_TRUE(
            runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 4, 1), QDate(2025, 12, 31), 0).ok());

        Dialogs::startScript();
        // Installed before the screen is built, so every dialog the screen opens, summaries and
        // print previews alike, is recorded here and then answered by whatever onDialog holds at
        // that moment.
        Modal::setRunner([this](QDialog& dialog) {
            opened << dialog.objectName() + QLatin1Char(':') + dialog.metaObject()->className();
            return onDialog(dialog);
        });
        screen = std::make_unique<TrialBalanceScreen>(books, printer, periods);
        screen->show();
        QApplication::processEvents();
    }
    void TearDown() override { screen.reset(); }

    // Writes a one-line entry (Sub_No 1) carrying the same amount on both sides; lh is the debit
    // sub-account code and stays empty for none.
    void post(int sno, const char* date, const char* lcode, const char* lh, const char* rcode, int amount,
              const char* text) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, Lkingaku, Rkingaku, tekiyou1) "
            "VALUES (:s, 1, :d, :l, :lh, :r, :a, :a, :t)");
        insert.bind(":s", sno).bind(":d", date).bind(":l", lcode).bind(":lh", lh).bind(":r", rcode);
        insert.bind(":a", amount).bind(":t", QString::fromUtf8(text)).run();
    }

    // Selects the row of an account code on the current tab; false when it is not shown.
    bool select(const QString& code) {
        // Scans column 0 of the current tab only, top to bottom, and takes the first match; a row
        // dropped by the zero filter makes it return false.
        ReportGrid* grid = screen->currentGrid();
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == code) {
                grid->setCurrentCell(row, 1);
                return true;
            }
        return false;
    }

    QStringList codes(int tab) const {
        QStringList result;
        for (int row = 0; row < screen->grid(tab)->rowCount(); ++row) result << screen->grid(tab)->item(row, 0)->text();
        return result;
    }

    QStringList headers(QTableWidget* grid) const {
        QStringList result;
        for (int column = 0; column < grid->columnCount(); ++column)
            result << grid->horizontalHeaderItem(column)->text();
        return result;
    }
};

TEST_F(TrialBalanceScreenTest, TabsColumnsColoursTotalsAndTheZeroFilter) {
    EXPECT_EQ(screen->windowTitle(), "試算表");
    EXPECT_TRUE(screen->windowState() & Qt::WindowMaximized);
    QTabWidget* tabs = screen->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "貸借対照表");
    EXPECT_EQ(tabs->tabText(1), "損益計算書");
    EXPECT_EQ(tabs->tabText(2), "製造原価計算");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(headers(screen->grid(0)),
              (QStringList{"code", "科目名", "前 残 高", "借    方", "貸    方", "当 残 高"}));
    EXPECT_EQ(headers(screen->grid(1)), (QStringList{"code", "科目名", "前 残 高", "借    方", "貸    方", "当残高(A)",
                                                     "前年実績(B)", "(A) - (B)", "比（％）"}));
    EXPECT_EQ(screen->periodFrom()->text(), "2025/04/01");
    EXPECT_EQ(screen->periodTo()->text(), "2025/12/31");
    EXPECT_EQ(screen->debitTotal()->text(), "118,800");  // cash 98,800 and receivables 20,000
    EXPECT_EQ(screen->creditTotal()->text(), "118,800");

    // Cash: 100,000 brought forward, 500 in, 1,200 and 500 out.
    ASSERT_TRUE(select("1110"));
    // From column 2 on: brought forward 100,000 from entry 1, debit 500 from entry 4, credit 1,200
    // + 500 = 1,700 from entries 2 and 3, so 100,000 + 500 − 1,700 = 98,800.
    EXPECT_EQ(screen->currentGrid()->rowTexts(screen->currentGrid()->currentRow()).mid(2),
              (QStringList{"100,000", "500", "1,700", "98,800"}));
    // Colours: an account with sub-accounts red on light green, a top heading on light blue.
    ReportGrid* sheet = screen->grid(0);
    const int receivables = static_cast<int>(codes(0).indexOf("1210"));
    EXPECT_EQ(sheet->item(receivables, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(sheet->item(receivables, 1)->background().color(), QColor(207, 254, 232));
    EXPECT_EQ(sheet->item(codes(0).indexOf("1000"), 3)->background().color(), QColor(210, 253, 237));
    EXPECT_EQ(sheet->item(codes(0).indexOf("1110"), 3)->background().style(), Qt::NoBrush);

    tabs->setCurrentIndex(1);
    EXPECT_EQ(screen->debitTotal()->text(), "20,000");
    EXPECT_EQ(screen->creditTotal()->text(), "20,000");

    // "しない": rows without figures leave all three tabs; "する" brings them back.
    const QStringList allSheet = codes(0);
    const QStringList allIncome = codes(1);
    // Filtering from tab 1 leaves that tab current; 3510 and 6810 stay although no entry posts to
    // them, and the debit total stays 20,000.
    screen->zeroChoice()->button(1)->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_LT(codes(0).size(), allSheet.size());
    EXPECT_FALSE(codes(0).contains("1120"));
    EXPECT_TRUE(codes(0).contains("3510"));
    EXPECT_FALSE(codes(1).contains("6010"));
    EXPECT_TRUE(codes(1).contains("6040"));
    EXPECT_TRUE(codes(1).contains("6810"));
    EXPECT_EQ(screen->debitTotal()->text(), "20,000");
    screen->zeroChoice()->button(0)->click();
    EXPECT_EQ(codes(0), allSheet);
    EXPECT_EQ(codes(1), allIncome);
}

TEST_F(TrialBalanceScreenTest, SummariesOpenOnlyForTheirKindOfAccount) {
    ASSERT_TRUE(select("1000"));  // a heading
    // Neither summary opens on a heading, and the sub-account one does not open on 1110; opened
    // staying empty shows no dialog reached Modal.
    screen->descriptionClick();
    screen->subAccountClick();
    ASSERT_TRUE(select("1110"));  // an account without sub-accounts
    screen->subAccountClick();
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(select("1210"));
    // Standing in for the user while the summary is open, it checks it and returns Rejected as the
    // modal result. 002 has no postings yet is still listed; 001 shows entry 5's 20,000, and the
    // footer shows 0 where cells are blank.
    onDialog = [](QDialog& dialog) {
        auto& summary = dynamic_cast<SubAccountSummaryScreen&>(dialog);
        EXPECT_EQ(summary.windowTitle(), "補助科目集計");
        EXPECT_EQ(summary.heading()->text(), QString::fromUtf8("　　売　　掛　　金"));
        EXPECT_EQ(summary.grid()->rowCount(), 2);
        EXPECT_EQ(summary.grid()->rowTexts(0), (QStringList{"001", "Ａ商事", "", "20,000", "", "20,000"}));
        EXPECT_EQ(summary.footer()->texts(), (QStringList{"", "", "0", "20,000", "0", "20,000"}));
        return int(QDialog::Rejected);
    };
    screen->subAccountClick();
    ASSERT_EQ(opened.size(), 1);

    screen->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(select("6040"));
    int previews = 0;
    // Print previews opened from inside the summary come through this same runner, so they are
    // counted and rejected before the cast to the summary type.
    onDialog = [&previews](QDialog& dialog) {
        if (qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            ++previews;
            return int(QDialog::Rejected);
        }
        auto& summary = dynamic_cast<DescriptionSummaryScreen&>(dialog);
        summary.show();
        QApplication::processEvents();
        EXPECT_EQ(summary.windowTitle(), "摘要名による集計");
        EXPECT_EQ(summary.heading()->text(), "旅費交通費");
        EXPECT_EQ(summary.key(), "6040");
        EXPECT_EQ(summary.grid()->rowCount(), 2);
        // Entries 2, 3 and 4 touch 6040: 3 lines, debit 1,200 + 500 = 1,700, credit 500, balance
        // 1,200; entry 2's 旅費／電車 is the row shown as 旅費.
        EXPECT_EQ(summary.footer()->texts(), (QStringList{"", "3", "0", "1,700", "500", "1,200"}));
        summary.zeroChoice()->button(1)->click();  // 表示しない: 出張 cancels out
        EXPECT_EQ(summary.grid()->rowCount(), 1);
        EXPECT_EQ(summary.grid()->rowTexts(0), (QStringList{"旅費", "1", "", "1,200", "", "1,200"}));
        EXPECT_EQ(summary.footer()->texts(), (QStringList{"", "1", "0", "1,200", "0", "1,200"}));
        // Both buttons open a print preview, which re-enters this runner and adds to previews.
        summary.detailClick();
        summary.printClick();
        return int(QDialog::Rejected);
    };
    screen->descriptionClick();
    EXPECT_EQ(previews, 2);
    // Four dialogs in all: the sub-account summary from before, the description summary and its
    // two previews.
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(TrialBalanceScreenTest, AnotherPeriodPrintsAndExport) {
    // "集計期間" opens the period dialog with its adjustment choice and shows the new balances.
    onDialog = [](QDialog& dialog) {
        auto& period = dynamic_cast<PeriodDialog&>(dialog);
        period.show();
        QApplication::processEvents();
        EXPECT_FALSE(period.adjustmentBox()->isHidden());
        period.spin(1)->setValue(1);  // from January: the capital comes in inside the period
        test::click(period, QStringLiteral("BitBtn1"));
        return period.result();
    };
    screen->periodClick();
    EXPECT_EQ(screen->periodFrom()->text(), "2025/01/01");
    ASSERT_TRUE(select("1110"));
    // With January inside the period nothing is brought forward: debit 100,000 + 500 = 100,500,
    // credit 1,700, and the balance stays 98,800.
    EXPECT_EQ(screen->currentGrid()->rowTexts(screen->currentGrid()->currentRow()).mid(2),
              (QStringList{"", "100,500", "1,700", "98,800"}));

    int previews = 0;
    onDialog = [&previews](QDialog& dialog) {
        previews += qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    };
    screen->button("printAButton")->click();
    screen->button("printBButton")->click();
    EXPECT_EQ(previews, 2);

    QStringList files;
    // The opener is swapped to record the saved path instead of launching anything, and restored
    // right after; the queued answer and choice are taken by the export's prompts in order.
    const SpreadsheetOpener previous = setSpreadsheetOpener([&files](const QString& path) {
        files << path;
        return true;
    });
    Dialogs::queueAnswer(true);
    Dialogs::queueChoice(0);  // open the saved file
    screen->button("exportButton")->click();
    setSpreadsheetOpener(previous);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QFileInfo(files.first()).fileName().startsWith("試算表_"));
    QFile::remove(files.first());
}

TEST_F(TrialBalanceScreenTest, AFileWithoutItsChartShowsTheErrorInsteadOfEnding) {
    // The old screen goes before the chart table is renamed away, so the new one loads against a
    // unit where kamoku no longer exists; clearShown makes the message count start at zero.
    screen.reset();
    workspace.unit.exec("ALTER TABLE kamoku RENAME TO kamoku_old");
    Dialogs::clearShown();
    screen = std::make_unique<TrialBalanceScreen>(books, printer, periods);
    screen->show();
    QApplication::processEvents();
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    // The plain message of the error boundary, never the statement.
    EXPECT_TRUE(Dialogs::shownTexts().first().startsWith(QString::fromUtf8(kDatabaseFailedMessage)));
    EXPECT_FALSE(Dialogs::shownTexts().first().contains("kamoku"));
    // The screen is still built, with an empty grid, and printing A on it only shows a second
    // message: no preview reaches the runner.
    EXPECT_EQ(screen->grid(0)->rowCount(), 0);
    screen->printAClick();
    EXPECT_EQ(Dialogs::shownTexts().size(), 2);
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
