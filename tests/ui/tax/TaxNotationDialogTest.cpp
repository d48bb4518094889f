// "消費税設定" driven as a user would: the list seeded on first opening, a choice by the button
// or a double click handed over in gFlgX / gFlgXmei, nothing chosen giving 0, and names edited,
// items added and deleted in the grid.

#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "tax/SpecialNotationStore.h"
#include "ui/tax/TaxNotationDialog.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace mdr;
using namespace mdr::ui;

namespace {

void clickCell(DataGrid* grid, int row, int column, bool twice = false) {
    QPoint at = grid->visualItemRect(grid->item(row, column)).center();
    QWidget* viewport = grid->viewport();
    auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (twice) {
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

QLineEdit* openEditor(DataGrid* grid) {
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return editor;
    return nullptr;
}

// F2 on the current cell unless it is being edited already, then replace its text by typing.
void typeIntoCurrentCell(DataGrid* grid, const QString& text) {
    if (!openEditor(grid)) press(grid, Qt::Key_F2);
    QLineEdit* editor = openEditor(grid);
    ASSERT_NE(editor, nullptr);
    press(editor, Qt::Key_A, Qt::ControlModifier);
    press(editor, 0, Qt::NoModifier, text);
}

QString cellText(DataGrid* grid, int row, int column) {
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

class TaxNotationDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database unit;
        workspace.state.unitDataPath = dir.makeUnit(QStringLiteral("u"), unit);
        workspace.openUnit();
    }
    void TearDown() override { Modal::setRunner({}); }

    // Opens the screen modally; `user` acts on it and returns how the modal loop would end.
    int open(TaxNotationDialog& screen, std::function<int(TaxNotationDialog&)> user) {
        Modal::setRunner([&](QDialog& dialog) {
            QApplication::processEvents();
            return user(static_cast<TaxNotationDialog&>(dialog));
        });
        return Modal::run(screen);
    }

    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
};

}  // namespace

TEST_F(TaxNotationDialogTest, ChoosingAnItemHandsItsIdAndNameOver) {
    TaxNotationDialog screen(workspace, nullptr);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("消費税設定"));
    auto* choose = screen.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->text(), QStringLiteral("伝票に登録"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("下記名称は変更できます。"));

    // First opening seeds the list; picking the third row and pressing the button chooses it.
    int result = open(screen, [&](TaxNotationDialog& shown) {
        DataGrid* grid = shown.grid();
        EXPECT_EQ(grid->rowCount(), 9);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("記載事項等の名称"));
        EXPECT_EQ(grid->columnWidth(1), 300);
        EXPECT_EQ(cellText(grid, 8, 0), QStringLiteral("9"));
        EXPECT_EQ(cellText(grid, 8, 1), QStringLiteral("従業員等の出張旅費等"));
        clickCell(grid, 2, 1);
        choose->click();
        return int(QDialog::Rejected);  // unused: the screen closed itself
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(screen.gFlgX, 3);
    EXPECT_EQ(screen.gFlgXmei, QStringLiteral("古物の購入"));
    EXPECT_EQ(SpecialNotationStore(workspace.unit).list().size(), 9);

    // A double click chooses the row under the mouse.
    open(screen, [&](TaxNotationDialog& shown) {
        EXPECT_EQ(shown.gFlgX, 0);  // each opening starts without a choice
        clickCell(shown.grid(), 6, 1, true);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(screen.gFlgX, 7);
    EXPECT_EQ(screen.gFlgXmei, QStringLiteral("自販機等からの購入"));

    // Closed without choosing (close button or Esc): 0 and empty.
    result = open(screen, [&](TaxNotationDialog& shown) {
        clickCell(shown.grid(), 4, 1);
        press(&shown, Qt::Key_Escape);
        EXPECT_FALSE(shown.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(screen.gFlgX, 0);
    EXPECT_TRUE(screen.gFlgXmei.isEmpty());
    EXPECT_EQ(SpecialNotationStore(workspace.unit).list().size(), 9);  // seeded only once
}

TEST_F(TaxNotationDialogTest, NamesAreEditedItemsAddedAndDeletedInTheGrid) {
    SpecialNotationStore store(workspace.unit);
    TaxNotationDialog screen(workspace, nullptr);

    // A renamed item is saved, cut to twenty characters, and chosen with its new name.
    open(screen, [&](TaxNotationDialog& shown) {
        DataGrid* grid = shown.grid();
        clickCell(grid, 1, 1);
        typeIntoCurrentCell(grid, QStringLiteral("美術館・博物館の入場券及び催事の観覧券等の購入"));
        shown.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        return int(QDialog::Rejected);
    });
    const QString cut = QStringLiteral("美術館・博物館の入場券及び催事の観覧券等");
    EXPECT_EQ(store.name(2), cut);
    EXPECT_EQ(screen.gFlgX, 2);
    EXPECT_EQ(screen.gFlgXmei, cut);

    // The navigator: a new item gets the next ID and is named at once; the first one is deleted.
    open(screen, [&](TaxNotationDialog& shown) {
        DataGrid* grid = shown.grid();
        EXPECT_EQ(cellText(grid, 1, 1), cut);
        shown.findChild<QToolButton*>(QStringLiteral("nbInsert"))->click();
        EXPECT_EQ(grid->rowCount(), 10);
        EXPECT_EQ(grid->currentRow(), 9);
        EXPECT_EQ(cellText(grid, 9, 0), QStringLiteral("10"));
        typeIntoCurrentCell(grid, QStringLiteral("自動販売機"));
        shown.findChild<QToolButton*>(QStringLiteral("nbPost"))->click();
        EXPECT_EQ(store.name(10), QStringLiteral("自動販売機"));

        // Deleting is asked first: No keeps the item, Yes deletes it.
        Dialogs::startScript();
        clickCell(grid, 0, 1);
        Dialogs::queueAnswer(false);
        shown.findChild<QToolButton*>(QStringLiteral("nbDelete"))->click();
        EXPECT_EQ(grid->rowCount(), 10);
        Dialogs::queueAnswer(true);
        shown.findChild<QToolButton*>(QStringLiteral("nbDelete"))->click();
        EXPECT_EQ(Dialogs::shownTexts().last(), QStringLiteral("この記載事項を削除しますか？"));
        EXPECT_EQ(grid->rowCount(), 9);
        EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("2"));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(screen.gFlgX, 0);
    QVector<SpecialNotationItem> items = store.list();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items.front().id, 2);
    EXPECT_EQ(items.back().id, 10);

    // Some rows left: the defaults do not come back.
    open(screen, [&](TaxNotationDialog& shown) {
        EXPECT_EQ(shown.grid()->rowCount(), 9);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(store.name(1), QString());
}

TEST_F(TaxNotationDialogTest, AnItemMarkedOnAJournalLineIsNotDeleted) {
    SpecialNotationStore store(workspace.unit);
    store.seedIfEmpty();
    workspace.unit.exec(
        QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, FlgX) VALUES (1, 1, '2026-01-05', 2)"));
    TaxNotationDialog screen(workspace, nullptr);
    Dialogs::startScript();
    open(screen, [&](TaxNotationDialog& shown) {
        clickCell(shown.grid(), 1, 1);
        shown.findChild<QToolButton*>(QStringLiteral("nbDelete"))->click();
        EXPECT_EQ(shown.grid()->rowCount(), 9);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(Dialogs::shownTexts(),
              QStringList{QStringLiteral("この記載事項は仕訳で使われているため削除できません。")});
    EXPECT_EQ(store.list().size(), 9);
    EXPECT_FALSE(store.name(2).isEmpty());
}
