// "集計期間" driven as a user would: the first proposal, typing a period and running it with
// each adjustment choice, the two date messages, cancelling, the hidden radio group keeping the
// last choice, and a computation that fails.

#include "accounts/ChartTemplates.h"
#include "engine/AggregationPeriodService.h"
#include "engine/BalanceEngine.h"
#include "engine/Period.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace mdr;
using namespace mdr::ui;

namespace {

void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Selects the field's text and types the number, then Enter, which moves on to the next field.
void typeInto(QSpinBox* spin, int value) {
    spin->setFocus(Qt::TabFocusReason);
    spin->selectAll();
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    for (QChar digit : QString::number(value)) press(edit, Qt::Key_0 + digit.digitValue(), QString(digit));
    press(edit, Qt::Key_Return);
}

void typePeriod(PeriodDialog& dialog, QDate from, QDate to) {
    const int values[] = {from.year(), from.month(), from.day(), to.year(), to.month(), to.day()};
    for (int i = 0; i < 6; ++i) typeInto(dialog.spin(i), values[i]);
}

class PeriodDialogTest : public ::testing::Test {
protected:
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};

    void SetUp() override {
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.openUnit();
        ensureHeadRow(workspace.unit);
        workspace.unit.exec("UPDATE Head SET \"会計期首\" = '2025-01-01'");
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        loadChartTemplate(workspace.unit, dir.path(), 0);
        post(1, "2025-03-01", 10, 0);
        post(2, "2025-05-01", 100, 0);
        post(3, "2025-05-31", 1000, 1);  // an adjustment voucher
        Dialogs::startScript();
    }
    void post(int sno, const char* date, int amount, int adjustment) {
        Statement insert = workspace.unit.prepare(
            "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgU) "
            "VALUES (:s, 1, :d, '6100', '1110', :a, :a, :u)");
        insert.bind(":s", sno).bind(":d", date).bind(":a", amount).bind(":u", adjustment).run();
    }

    // Opens the dialog through the modal seam; `user` acts on it. Returns the modal result.
    int open(bool showChoice, const std::function<void(PeriodDialog&)>& user) {
        Modal::setRunner([&](QDialog& dialog) {
            QApplication::setActiveWindow(&dialog);
            QApplication::processEvents();
            user(static_cast<PeriodDialog&>(dialog));
            return int(QDialog::Rejected);
        });
        AggregationPeriodService periods(workspace);
        PeriodDialog dialog(periods, showChoice, nullptr);
        return Modal::run(dialog);
    }

    QString head() const {
        Statement row = workspace.unit.prepare("SELECT \"自期日\", \"至期日\" FROM Head");
        row.step();
        return row.text(0) + " " + row.text(1);
    }

    // 前残高, 借方 and 残高合計 of 消耗品費.
    QString expense() const {
        Statement row =
            workspace.unit.prepare("SELECT \"前残高\", \"借方\", \"残高合計\" FROM kamoku WHERE code = '6100'");
        row.step();
        return row.text(0) + " " + row.text(1) + " " + row.text(2);
    }
};

TEST_F(PeriodDialogTest, FirstOpeningProposesTheFiscalStartAndToday) {
    const QDate today = QDate::currentDate();
    open(true, [&](PeriodDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "集計期間");
        EXPECT_EQ(dialog.runButton()->text(), "実    行");
        const int shown[] = {2025, 1, 1, today.year(), today.month(), today.day()};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.spin(i)->value(), shown[i]) << i;
        EXPECT_TRUE(dialog.adjustmentBox()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.adjustmentChoice()->checkedId(), 0);  // 含める
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(head(), "2025-01-01 " + today.toString(Qt::ISODate));
}

TEST_F(PeriodDialogTest, RunningStoresThePeriodAndComputesWithTheChosenTreatment) {
    const struct {
        int choice;
        const char* expense;
    } cases[] = {{0, "10 1100 1110"}, {1, "10 100 110"}, {2, "110 1000 1110"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const int result = open(true, [&](PeriodDialog& dialog) {
            typePeriod(dialog, QDate(2025, 4, 1), QDate(2025, 5, 31));
            dialog.adjustmentChoice()->button(c.choice)->click();
            dialog.runButton()->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(head(), "2025-04-01 2025-05-31");
        EXPECT_EQ(workspace.state.adjustmentMode, c.choice);
        EXPECT_EQ(expense(), c.expense);
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
    }
}

TEST_F(PeriodDialogTest, InvalidDatesAreRefusedWithBothMessages) {
    open(true, [&](PeriodDialog& dialog) { dialog.runButton()->click(); });
    const QString stored = head();
    const QString balances = expense();

    const int result = open(true, [&](PeriodDialog& dialog) {
        typePeriod(dialog, QDate(2023, 1, 1), QDate(2023, 2, 28));
        typeInto(dialog.spin(5), 29);  // leaving the last day's field
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{"日付が間違っています。"});
        EXPECT_EQ(dialog.spin(5)->value(), 29);  // the fields keep their values
        dialog.runButton()->click();
    });
    EXPECT_EQ(Dialogs::shownTexts(),
              QStringList({"日付が間違っています。", "日付が間違っていますので、やり直してください。"}));
    EXPECT_EQ(result, PeriodDialog::ResultNo);
    EXPECT_EQ(head(), stored);
    EXPECT_EQ(expense(), balances);
}

TEST_F(PeriodDialogTest, CancellingChangesNothing) {
    open(true, [&](PeriodDialog& dialog) {
        typePeriod(dialog, QDate(2025, 4, 1), QDate(2025, 5, 31));
        dialog.runButton()->click();
    });
    const int result = open(true, [&](PeriodDialog& dialog) {
        typePeriod(dialog, QDate(2025, 1, 1), QDate(2025, 12, 31));
        dialog.adjustmentChoice()->button(2)->click();
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(head(), "2025-04-01 2025-05-31");
    EXPECT_EQ(expense(), "10 1100 1110");
    EXPECT_EQ(workspace.state.adjustmentMode, 0);
}

TEST_F(PeriodDialogTest, HiddenChoiceKeepsTheLastTreatment) {
    open(true, [&](PeriodDialog& dialog) {  // from the trial balance: 整理伝票のみ
        typePeriod(dialog, QDate(2025, 4, 1), QDate(2025, 5, 31));
        dialog.adjustmentChoice()->button(2)->click();
        dialog.runButton()->click();
    });
    workspace.unit.exec("UPDATE kamoku SET \"借方\" = 0");
    const int result = open(false, [&](PeriodDialog& dialog) {  // later from the ledger
        EXPECT_FALSE(dialog.adjustmentBox()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.spin(4)->value(), 5);  // the stored period is proposed
        dialog.runButton()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(workspace.state.adjustmentMode, 2);
    EXPECT_EQ(expense(), "110 1000 1110");
}

TEST_F(PeriodDialogTest, FailedComputationIsShownAndNotAccepted) {
    workspace.unit.exec("INSERT INTO kamoku (code, FlgA, FlgB, FlgC) VALUES ('X9', 0, 1, 0)");
    const int result = open(true, [&](PeriodDialog& dialog) { dialog.runButton()->click(); });
    EXPECT_EQ(result, PeriodDialog::ResultNo);
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_TRUE(Dialogs::shownTexts().first().startsWith("集計できませんでした。"));
    EXPECT_TRUE(Dialogs::shownTexts().first().contains("X9"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
