// The two journal print dialogs driven as a user would: what they open with, the choices they
// show and store, the run into the print preview, and the date refusals.

#include "core/reports/ReportFixture.h"
#include "engine/AggregationPeriodService.h"
#include "engine/Period.h"
#include "print/reports/JournalPrinter.h"
#include "print/reports/ReportParts.h"
#include "reports/JournalPrintChoices.h"
#include "ui/journal/JournalBookPrintDialog.h"
#include "ui/journal/VoucherPrintDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PeriodFields.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace mdr;
using namespace mdr::ui;

namespace {

class JournalPrintDialogsTest : public ::testing::Test {
protected:
    test::ReportFixture fx;
    int previews = 0;
    int previewPages = 0;
    QString previewTitle;

    void SetUp() override {
        fx.voucher(1, QStringLiteral("2025-04-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1, 2});
        fx.voucher(2, QStringLiteral("2025-04-02"), QStringLiteral("1110"), QStringLiteral("4010"), {1});
        fx.voucher(3, QStringLiteral("2025-05-01"), QStringLiteral("6100"), QStringLiteral("1110"), {1});
        Dialogs::startScript();
    }
    // Opens a dialog through the modal seam; `user` acts on it. A print preview it opens is
    // counted and closed.
    template <class Dialog>
    int open(const std::function<void(Dialog&)>& user) {
        Modal::setRunner([&](QDialog& dialog) {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                ++previews;
                previewTitle = preview->windowTitle();
                if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
                    widget->updatePreview();
                    previewPages = widget->pageCount();
                }
                return int(QDialog::Rejected);
            }
            QApplication::setActiveWindow(&dialog);
            user(static_cast<Dialog&>(dialog));
            return int(QDialog::Accepted);
        });
        const AggregationPeriodService periods(fx.workspace);
        JournalPrintSettings settings(fx.workspace);
        const print::JournalPrinter printer(fx.workspace);
        Dialog dialog(periods, settings, printer, nullptr);
        return Modal::run(dialog);
    }

    static void setPeriod(PeriodFields* period, QDate from, QDate to) {
        const int values[] = {from.year(), from.month(), from.day(), to.year(), to.month(), to.day()};
        for (int i = 0; i < 6; ++i) period->spin(i)->setValue(values[i]);
    }
    QString headPeriod() const {
        Statement row = fx.unit.prepare(QStringLiteral("SELECT \"自期日\", \"至期日\" FROM Head"));
        row.step();
        return row.text(0) + QLatin1Char(' ') + row.text(1);
    }
};

TEST_F(JournalPrintDialogsTest, VoucherDialogOpensWithTheStoredChoicesAndShowsWhatTheyNeed) {
    JournalPrintChoices stored;
    stored.form = kFormA4SevenTwo;
    stored.order = 1;
    stored.kinds = 1;
    stored.fromNumber = QStringLiteral("2");
    stored.toNumber = QStringLiteral("3");
    storeVoucherPrintChoices(fx.master, stored);

    open<VoucherPrintDialog>([](VoucherPrintDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("印刷する伝票番号の範囲"));
        EXPECT_EQ(dialog.formChoice()->checkedId(), kFormA4SevenTwo);
        EXPECT_EQ(dialog.formChoice()->button(2)->text(), QStringLiteral("１伝票印刷／ページ（　20行フォーム）"));
        EXPECT_EQ(dialog.kindsChoice()->checkedId(), 1);
        EXPECT_EQ(dialog.fromNumber()->text(), QStringLiteral("2"));
        EXPECT_EQ(dialog.period()->from(), QDate(2025, 4, 1));
        EXPECT_EQ(dialog.period()->to(), QDate(2025, 4, 30));
        // By number: the number range instead of the period; the receipt only for 20 rows.
        EXPECT_TRUE(dialog.numberBox()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.periodBox()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.receiptBox()->isVisibleTo(&dialog));
        dialog.orderChoice()->button(0)->click();
        dialog.formChoice()->button(kFormA4Twenty)->click();
        EXPECT_TRUE(dialog.periodBox()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.numberBox()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.receiptBox()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("RadioGroup3"))->title(), QStringLiteral("領収書表示"));
    });
    // Closing keeps what the dialog showed.
    const JournalPrintChoices closed = readJournalPrintChoices(fx.master);
    EXPECT_EQ(closed.form, kFormA4Twenty);
    EXPECT_EQ(closed.order, 0);
    EXPECT_EQ(closed.toNumber, QStringLiteral("3"));
}

TEST_F(JournalPrintDialogsTest, VoucherDialogRunsIntoThePreviewAndStoresPeriodAndChoices) {
    open<VoucherPrintDialog>([this](VoucherPrintDialog& dialog) {
        dialog.formChoice()->button(kFormA4SevenTwo)->click();
        dialog.orderChoice()->button(0)->click();
        setPeriod(dialog.period(), QDate(2025, 4, 1), QDate(2025, 5, 31));
        dialog.runButton()->click();
        EXPECT_EQ(previews, 1);
        // Three vouchers, two sheets a page.
        EXPECT_EQ(dialog.shownReport().pageCount(), 2);
        EXPECT_EQ(previewPages, 2);
        EXPECT_EQ(previewTitle, QStringLiteral("仕訳伝票"));

        // By number, "to" empty: nothing to print, and no preview.
        dialog.orderChoice()->button(1)->click();
        dialog.fromNumber()->setText(QStringLiteral("1"));
        dialog.toNumber()->clear();
        dialog.runButton()->click();
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{QString::fromUtf8(print::kNothingToPrint)});
    });
    EXPECT_EQ(headPeriod(), QStringLiteral("2025-04-01 2025-05-31"));
    EXPECT_EQ(readJournalPrintChoices(fx.master).form, kFormA4SevenTwo);
    EXPECT_EQ(readJournalPrintChoices(fx.master).order, 1);
}

TEST_F(JournalPrintDialogsTest, ImpossibleDatesAreRefusedWithoutPrinting) {
    open<VoucherPrintDialog>([this](VoucherPrintDialog& dialog) {
        dialog.orderChoice()->button(0)->click();
        setPeriod(dialog.period(), QDate(2025, 4, 1), QDate(2025, 4, 30));
        dialog.period()->spin(1)->setValue(2);
        dialog.period()->spin(2)->setValue(31);
        dialog.runButton()->click();
    });
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QString::fromUtf8(kPeriodDateRetry)});
    EXPECT_EQ(headPeriod(), QStringLiteral("2025-04-01 2025-04-30"));

    // The journal book checks both dates when a day field is left, and refuses to run.
    Dialogs::clearShown();
    open<JournalBookPrintDialog>([this](JournalBookPrintDialog& dialog) {
        dialog.period()->spin(4)->setValue(2);
        dialog.period()->spin(5)->setFocus(Qt::TabFocusReason);
        dialog.period()->spin(5)->setValue(30);
        dialog.runButton()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{QString::fromUtf8(kPeriodDateWrong)});
        dialog.runButton()->click();
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kPeriodDateRetry));
    });
}

TEST_F(JournalPrintDialogsTest, JournalBookDialogPrintsByDayAndKeepsThePageBreakChoice) {
    storeJournalBookChoice(fx.master, 1);
    open<JournalBookPrintDialog>([this](JournalBookPrintDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("仕訳日記帳の集計期間"));
        EXPECT_EQ(dialog.pageBreakChoice()->checkedId(), 1);
        EXPECT_EQ(dialog.period()->from(), QDate(2025, 4, 1));
        dialog.runButton()->click();
        EXPECT_EQ(dialog.shownReport().pageCount(), 1);  // 連続印刷: both days on one page

        dialog.pageBreakChoice()->button(0)->click();
        setPeriod(dialog.period(), QDate(2025, 4, 1), QDate(2025, 5, 31));
        dialog.runButton()->click();
        EXPECT_EQ(dialog.shownReport().pageCount(), 3);  // 日次改ページ: a page a day
        EXPECT_EQ(previewPages, 3);
        EXPECT_EQ(previewTitle, QStringLiteral("仕訳日記帳"));
    });
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(readJournalPrintChoices(fx.master).pageBreak, 0);
    EXPECT_EQ(headPeriod(), QStringLiteral("2025-04-01 2025-05-31"));
    EXPECT_EQ(fx.unit.scalar(QStringLiteral("SELECT \"施設名\" FROM Head")).toString(), QStringLiteral("山田商店本店"));
}

}  // namespace
