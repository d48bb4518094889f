// "総勘定元帳" driven as a user would: the account picker on first showing, the listing with
// its red summary rows and 件数, the sub-account ledger, the correction of a listed voucher, the
// print dialog's range controls and its preview, and the index-label dialog's refusals.

#include "accounts/ChartTemplates.h"
#include "engine/AggregationPeriodService.h"
#include "engine/Period.h"
#include "print/reports/LedgerPrinter.h"
#include "reports/LedgerService.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/AnySubAccountPicker.h"
#include "ui/reports/IndexLabelDialog.h"
#include "ui/reports/LedgerPrintDialog.h"
#include "ui/reports/LedgerScreen.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

using namespace mdr;
using namespace mdr::ui;

namespace {

class LedgerScreenTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    LedgerService ledgers{workspace};
    print::LedgerPrinter printer{workspace};
    AggregationPeriodService periods{workspace};
    std::unique_ptr<LedgerScreen> screen;
    QString pickCode = QStringLiteral("1110");
    std::function<int(QDialog&)> onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QStringList opened;
    QVector<int> corrected;

    void SetUp() override {
        workspace.openMaster();
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.state.unitName = QStringLiteral("令和7年度");
        workspace.openUnit();
        ensureHeadRow(workspace.unit);
        workspace.unit.exec("UPDATE Head SET \"会計期首\" = '2025-01-01'");
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        loadChartTemplate(workspace.unit, dir.path(), 0);
        workspace.unit.exec("UPDATE kamoku SET FlgD = 1 WHERE code = '1210'");
        workspace.unit.exec(
            "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1210', '001', 'Ａ商事')");
        post(1, "2025-01-10", "1110", "", "3010", 100000);
        post(2, "2025-05-01", "6040", "", "1110", 1200);
        post(3, "2025-05-01", "6040", "", "1110", 500);
        post(4, "2025-06-01", "1210", "001", "4010", 20000);
        ASSERT_TRUE(
            runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 4, 1), QDate(2025, 12, 31), 0).ok());

        Dialogs::startScript();
        Modal::setRunner([this](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            if (auto* picker = dynamic_cast<AccountPicker*>(&dialog)) {
                picker->positionAt(pickCode);
                return int(QDialog::Accepted);
            }
            return onDialog(dialog);
        });
        screen = std::make_unique<LedgerScreen>(ledgers, printer, periods, PickerQueries(workspace),
                                                [this](int voucherNo) { corrected << voucherNo; });
        screen->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        screen.reset();
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    void post(int sno, const char* date, const char* lcode, const char* lh, const char* rcode, int amount) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, LHcode, Rcode, Lkingaku, Rkingaku) "
            "VALUES (:s, 1, :d, :l, :lh, :r, :a, :a)");
        insert.bind(":s", sno).bind(":d", date).bind(":l", lcode).bind(":lh", lh).bind(":r", rcode);
        insert.bind(":a", amount).run();
    }
};

TEST_F(LedgerScreenTest, OpensOnThePickedAccountWithRedSummaryRows) {
    EXPECT_EQ(opened, QStringList{"mdr::ui::AccountPicker"});
    EXPECT_EQ(screen->windowTitle(), "令和7年度");
    EXPECT_EQ(screen->accountName()->text(), "現　　金");
    EXPECT_EQ(screen->lineCount()->text(), "2");
    ReportGrid* grid = screen->grid();
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->rowTexts(0), (QStringList{"", "", "", "", "", "繰り越し", "", "", "", "100,000"}));
    EXPECT_EQ(grid->rowTexts(1),
              (QStringList{"2", "1", "2025/05/01", "", "旅費交通費", "", "", "", "1,200", "98,800"}));
    EXPECT_EQ(grid->rowTexts(2).at(2), "");  // same date as the line above
    EXPECT_EQ(grid->item(3, 5)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(4, 9)->background().color(), windowsColor(15597010));
    EXPECT_EQ(grid->item(1, 5)->background().style(), Qt::NoBrush);
    // The hidden "累計合計" holds the period's sums and the final balance as "%15.0n".
    auto cumulative = [&] {
        QStringList figures;
        for (const char* name : {"cumulativeDebit", "cumulativeCredit", "cumulativeBalance"})
            figures << screen->findChild<QLabel*>(name)->text();
        return figures;
    };
    ASSERT_NE(screen->findChild<QFrame*>("cumulativeTotals"), nullptr);
    EXPECT_FALSE(screen->findChild<QFrame*>("cumulativeTotals")->isVisibleTo(screen.get()));
    EXPECT_EQ(cumulative(), (QStringList{"              0", "          1,700", "         98,300"}));

    // The sub-account picker gives the sub-account ledger.
    onDialog = [](QDialog&) { return int(QDialog::Accepted); };
    test::click(*screen, QStringLiteral("subAccountButton"));
    EXPECT_EQ(screen->subAccountName()->text(), "Ａ商事");
    EXPECT_TRUE(screen->accountName()->text().isEmpty());
    EXPECT_EQ(screen->grid()->rowTexts(1).at(8), "");
    EXPECT_EQ(screen->grid()->rowTexts(1).at(7), "20,000");
    EXPECT_EQ(cumulative(), (QStringList{"         20,000", "              0", "         20,000"}));
}

TEST_F(LedgerScreenTest, SubAccountPickerOpensOnTheAccountAndSubAccountOnScreen) {
    workspace.unit.exec(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1110', '001', '小口'), "
        "('1210', '002', 'Ｂ商事'), ('4010', '001', '店頭')");
    QString startedOn;
    int chooseRow = -1;
    onDialog = [&](QDialog& dialog) {
        if (dialog.objectName() == "hojo_SEL2") {
            auto& picker = static_cast<AnySubAccountPicker&>(dialog);
            startedOn = picker.accountCode() + "/" + picker.subCode();
            if (chooseRow >= 0) picker.grid()->setCurrentCell(chooseRow, 0);
        }
        return int(QDialog::Accepted);
    };
    // The account on screen, then the sub-account on screen; an account without sub-accounts
    // starts on the next account that has some.
    const struct {
        const char* account;  // picked with "科目選択" first; null: stay on the sub-account ledger
        int chooseRow;
        const char* startsOn;
        const char* shown;
    } cases[] = {
        {"1210", -1, "1210/001", "Ａ商事"},
        {nullptr, 2, "1210/001", "Ｂ商事"},
        {nullptr, -1, "1210/002", "Ｂ商事"},
        {"2020", -1, "4010/001", "店頭"},
    };
    for (const auto& c : cases) {
        if (c.account) {
            pickCode = c.account;
            test::click(*screen, QStringLiteral("accountButton"));
        }
        chooseRow = c.chooseRow;
        test::click(*screen, QStringLiteral("subAccountButton"));
        EXPECT_EQ(startedOn, c.startsOn) << c.startsOn;
        EXPECT_EQ(screen->subAccountName()->text(), c.shown);
    }
}

TEST_F(LedgerScreenTest, CorrectsAListedVoucherAndComesBackToTheSameRow) {
    screen->grid()->setCurrentCell(3, 0);  // the subtotal: nothing happens
    test::click(*screen, QStringLiteral("correctButton"));
    EXPECT_TRUE(corrected.isEmpty());

    screen->grid()->setCurrentCell(2, 0);
    workspace.unit.exec("UPDATE denpyou1 SET Rkingaku = 700, Lkingaku = 700 WHERE SNo = 3");
    test::click(*screen, QStringLiteral("correctButton"));
    EXPECT_EQ(corrected, QVector<int>{3});
    EXPECT_EQ(screen->grid()->currentRow(), 2);
    EXPECT_EQ(screen->grid()->rowTexts(2).at(8), "700");
}

TEST_F(LedgerScreenTest, PrintDialogShowsTheControlsOfItsRangeAndPreviews) {
    int previews = 0;
    onDialog = [&](QDialog& dialog) {
        if (auto* print = dynamic_cast<LedgerPrintDialog*>(&dialog)) {
            EXPECT_EQ(print->windowTitle(), "総勘定元帳の印刷");
            EXPECT_FALSE(print->findChild<QGroupBox*>("boundsBox")->isVisibleTo(print));
            EXPECT_FALSE(print->findChild<QGroupBox*>("withoutLinesBox")->isVisibleTo(print));
            EXPECT_FALSE(print->twoSided()->isChecked());
            print->range()->button(1)->click();
            EXPECT_TRUE(print->findChild<QGroupBox*>("boundsBox")->isVisibleTo(print));
            print->setBound(true, "1110", {}, "　　　現　　金");
            print->setBound(false, "6040", {}, "旅費交通費");
            EXPECT_EQ(print->firstBound()->text(), "1110　現　　金");
            print->range()->button(3)->click();
            EXPECT_FALSE(print->findChild<QGroupBox*>("boundsBox")->isVisibleTo(print));
            EXPECT_TRUE(print->findChild<QGroupBox*>("withoutLinesBox")->isVisibleTo(print));
            print->range()->button(0)->click();
            test::click(*print, "printButton");
            return int(QDialog::Rejected);
        }
        previews += qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    };
    test::click(*screen, QStringLiteral("printButton"));
    EXPECT_EQ(previews, 1);
}

TEST_F(LedgerScreenTest, IndexLabelsRefuseAFontSizeThatIsNoNumberAndNoGroup) {
    int previews = 0;
    onDialog = [&](QDialog& dialog) {
        if (auto* index = dynamic_cast<IndexLabelDialog*>(&dialog)) {
            EXPECT_EQ(index->fontSize()->text(), "8");
            index->fontSize()->setText("大");
            test::click(*index, "runButton");
            index->fontSize()->setText("10");
            for (int i = 0; i < 4; ++i) index->group(i)->setChecked(false);
            test::click(*index, "runButton");
            index->group(0)->setChecked(true);
            test::click(*index, "runButton");
            return int(QDialog::Rejected);
        }
        previews += qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    };
    test::click(*screen, QStringLiteral("indexButton"));
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{QString::fromUtf8(kIndexFontNotNumber), QString::fromUtf8(kIndexNoGroup)}));
    EXPECT_EQ(previews, 1);
}

}  // namespace
