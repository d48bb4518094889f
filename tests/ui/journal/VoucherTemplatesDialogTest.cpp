// The template dialog driven as a user would: the two buttons by mode, a voucher stored under
// a template typed into the list, a template read into a new voucher, cancelling, and the list
// edited in place.

#include "journal/EntryTables.h"
#include "journal/MemorizedVouchers.h"
#include "journal/VoucherEntry.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"
#include "ui/journal/VoucherTemplatesDialog.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace mdr;
using namespace mdr::ui;

namespace {

void key(QWidget* target, int code, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

QLineEdit* editorOf(DataGrid* grid) {
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (!editor->isHidden()) return editor;
    return nullptr;
}

// Types into the current cell (F2 opens its editor) and confirms with Enter.
void typeAndEnter(DataGrid* grid, const QString& text) {
    if (!editorOf(grid)) key(grid, Qt::Key_F2);
    QLineEdit* editor = editorOf(grid);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(text);
    key(editor, Qt::Key_Return);
}

QString cell(DataGrid* grid, int row, int column) {
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

QStringList templateRows(const Database& unit) {
    QStringList rows;
    for (const MemorizedTemplate& entry : MemorizedVouchers(unit).list())
        rows << QStringLiteral("%1 %2 %3").arg(entry.ID).arg(entry.Name).arg(entry.lineCount);
    return rows;
}

class VoucherTemplatesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::startScript();
        workspace.openMaster();
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.openUnit();
        workspace.state.fiscalStart = QDate(2025, 1, 1);
        workspace.state.taxMode = kTaxModeGeneral;
        fillTaxLabels(workspace.state);
        entry.today = [] { return QDate(2025, 6, 1); };
        entry.mode = EntryMode::NewVoucher;
        entry.prepareEntryTables();
        entry.firstActivation();
    }
    void TearDown() override {
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    // Writes a voucher (lines at the given positions: debit code and amount, credit code and
    // amount, category of the debit) and opens it for correction.
    void correctVoucher(const std::vector<std::tuple<int, QString, int, QString, int, QString>>& lines) {
        std::vector<EntryRow> rows = readEntryRows(workspace.master);
        for (EntryRow& row : rows) {
            EntryRow blank;
            blank.SNo = row.SNo;
            blank.Sub_No = row.Sub_No;
            row = blank;
        }
        for (const auto& [position, lcode, lamount, rcode, ramount, category] : lines) {
            EntryRow& row = rows.at(position - 1);
            row.debit.code = lcode;
            if (!lcode.isEmpty()) row.debit.amount = Money::fromYen(lamount);
            row.credit.code = rcode;
            if (!rcode.isEmpty()) row.credit.amount = Money::fromYen(ramount);
            row.debit.category = category;
        }
        fillEntryRows(workspace.master, rows);
        entry.dateFields = EntryDateFields::of(QDate(2025, 6, 1));
        PutOutcome put = entry.writeVoucher();
        ASSERT_TRUE(put.ok()) << put.message.toStdString();
        entry.openForCorrection(put.SNo);
    }

    // Shows the dialog through the modal seam; `user` acts on it and returns how a modal loop
    // would end. Returns the dialog's result.
    int open(VoucherTemplatesDialog& dialog, const std::function<int(VoucherTemplatesDialog&)>& user) {
        Modal::setRunner([&](QDialog& shown) {
            QApplication::processEvents();
            return user(static_cast<VoucherTemplatesDialog&>(shown));
        });
        return Modal::run(dialog);
    }

    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    VoucherEntry entry{workspace.state, workspace.master, workspace.unit};
};

TEST_F(VoucherTemplatesDialogTest, TheButtonsFollowTheEntryMode) {
    const struct {
        int newEntryMode;
        bool store, choose;
    } cases[] = {{0, true, false}, {1, false, true}};
    for (const auto& c : cases) {
        entry.mode = c.newEntryMode == 1 ? EntryMode::NewVoucher : EntryMode::Correction;
        VoucherTemplatesDialog dialog(workspace, entry, nullptr);
        open(dialog, [&](VoucherTemplatesDialog& shown) {
            EXPECT_EQ(shown.storeButton()->isVisibleTo(&shown), c.store) << c.newEntryMode;
            EXPECT_EQ(shown.chooseButton()->isVisibleTo(&shown), c.choose) << c.newEntryMode;
            EXPECT_TRUE(shown.cancelButton()->isVisibleTo(&shown));
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ShiwakeMem3"));
        EXPECT_EQ(dialog.storeButton()->text(), QStringLiteral("登　録"));
        EXPECT_EQ(dialog.chooseButton()->text(), QStringLiteral("選　択"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("↓キーを押して追加登録が出来ます。登録したい場所にカーソルポインタを移動させて、"
                                 "「登録」ボタンを押してください。"));
        EXPECT_EQ(dialog.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("登録ｺｰﾄﾞ"));
        EXPECT_EQ(dialog.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("名　　称"));
        for (const char* name : {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost"})
            EXPECT_NE(dialog.findChild<QToolButton*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

TEST_F(VoucherTemplatesDialogTest, AVoucherStoredInCorrectionIsReadIntoTheNextNewVoucher) {
    correctVoucher({{1, "5020", 10000, "", 0, "3"}, {2, "6100", 500, "", 0, ""}, {4, "", 0, "1110", 10500, ""}});

    // Correction: the down-arrow key adds a row; number and name typed with Enter; "登　録".
    VoucherTemplatesDialog storing(workspace, entry, nullptr);
    int result = open(storing, [&](VoucherTemplatesDialog& shown) {
        DataGrid* grid = shown.grid();
        EXPECT_EQ(grid->rowCount(), 0);
        shown.appendRow();
        EXPECT_EQ(grid->rowCount(), 1);
        typeAndEnter(grid, QStringLiteral("7"));
        EXPECT_EQ(grid->currentColumn(), 1);  // from the number to the name
        typeAndEnter(grid, QStringLiteral("仕入と雑費"));
        EXPECT_EQ(grid->currentColumn(), 0);  // the last row: written, back to its number
        EXPECT_EQ(templateRows(workspace.unit), QStringList{"7 仕入と雑費 0"});
        shown.storeButton()->click();
        return int(QDialog::Rejected);  // unused: the dialog closed itself
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(storing.templateChosen(), 1);
    EXPECT_EQ(templateRows(workspace.unit), QStringList{"7 仕入と雑費 3"});

    // Storing again under the same template replaces its lines.
    correctVoucher({{1, "6100", 800, "1110", 800, ""}});
    VoucherTemplatesDialog again(workspace, entry, nullptr);
    open(again, [&](VoucherTemplatesDialog& shown) {
        shown.storeButton()->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(again.templateChosen(), 1);
    EXPECT_EQ(templateRows(workspace.unit), QStringList{"7 仕入と雑費 1"});
    correctVoucher({{1, "5020", 10000, "", 0, "3"}, {2, "6100", 500, "", 0, ""}, {4, "", 0, "1110", 10500, ""}});
    VoucherTemplatesDialog third(workspace, entry, nullptr);
    open(third, [&](VoucherTemplatesDialog& shown) {
        shown.storeButton()->click();
        return int(QDialog::Rejected);
    });

    // New entry: "選　択" fills the buffer; the entry screen then refills its grid from it.
    entry.startNewEntry();
    const int newNumber = entry.currentVoucherNo;
    VoucherTemplatesDialog reading(workspace, entry, nullptr);
    result = open(reading, [&](VoucherTemplatesDialog& shown) {
        shown.storeButton()->click();  // no storing in new-entry mode
        EXPECT_TRUE(shown.isVisible());
        shown.chooseButton()->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(reading.templateChosen(), 1);
    EXPECT_EQ(templateRows(workspace.unit), QStringList{"7 仕入と雑費 3"});
    entry.refillEntryTable();
    std::vector<EntryRow> rows = readEntryRows(workspace.master);
    EXPECT_EQ(rows[0].SNo, newNumber);
    EXPECT_EQ(rows[0].debit.code, QStringLiteral("5020"));
    EXPECT_EQ(rows[0].debit.category, QStringLiteral("3"));
    EXPECT_TRUE(rows[0].debit.taxFlag.isEmpty());
    EXPECT_EQ(rows[1].debit.code, QStringLiteral("6100"));
    EXPECT_EQ(rows[2].credit.code, QStringLiteral("1110"));
    EXPECT_TRUE(rows[3].credit.code.isEmpty());
    EXPECT_EQ(entry.totals.debit, Money::fromYen(10500));
}

TEST_F(VoucherTemplatesDialogTest, CancellingLeavesTheBufferAsItWas) {
    VoucherLineArray line;
    line[0].debit.code = QStringLiteral("6100");
    line[0].debit.amount = Money::fromYen(300);
    MemorizedVouchers(workspace.unit).store(1, line);
    entry.voucherLines[0].tekiyou1 = QStringLiteral("typed");
    const VoucherLineArray before = entry.voucherLines;

    for (bool byEscape : {false, true}) {
        VoucherTemplatesDialog dialog(workspace, entry, nullptr);
        int result = open(dialog, [&](VoucherTemplatesDialog& shown) {
            EXPECT_EQ(shown.grid()->rowCount(), 1);
            if (byEscape)
                key(&shown, Qt::Key_Escape);
            else
                shown.cancelButton()->click();
            EXPECT_FALSE(shown.isVisible());
            return int(QDialog::Accepted);  // unused: the dialog closed itself
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(dialog.templateChosen(), 0);
        for (int i = 0; i < kVoucherLineCount; ++i) {
            EXPECT_EQ(entry.voucherLines[i].debit.code, before[i].debit.code);
            EXPECT_EQ(entry.voucherLines[i].tekiyou1, before[i].tekiyou1);
        }
    }
}

TEST_F(VoucherTemplatesDialogTest, TheListIsEditedInPlace) {
    MemorizedVouchers templates(workspace.unit);
    VoucherLineArray lines;
    lines[0].debit.code = QStringLiteral("6100");
    lines[0].debit.amount = Money::fromYen(300);
    templates.store(1, lines);
    templates.store(2, lines);
    templates.rename(1, QStringLiteral("家賃"));

    VoucherTemplatesDialog dialog(workspace, entry, nullptr);
    open(dialog, [&](VoucherTemplatesDialog& shown) {
        DataGrid* grid = shown.grid();
        EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("家賃"));

        // A new name is written when Enter leaves the row for the next row's number.
        grid->setCurrentCell(0, 1);
        typeAndEnter(grid, QStringLiteral("事務所家賃"));
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 0);
        EXPECT_EQ(templateRows(workspace.unit), (QStringList{"1 事務所家賃 1", "2  1"}));

        // A number in use is refused and the cursor stays; a free one takes the lines along.
        typeAndEnter(grid, QStringLiteral("1"));
        key(grid, Qt::Key_Up);
        EXPECT_EQ(Dialogs::shownTexts().value(0), QString::fromUtf8(kTemplateIdTaken));
        EXPECT_EQ(grid->currentRow(), 1);
        grid->setCurrentCell(1, 0);
        typeAndEnter(grid, QStringLiteral("5"));
        key(grid, Qt::Key_Up);
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(templateRows(workspace.unit), (QStringList{"1 事務所家賃 1", "5  1"}));

        // A row added and left untouched goes away; the navigator's insert and post store one
        // under the next number.
        grid->setCurrentCell(1, 0);
        key(grid, Qt::Key_Down);
        EXPECT_EQ(grid->rowCount(), 3);
        key(grid, Qt::Key_Up);
        EXPECT_EQ(grid->rowCount(), 2);
        shown.findChild<QToolButton*>(QStringLiteral("nbInsert"))->click();
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->currentRow(), 1);
        grid->setCurrentCell(1, 1);
        typeAndEnter(grid, QStringLiteral("給与"));
        EXPECT_EQ(templateRows(workspace.unit), (QStringList{"1 事務所家賃 1", "5  1", "6 給与 0"}));

        // Deleting asks first; on No nothing goes, on Yes the template goes with its lines.
        shown.findChild<QToolButton*>(QStringLiteral("nbFirst"))->click();
        Dialogs::queueAnswer(false);
        shown.findChild<QToolButton*>(QStringLiteral("nbDelete"))->click();
        EXPECT_EQ(grid->rowCount(), 3);
        shown.findChild<QToolButton*>(QStringLiteral("nbDelete"))->click();
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(templateRows(workspace.unit), (QStringList{"5  1", "6 給与 0"}));
        EXPECT_EQ(workspace.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM DMem WHERE SNo = 1")).toInt(), 0);

        // A name still being typed is written when the focus leaves the grid...
        QApplication::setActiveWindow(&shown);
        grid->setCurrentCell(0, 1);
        grid->setFocus();
        key(grid, Qt::Key_F2);
        editorOf(grid)->setText(QStringLiteral("給与・賞与"));
        shown.cancelButton()->setFocus();
        EXPECT_EQ(templateRows(workspace.unit), (QStringList{"5  1", "6 給与・賞与 0"}));

        // ...and when the dialog closes.
        EXPECT_EQ(cell(grid, 1, 0), QStringLiteral("5"));
        grid->setCurrentCell(1, 1);
        key(grid, Qt::Key_F2);
        editorOf(grid)->setText(QStringLiteral("賞与"));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(dialog.templateChosen(), 0);
    EXPECT_EQ(templateRows(workspace.unit), (QStringList{"5 賞与 1", "6 給与・賞与 0"}));
}

}  // namespace
