// The opening balances, previous-year figures, new fiscal year and refresh screens opened from
// the main menu and driven by keys and clicks: what lands in the unit and what the screens show.

#include "support/MainMenuFixture.h"
#include "ui/widgets/RecordGrid.h"
#include "ui/yearend/NewFiscalYearDialog.h"
#include "ui/yearend/OpeningBalancesScreen.h"
#include "ui/yearend/PreviousYearScreen.h"
#include "ui/yearend/RefreshFromPreviousYearDialog.h"
#include "ui/yearend/SubAccountOpeningScreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace mdr::test {
namespace {

using namespace mdr::ui;

// Each test starts with one registered unit selected and no recorded dialog texts. The year comes
// from the unit's fiscal start and is used to build dates and expected closing dates.
class YearEndScreens : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        registerUnit(QStringLiteral("令和8年度"), QStringLiteral("unit/"));
        startWindow();
        clickUnit(0);
        // An ASSERT in SetUp stops the test when no unit is selected, since every test reads or
        // writes workspace.unit.
        ASSERT_TRUE(workspace.state.unitSelected());
        year = workspace.state.fiscalStart.year();
        Dialogs::clearShown();
    }
    // Clears any file chooser a test installed, so the stub does not carry over into later tests.
    void TearDown() override { RefreshFromPreviousYearDialog::setFileChooser({}); }

    static void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // On a miss this records a failure and falls back to row 0, so the test goes on reporting
    // instead of crashing on a null item.
    static int rowOf(const RecordGrid* grid, const char* code) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == QLatin1String(code)) return row;
        ADD_FAILURE() << "no row " << code;
        return 0;
    }
    // Types an amount into the amount cell of a line and presses Enter.
    static void typeAmount(RecordGrid* grid, const char* code, const QString& text) {
        grid->setCurrentCell(rowOf(grid, code), 2);
        key(grid, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : grid->viewport()->findChildren<QLineEdit*>())
            if (!open->isHidden()) editor = open;
        // The code is attached to the failure so a missing editor names the line; ASSERT returns
        // from this helper only.
        ASSERT_NE(editor, nullptr) << code;
        editor->setText(text);
        key(editor, Qt::Key_Return, QStringLiteral("\r"));
    }
    // Reads the displayed amount, which carries thousands separators (for example "200,000"), not
    // the stored value.
    static QString cell(const RecordGrid* grid, const char* code) { return grid->item(rowOf(grid, code), 2)->text(); }

    // Reads the column straight from kamoku, bypassing the screen. The column name is passed
    // through quoteIdentifier because names such as "期首繰越" are not plain identifiers. A missing
    // code gives "no row", which stays distinct from an empty value.
    QString stored(const char* code, const char* column) const {
        Statement row = workspace.unit.prepare(
            QStringLiteral("SELECT %1 FROM kamoku WHERE code = :c").arg(quoteIdentifier(QString::fromUtf8(column))));
        row.bind(":c", QString::fromLatin1(code));
        return row.step() ? row.text(0) : QStringLiteral("no row");
    }
    // Inserts a single-line entry with the same amount on both the Lkingaku and Rkingaku sides.
    void post(int sno, const QString& date, const char* debit, const char* credit, int amount) const {
        Statement insert = workspace.unit.prepare(
            QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgU) "
                           "VALUES (:s, 1, :d, :l, :r, :a, :a, 0)"));
        insert.bind(":s", sno).bind(":d", date).bind(":l", QString::fromLatin1(debit));
        insert.bind(":r", QString::fromLatin1(credit)).bind(":a", amount).run();
    }

    int year = 0;
};

TEST_F(YearEndScreens, OpeningBalancesAreTypedDerivedAndFedBySubAccounts) {
    // Two sub-accounts are added under 1120 and FlgD is set on it. 2000 is preset to 99, which the
    // screen is expected to clear as it opens.
    workspace.unit.execScript(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', 'A銀行'), ('1120', '002', "
        "'B銀行'); UPDATE kamoku SET FlgD = 1 WHERE code = '1120'; UPDATE kamoku SET \"期首繰越\" = 99 WHERE code = "
        "'2000'"));
    int subScreens = 0;
    // Each dialog the menu opens comes through here, and the returned int stands in for its
    // result; unrelated dialogs are rejected.
    onScreen = [&](QDialog& dialog) {
        if (auto* sub = qobject_cast<SubAccountOpeningScreen*>(&dialog)) {
            ++subScreens;
            sub->show();
            EXPECT_EQ(sub->findChild<QLineEdit*>(QStringLiteral("DBEdit1"))->text(), QStringLiteral("普通預金１"));
            // The two amounts, 1000 and 2000, give the 3,000 that 1120 is expected to show once
            // the sub-account screen closes.
            typeAmount(sub->grid(), "001", QStringLiteral("1000"));
            typeAmount(sub->grid(), "002", QStringLiteral("2000"));
            click(*sub, QStringLiteral("BitBtn1"));
            return sub->result();
        }
        auto* screen = qobject_cast<OpeningBalancesScreen*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        screen->show();
        RecordGrid* grid = screen->grid();
        EXPECT_EQ(cell(grid, "2000"), QString()) << "a heading of zero accounts is cleared as the screen opens";

        typeAmount(grid, "1110", QStringLiteral("200000"));
        EXPECT_EQ(grid->currentRow(), rowOf(grid, "1110") + 1) << "Enter moves to the next row";
        // The amount is already in the unit right after Enter, before the screen closes.
        EXPECT_EQ(stored("1110", "期首繰越"), QStringLiteral("200000"));
        EXPECT_EQ(screen->debitTotal()->text(), QStringLiteral("200,000"));
        typeAmount(grid, "3010", QStringLiteral("500000"));
        EXPECT_EQ(screen->creditTotal()->text(), QStringLiteral("500,000"));

        // Derived lines and lines fed by sub-accounts take no typing, and show it.
        for (const char* code : {"1000", "1120", "3520"})
            EXPECT_FALSE(grid->item(rowOf(grid, code), 2)->flags() & Qt::ItemIsEditable) << code;
        EXPECT_EQ(grid->item(rowOf(grid, "1000"), 1)->foreground().color(), QColor(Qt::blue));
        EXPECT_EQ(grid->item(rowOf(grid, "1000"), 1)->background().color(), QColor(193, 222, 253));
        EXPECT_EQ(grid->item(rowOf(grid, "1120"), 1)->foreground().color(), QColor(Qt::red));

        grid->setCurrentCell(rowOf(grid, "1110"), 2);
        EXPECT_TRUE(screen->subAccountButton()->isHidden());
        grid->setCurrentCell(rowOf(grid, "1120"), 2);
        EXPECT_FALSE(screen->subAccountButton()->isHidden());
        click(*screen, QStringLiteral("Button3"));
        EXPECT_EQ(cell(grid, "1120"), QStringLiteral("3,000"));

        click(*screen, QStringLiteral("Button1"));
        // 203,000 is the 200,000 typed into 1110 plus the 3,000 carried in from 1120's
        // sub-accounts. The debit total rises by the same 3,000, while the credit side keeps its
        // 500,000.
        EXPECT_EQ(cell(grid, "1100"), QStringLiteral("203,000"));
        EXPECT_EQ(cell(grid, "1000"), QStringLiteral("203,000"));
        EXPECT_EQ(screen->debitTotal()->text(), QStringLiteral("203,000"));
        EXPECT_EQ(screen->creditTotal()->text(), QStringLiteral("500,000"));
        click(*screen, QStringLiteral("BitBtn1"));
        return screen->result();
    };
    clickMenu("Button3");
    EXPECT_EQ(subScreens, 1);
    EXPECT_EQ(stored("1120", "期首繰越"), QStringLiteral("3000"));
    // 9910 ends up holding the same 203,000 as the debit total once the screen is closed.
    EXPECT_EQ(stored("9910", "期首繰越"), QStringLiteral("203000"));
    EXPECT_EQ(stored("2000", "期首繰越"), QString());
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(YearEndScreens, PreviousYearFiguresAreTypedAndDerivedOnBothTabs) {
    workspace.unit.execScript(
        QStringLiteral("INSERT INTO kamoku (code, \"科目名\", FlgA, FlgB, FlgC) VALUES ('7000', '製造原価', 3, 3, 0), "
                       "('7010', '材料費', 0, 3, 0); UPDATE kamoku SET \"当初予算\" = 70 WHERE code = '6010'"));
    onScreen = [&](QDialog& dialog) {
        auto* screen = qobject_cast<PreviousYearScreen*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        screen->show();
        RecordGrid* profit = screen->grid(0);
        EXPECT_EQ(stored("6010", "予算"), QStringLiteral("70")) << "a carried figure is derived as the screen opens";
        typeAmount(profit, "4010", QStringLiteral("1000000"));
        typeAmount(profit, "5020", QStringLiteral("600000"));
        // 600,070 is the 600,000 typed into 5020 plus 6010's carried 70.
        EXPECT_EQ(screen->debitTotal()->text(), QStringLiteral("600,070"));
        EXPECT_EQ(screen->creditTotal()->text(), QStringLiteral("1,000,000"));
        EXPECT_FALSE(profit->item(rowOf(profit, "5050"), 2)->flags() & Qt::ItemIsEditable);
        click(*screen, QStringLiteral("Button1"));
        // 400,000 is 1,000,000 on 4010 less 600,000 on 5020.
        EXPECT_EQ(cell(profit, "5050"), QStringLiteral("400,000"));
        EXPECT_EQ(cell(profit, "4000"), QStringLiteral("1,000,000"));

        screen->tabs()->setCurrentIndex(1);
        RecordGrid* cost = screen->grid(1);
        EXPECT_FALSE(cost->item(rowOf(cost, "7000"), 2)->flags() & Qt::ItemIsEditable);
        typeAmount(cost, "7010", QStringLiteral("300"));
        click(*screen, QStringLiteral("BitBtn1"));
        return screen->result();
    };
    clickMenu("Button5");
    EXPECT_EQ(stored("5020", "予算"), QStringLiteral("600000"));
    // Heading 7000 only receives 7010's 300 when the screen closes.
    EXPECT_EQ(stored("7000", "予算"), QStringLiteral("300")) << "closing derives the headings";
}

TEST_F(YearEndScreens, TheNewFiscalYearIsMadeRegisteredAndTheListReadAgain) {
    // Two entries are dated from the unit's year: one in March and one in the following January.
    post(1, QStringLiteral("%1-03-01").arg(year), "1110", "4010", 5000);
    post(2, QStringLiteral("%1-01-05").arg(year + 1), "1110", "4010", 2200);
    int shown = 0;
    onScreen = [&](QDialog& dialog) {
        auto* screen = qobject_cast<NewFiscalYearDialog*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("令和8年度"));
        EXPECT_EQ(screen->closingDate(), QDate(year, 12, 31));
        EXPECT_EQ(screen->folderEdit()->text(), QStringLiteral("unit/"));
        EXPECT_FALSE(screen->runButton()->isEnabled()) << "until the cursor has been in the folder field";
        // A synthetic FocusIn stands in for the cursor entering the folder field, which is what
        // enables the run button.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(screen->folderEdit(), &focus);
        EXPECT_TRUE(screen->runButton()->isEnabled());
        screen->nameEdit()->setText(QStringLiteral("令和9年度"));
        // The first showing covers both refusals: the preset folder "unit/" already exists, and
        // after changing to "next/" the question gets a No. Nothing is created and the dialog is
        // rejected.
        if (shown == 1) {
            // The folder as preset exists; then a No to the question.
            click(*screen, QStringLiteral("BitBtn1"));
            EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kRollOverFolderExists));
            screen->folderEdit()->setText(QStringLiteral("next/"));
            Dialogs::queueAnswer(false);
            click(*screen, QStringLiteral("BitBtn1"));
            EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kRollOverQuestion));
            EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("next"))));
            return int(QDialog::Rejected);
        }
        screen->folderEdit()->setText(QStringLiteral("next/"));
        // The second showing answers Yes, so the new unit is made in "next/".
        Dialogs::queueAnswer(true);
        click(*screen, QStringLiteral("BitBtn1"));
        EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kRollOverDone));
        return screen->result();
    };
    clickMenu("Button8");
    EXPECT_TRUE(workspace.state.unitSelected()) << "nothing was made: the selection stays";
    clickMenu("Button8");
    EXPECT_EQ(shown, 2);
    // After a roll-over the selection is cleared, the pages switch to index 1, and the unit list
    // is read again so it shows the new name.
    EXPECT_FALSE(workspace.state.unitSelected());
    EXPECT_EQ(window->pages()->currentIndex(), 1);
    auto* item = window->unitList()->findChild<QAbstractButton*>(QStringLiteral("RadioItem1"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text().contains(QStringLiteral("令和9年度"))) << item->text().toStdString();
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("next/mdrE5Data.db"))).isFile());
}

TEST_F(YearEndScreens, TheRefreshTakesTheChosenDatabaseAndCloses) {
    Database older;
    // The older unit is closed after its one row is written, so the refresh can open that database
    // file.
    const QString folder = dir.makeUnit(QStringLiteral("older"), older);
    older.exec(QStringLiteral("INSERT INTO kamoku (code, FlgB, \"残高合計\") VALUES ('1110', 1, 4321)"));
    older.close();
    // The stub returns the older unit's database path, so Button2 fills the field without a real
    // file dialog.
    RefreshFromPreviousYearDialog::setFileChooser(
        [&](QWidget*, const QString&) { return folder + QStringLiteral("mdrE5Data.db"); });
    onScreen = [&](QDialog& dialog) {
        auto* screen = qobject_cast<RefreshFromPreviousYearDialog*>(&dialog);
        if (!screen) return int(QDialog::Rejected);
        // With the path field still empty, Button1 only shows kRefreshNoPath and the dialog's
        // result stays Rejected.
        click(*screen, QStringLiteral("Button1"));
        EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kRefreshNoPath));
        EXPECT_EQ(screen->result(), int(QDialog::Rejected));
        click(*screen, QStringLiteral("Button2"));
        EXPECT_EQ(screen->folderEdit()->text(), folder + QStringLiteral("mdrE5Data.db"));
        click(*screen, QStringLiteral("Button1"));
        EXPECT_EQ(Dialogs::shownTexts().last(), QString::fromUtf8(kRefreshDone));
        return screen->result();
    };
    clickMenu("Button21");
    // The 4321 held in the older unit's "残高合計" for 1110 is expected in this unit's "期首繰越".
    EXPECT_EQ(stored("1110", "期首繰越"), QStringLiteral("4321"));
}

}  // namespace
}  // namespace mdr::test
