// "青色申告決算書" driven as a user would: the form's lines of a computed year, the e-Tax answer
// changing the deduction and kept in the unit, an account taken off its line in the mapping
// editor, and the warning before the print preview that a "No" stops.

#include "accounts/ChartTemplates.h"
#include "engine/Period.h"
#include "print/reports/BlueReturnReport.h"
#include "reports/BlueReturn.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/Click.h"
#include "support/TempProgramDir.h"
#include "ui/reports/BlueReturnScreen.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

using namespace mdr;
using namespace mdr::ui;
using mdr::test::click;

namespace {

class BlueReturnScreenTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    BlueReturnService service{workspace};
    print::BlueReturnPrinter printer{workspace};
    std::unique_ptr<BlueReturnScreen> screen;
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
        post(1, "2025-01-10", "1110", "2310", 100000);
        post(2, "2025-03-01", "1210", "4010", 2000000);
        post(3, "2025-05-01", "6170", "1110", 1100);
        ASSERT_TRUE(
            runAggregationPeriod(workspace.unit, workspace.state, QDate(2025, 1, 1), QDate(2025, 12, 31), 0).ok());

        Dialogs::startScript();
        Modal::setRunner([this](QDialog& dialog) {
            opened << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        });
        screen = std::make_unique<BlueReturnScreen>(service, printer);
        screen->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        screen.reset();
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    void post(int sno, const char* date, const char* debit, const char* credit, qint64 amount) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku) VALUES (:s, 1, :d, :l, "
            ":r, :a, :a)");
        insert.bind(":s", sno).bind(":d", date).bind(":l", debit).bind(":r", credit).bind(":a", amount).run();
    }

    // The grid's row of a page and number: page, number, caption, amount, second amount.
    QStringList line(int page, int number) const {
        const BlueReturnForm& form = screen->form();
        for (int row = 0; row < static_cast<int>(form.lines.size()); ++row)
            if (form.lines[row].page == page && form.lines[row].number == number)
                return screen->linesGrid()->rowTexts(row);
        return {};
    }

    QListWidgetItem* item(QListWidget* list, const QString& data) const {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == data) return list->item(row);
        return nullptr;
    }
};

TEST_F(BlueReturnScreenTest, ShowsTheLinesAndFollowsTheETaxAnswer) {
    EXPECT_EQ(line(1, 1).mid(2, 2), (QStringList{"売上（収入）金額（雑収入を含む）", "2,000,000"}));
    EXPECT_EQ(line(1, 25).mid(2, 2), (QStringList{"支払手数料", "1,100"}));
    EXPECT_EQ(line(1, 42).value(3), "550,000");

    screen->eTaxCheck()->click();
    EXPECT_EQ(line(1, 42).value(3), "650,000");
    EXPECT_EQ(line(1, 43).value(3), "1,348,900");
    EXPECT_TRUE(service.settings().eTaxFiling) << "the answer is kept in the unit";
    EXPECT_FALSE(service.settings().electronicBooks);
}

TEST_F(BlueReturnScreenTest, AnAccountTakenOffItsLineIsWarnedBeforeThePreview) {
    click(*screen, "printButton");
    EXPECT_EQ(opened, QStringList{"QPrintPreviewDialog"});
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty());

    // The first free line holds 支払手数料: uncheck it there.
    screen->targetList()->setCurrentItem(item(screen->targetList(), "free1"));
    QListWidgetItem* fees = item(screen->accountList(), "6170");
    ASSERT_NE(fees, nullptr);
    EXPECT_EQ(fees->checkState(), Qt::Checked);
    fees->setCheckState(Qt::Unchecked);
    click(*screen, "assignButton");
    EXPECT_EQ(service.mapping().value("6170"), QString());
    EXPECT_EQ(line(1, 32).value(3), "") << "the expenses lose the account";

    Dialogs::queueAnswer(false);
    click(*screen, "printButton");
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_TRUE(Dialogs::shownTexts().front().startsWith(QString::fromUtf8(kBlueReturnUnmappedWarning)));
    EXPECT_TRUE(Dialogs::shownTexts().front().contains("6170　支払手数料"));
    EXPECT_EQ(opened.size(), 1) << "No: no preview";

    click(*screen, "resetButton");
    EXPECT_EQ(service.mapping().value("6170"), "free1");
    EXPECT_EQ(line(1, 32).value(3), "1,100");
}

}  // namespace
