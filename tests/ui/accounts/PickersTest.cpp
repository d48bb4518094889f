// The pickers driven by keys and clicks as the entry screen's user drives them: the account
// picker, the learned debit and credit pickers with the choices they return, the description
// picker and the two sub-account pickers.

#include "accounts/ChartTemplates.h"
#include "accounts/LearnedLists.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/AnySubAccountPicker.h"
#include "ui/accounts/DescriptionPicker.h"
#include "ui/accounts/LearnedCreditPicker.h"
#include "ui/accounts/LearnedDebitPicker.h"
#include "ui/accounts/SubAccountPicker.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace mdr;
using namespace mdr::ui;

namespace {

// Drives each picker dialog of the accounts screens with synthetic key and mouse events. It checks
// the row the picker lands on, whether the picker closes, and what it hands back or stores. The
// fixture replaces the modal runner: when a picker is shown, the runner calls the action
// registered for the dialog's object name and returns the result that action left on the dialog.
// Each test therefore registers its screen actions with on before calling pick, and shown records
// the order of screens so nested pickers can be checked. The learned debit, credit and description
// lists are seeded through LearnedLists on the same unit the pickers read.
void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Keys as a short script: digits and letters as typed, '>' Enter, '!' Esc, 'v' the down arrow.
void keys(QWidget* target, const char* script) {
    // Each character becomes one press and release pair sent synchronously, so the picker has
    // reacted to a key before the next is sent; the loop stops at the terminating null.
    for (const char* c = script; *c; ++c) {
        switch (*c) {
            case '>':
                press(target, Qt::Key_Return, QStringLiteral("\r"));
                break;
            case '!':
                press(target, Qt::Key_Escape, QStringLiteral("\x1b"));
                break;
            case 'v':
                press(target, Qt::Key_Down);
                break;
            default:
                // Qt's key codes for digits and letters equal their uppercase ASCII values, so 'a'
                // is sent as Qt::Key_A with the text "a".
                press(target, QChar::fromLatin1(*c).toUpper().unicode(), QString(QLatin1Char(*c)));
                break;
        }
    }
}

void doubleClickRow(QTableWidget* grid, int row) {
    // The point is the centre of the row's first cell in viewport coordinates, because a table
    // view takes its mouse events on the viewport.
    const QPoint at = grid->visualItemRect(grid->item(row, 0)).center();
    // Press, release and double click are sent in that order; the release reports no buttons held,
    // since the left button has just gone up.
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &twice);
}

QStringList column(QTableWidget* grid, int col) {
    QStringList texts;
    // A row without an item yields an empty string, so the list has one entry per row and its
    // indexes match row numbers.
    for (int r = 0; r < grid->rowCount(); ++r) texts << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
    return texts;
}

QString currentText(QTableWidget* grid, int col = 0) {
    // Empty when there is no current row, which avoids asking for the item of row -1.
    return grid->currentRow() < 0 ? QString() : grid->item(grid->currentRow(), col)->text();
}

class PickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The unit is created and filled by loadChartTemplate with choice 0 before any picker is
        // used, so every test starts from the same chart.
        dir.makeUnit(QStringLiteral("unit"), workspace.unit);
        loadChartTemplate(workspace.unit, dir.path(), 0);
        // Every modal dialog comes here. Its name is logged in shown, and an unregistered name
        // fails the test and is rejected. Otherwise the registered action runs, and whatever
        // result it left on the dialog becomes the exit code.
        Modal::setRunner([this](QDialog& dialog) {
            shown << dialog.objectName();
            auto found = screens.find(dialog.objectName());
            if (found == screens.end()) {
                ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            found->second(dialog);
            return dialog.result();
        });
    }
    // The runner captures this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override { Modal::setRunner({}); }

    // What to do when the screen with this object name is shown.
    void on(const char* objectName, std::function<void(QDialog&)> action) {
        // A later call for the same name replaces the earlier action, which lets one test script
        // several openings of the same picker differently.
        screens[QString::fromLatin1(objectName)] = std::move(action);
    }

    // Built anew on each call, over the same unit the pickers use.
    LearnedLists lists() { return LearnedLists(workspace.unit, 4); }

    // Declared before workspace and settings because members are built in declaration order and
    // workspace needs this directory's path.
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    // Actions by object name; the runner looks dialogs up here.
    std::map<QString, std::function<void(QDialog&)>> screens;
    // Object names of the screens in the order they were shown, kept for the whole test unless
    // cleared.
    QStringList shown;
};

}  // namespace

// Each case starts a pick at a typed prefix, plays its key script inside the picker, then checks
// which row ends up current and whether the picker closed. For example, the three-Enter case
// starts at 1000: the first Enter moves to the heading 1100, the second to 1110, and the third
// chooses 1110 and closes. With "5a1>" the letter is ignored because a digit is pending, the
// digits make 51, and Enter lands on 6000 without closing.
TEST_F(PickersTest, AccountPickerKeys) {
    const struct {
        const char* name;
        const char* start;  // typed prefix the caller positions at
        const char* keys;
        const char* current;  // code of the current row afterwards
        bool closed;
    } cases[] = {
        {"Enter on a posting account chooses it", "1110", ">", "1110", true},
        {"Enter on a heading moves down", "1000", ">", "1100", false},
        {"Enter twice from a heading: down, down, then choose", "1000", ">>>", "1110", true},
        {"the profit row is chosen by Enter", "352", ">", "3520", true},
        {"a total row is not", "3530", ">", "3540", false},
        {"typed code jumps to the nearest and waits", "1110", "61>", "6100", false},
        {"after the jump Enter chooses", "1110", "61>>", "6100", true},
        {"a prefix between codes", "1110", "3515>", "3520", false},
        {"a letter moves down", "1110", "a", "1120", false},
        {"a letter with digits typed does nothing", "1110", "5a", "1110", false},
        {"the typed code is kept across other keys", "1110", "5a1>", "6000", false},
        {"Esc does not cancel, it moves down", "1110", "!", "1120", false},
        {"arrows move as usual", "1110", "vv", "1121", false},
        {"past every code: the last row", "1110", "99999>", "9940", false},
    };
    // One picker serves every case, so a typed buffer left over from one pick would shift the
    // cases after it.
    AccountPicker picker(workspace);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwritten inside the action: true only if the picker is hidden once the keys are
        // played.
        bool closed = true;
        on("kamoku_SEL", [&](QDialog&) {
            keys(picker.grid(), c.keys);
            closed = !picker.isVisible();
        });
        // A choice comes back even when the picker stays open, so the current row is reported
        // whether or not Enter chose it.
        const std::optional<AccountChoice> choice = picker.pick(QString::fromLatin1(c.start));
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->code, QString::fromLatin1(c.current));
        // The name handed back matches the name the picker reports for its current row.
        EXPECT_EQ(choice->name, picker.name());
        EXPECT_EQ(closed, c.closed);
    }
}

TEST_F(PickersTest, AccountPickerHandsBackTheRowAndDrawsHeadingsApart) {
    AccountPicker picker(workspace);
    picker.positionAt(QString());
    EXPECT_EQ(picker.code(), QStringLiteral("1000"));  // an empty prefix: the first row
    picker.positionAt(QStringLiteral("1121"));
    // The name keeps its leading full-width spaces as the grid shows them.
    EXPECT_EQ(picker.name(), QStringLiteral("　　　普通預金２"));

    // Headings, totals, blank lines and the profit rows in blue on light blue.
    auto rowOf = [&](const char* code) { return column(picker.grid(), 0).indexOf(QString::fromLatin1(code)); };
    // rowOf finds a code's row through column 0. Every code in this first list must be drawn in
    // pure blue, and every code in the second list must not.
    for (const char* code : {"1000", "1100", "3520", "3530", "3540", "6810"})
        EXPECT_EQ(picker.grid()->item(rowOf(code), 1)->foreground().color(), QColor(0, 0, 255)) << code;
    for (const char* code : {"1110", "3510", "6100"})
        EXPECT_NE(picker.grid()->item(rowOf(code), 1)->foreground().color(), QColor(0, 0, 255)) << code;

    // A double click chooses a posting account, but neither a heading nor the profit row.
    for (const char* code : {"1000", "3520", "6110"}) {
        SCOPED_TRACE(code);
        // Only the posting account 6110 closes the picker. For the heading and the profit row the
        // picker stays open, and the choice is not checked.
        bool closed = false;
        on("kamoku_SEL", [&](QDialog&) {
            doubleClickRow(picker.grid(), rowOf(code));
            closed = !picker.isVisible();
        });
        const std::optional<AccountChoice> choice = picker.pick(QStringLiteral("1110"));
        EXPECT_EQ(closed, QLatin1String(code) == QLatin1String("6110"));
        if (closed) {
            EXPECT_EQ(choice->code, QStringLiteral("6110"));
        }
    }

    // Digits typed before a double click do not linger into the next opening.
    on("kamoku_SEL", [&](QDialog&) {
        // The 4 is typed and the double click closes the picker before any Enter, so the 4 would
        // still be pending if the buffer survived.
        keys(picker.grid(), "4");
        doubleClickRow(picker.grid(), rowOf("1110"));
    });
    picker.pick(QString());
    // Had the 4 survived, this script would build 461 instead of 61, and Enter would not land on
    // 6100.
    on("kamoku_SEL", [&](QDialog&) { keys(picker.grid(), "61>"); });
    EXPECT_EQ(picker.pick(QString())->code, QStringLiteral("6100"));
}

// Seeds the learned debit list with 1120, 5020 and 1110, recorded in that order; the picker lists
// the most recent first.
class LearnedDebitPickerTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        // The recording order fixes the stored positions checked below: 1110 at position 1 and
        // 1120 at position 3.
        for (const char* code : {"1120", "5020", "1110"}) lists().recordDebitAccount(QString::fromLatin1(code));
    }
    // The list as stored, codes in position order.
    QStringList stored() {
        QStringList codes;
        // Each entry is the position followed by the code, so 11110 reads as position 1, code
        // 1110.
        for (const LearnedAccount& row : lists().debitAccounts()) codes << QString::number(row.position) + row.code;
        return codes;
    }
    // The code of the choice; "-" for none.
    QString pickedCode() {
        // Shows "no choice" as "-", so results compare as plain strings.
        const std::optional<AccountChoice> choice = picker.pick();
        return choice ? choice->code : QStringLiteral("-");
    }

    // Constructed with the fixture, before SetUp creates the unit and seeds the list, so the rows
    // it shows must be read when pick opens it.
    LearnedDebitPicker picker{workspace};
};

TEST_F(LearnedDebitPickerTest, EnterChoosesTheCurrentRow) {
    on("WKTBL0", [&](QDialog&) {
        EXPECT_EQ(column(picker.grid(), 0), (QStringList{"1110", "5020", "1120"}));
        EXPECT_EQ(column(picker.grid(), 1)[1], QStringLiteral("　　仕　　　　　入"));
        // v moves from 1110 to 5020, and Enter chooses it.
        keys(picker.grid(), "v>");
    });
    const std::optional<AccountChoice> choice = picker.pick();
    ASSERT_TRUE(choice);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(choice->code, QStringLiteral("5020"));
    EXPECT_EQ(choice->name, QStringLiteral("　　仕　　　　　入"));
    EXPECT_EQ(stored(), (QStringList{"11110", "25020", "31120"}));  // choosing does not record
}

TEST_F(LearnedDebitPickerTest, EscAndCancelChooseNothingAndChangeNothing) {
    // Both ways out are tried on the same picker after moving the cursor; neither may touch the
    // stored list.
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Cancel" : "Esc");
        on("WKTBL0", [&](QDialog&) {
            keys(picker.grid(), "v");
            if (byButton)
                picker.cancelButton()->click();
            else
                keys(picker.grid(), "!");
        });
        EXPECT_EQ(picker.pick(), std::nullopt);
        EXPECT_EQ(picker.result(), QDialog::Rejected);
        EXPECT_EQ(stored(), (QStringList{"11110", "25020", "31120"}));
    }
}

TEST_F(LearnedDebitPickerTest, TypedCodeAndTheListButtonOpenTheAccountPicker) {
    // Digits and Enter: the account picker opens at the nearest code; its choice is handed over.
    on("kamoku_SEL", [&](QDialog& dialog) {
        // The nested dialog is the account picker itself, so it can be cast to read where it
        // opened.
        auto& accounts = static_cast<AccountPicker&>(dialog);
        EXPECT_EQ(accounts.code(), QStringLiteral("6100"));
        // v moves from 6100 to 6110, and Enter there hands 6110 back through the debit picker.
        keys(accounts.grid(), "v>");
    });
    on("WKTBL0", [&](QDialog&) { keys(picker.grid(), "61>"); });
    const std::optional<AccountChoice> choice = picker.pick();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    // The order shows the account picker opened from inside the debit picker.
    EXPECT_EQ(shown, (QStringList{"WKTBL0", "kamoku_SEL"}));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->code, QStringLiteral("6110"));
    EXPECT_EQ(choice->name, QStringLiteral("　　荷　造　運　賃"));

    // "科目一覧": the account picker opens at the current row's account.
    on("kamoku_SEL", [&](QDialog& dialog) {
        auto& accounts = static_cast<AccountPicker&>(dialog);
        EXPECT_EQ(accounts.code(), QStringLiteral("1120"));
        keys(accounts.grid(), ">");
    });
    on("WKTBL0", [&](QDialog&) {
        // vv reaches the third row, 1120, and the list button opens the account picker at that
        // row's account.
        keys(picker.grid(), "vv");
        picker.listButton()->click();
    });
    EXPECT_EQ(pickedCode(), QStringLiteral("1120"));

    // The buffer starts empty at every opening: a digit left from before does not count.
    on("WKTBL0", [&](QDialog&) {
        // The digit is typed and the picker is left with Esc; a surviving buffer would turn the
        // next Enter into a typed-code jump.
        keys(picker.grid(), "5");
        keys(picker.grid(), "!");
    });
    EXPECT_EQ(pickedCode(), QStringLiteral("-"));
    // Cleared so the check below shows that a plain Enter did not open the account picker.
    shown.clear();
    on("WKTBL0", [&](QDialog&) { keys(picker.grid(), ">"); });
    EXPECT_EQ(pickedCode(), QStringLiteral("1110"));
    EXPECT_EQ(shown, QStringList{"WKTBL0"});
}

TEST_F(LearnedDebitPickerTest, DeletingARowRenumbersAndKeepsThePickerOpen) {
    on("WKTBL0", [&](QDialog&) {
        // v moves to 5020, the row the delete button then removes.
        keys(picker.grid(), "v");
        picker.deleteButton()->click();
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(column(picker.grid(), 0), (QStringList{"1110", "1120"}));
        // The store drops the row at once and renumbers, so 1120 moves from position 3 to 2.
        EXPECT_EQ(stored(), (QStringList{"11110", "21120"}));
        // The cursor lands on the row that took the deleted row's place.
        EXPECT_EQ(currentText(picker.grid()), QStringLiteral("1120"));
        keys(picker.grid(), ">");
    });
    EXPECT_EQ(pickedCode(), QStringLiteral("1120"));
}

TEST_F(PickersTest, LearnedCreditPickerShowsTheDebitAccountsGroup) {
    // Credit accounts are learned per debit account: 1110 gets 4010 and then 4020, and 5020 gets
    // 1110.
    lists().recordCreditAccount(QStringLiteral("1110"), QStringLiteral("4010"));
    lists().recordCreditAccount(QStringLiteral("1110"), QStringLiteral("4020"));
    lists().recordCreditAccount(QStringLiteral("5020"), QStringLiteral("1110"));
    LearnedCreditPicker picker(workspace);
    on("WKTBL1", [&](QDialog&) {
        // Only the group of the debit passed to pick appears, most recent first; v> then chooses
        // 4010 from the second row.
        EXPECT_EQ(column(picker.grid(), 0), (QStringList{"4020", "4010"}));
        keys(picker.grid(), "v>");
    });
    const std::optional<AccountChoice> choice = picker.pick(QStringLiteral("1110"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->code, QStringLiteral("4010"));
    EXPECT_EQ(choice->name, QStringLiteral("　　売　　　　　上"));

    // A second pick for 5020 shows that group alone, and Esc hands nothing back.
    on("WKTBL1", [&](QDialog&) {
        EXPECT_EQ(column(picker.grid(), 0), QStringList{"1110"});
        keys(picker.grid(), "!");
    });
    EXPECT_EQ(picker.pick(QStringLiteral("5020")), std::nullopt);
}

namespace {
// The open editor of the description grid (closed ones linger until deleted).
QLineEdit* openEditor(DataGrid* grid) {
    // Takes the first visible line edit with the editor's object name; returns null when none is
    // open, which callers assert against.
    for (auto* editor : grid->viewport()->findChildren<QLineEdit*>(QStringLiteral("DescriptionEditor")))
        if (editor->isVisible()) return editor;
    return nullptr;
}

// Types a text into the current cell of the description grid and returns its editor.
QLineEdit* typeInto(DataGrid* grid, const QString& text) {
    // Opens the editor on the current item; if no editor appears, no text is set and null comes
    // back.
    grid->editItem(grid->currentItem());
    QLineEdit* editor = openEditor(grid);
    if (editor) editor->setText(text);
    return editor;
}

QStringList descriptionsOf(const Database& unit, const char* debit, const char* credit) {
    // Entries read as position followed by text, so 1文具 is 文具 at position 1.
    QStringList texts;
    for (const LearnedDescription& row :
         LearnedLists(unit).descriptions(QString::fromLatin1(debit), QString::fromLatin1(credit)))
        texts << QString::number(row.position) + row.text;
    return texts;
}
}  // namespace

TEST_F(PickersTest, DescriptionPickerLearnsANewDescriptionUpToTheSlash) {
    // Two descriptions are learned for the pair 6100 and 1110; the later one, 文具, is listed first.
    lists().chooseDescription(QStringLiteral("6100"), QStringLiteral("1110"), std::nullopt, QStringLiteral("電池"));
    lists().chooseDescription(QStringLiteral("6100"), QStringLiteral("1110"), std::nullopt, QStringLiteral("文具"));
    DescriptionPicker picker(workspace);
    on("tekiyou", [&](QDialog&) {
        EXPECT_EQ(column(picker.grid(), 0), (QStringList{"文具", "電池"}));
        keys(picker.grid(), "vv");  // Down on the last row: a blank row for a new description
        ASSERT_EQ(picker.grid()->rowCount(), 3);
        // Typed straight into the blank row's editor; Enter in the editor ends the pick.
        QLineEdit* editor = typeInto(picker.grid(), QStringLiteral("トナー／６月分"));
        ASSERT_NE(editor, nullptr);
        keys(editor, ">");
    });
    // トナー／６月分 is handed back whole, while トナー／ is learned at position 1, pushing 文具 and 電池 to 2
    // and 3.
    EXPECT_EQ(picker.pick(QStringLiteral("6100"), QStringLiteral("1110")), QStringLiteral("トナー／６月分"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(descriptionsOf(workspace.unit, "6100", "1110"), (QStringList{"1トナー／", "2文具", "3電池"}));
}

TEST_F(PickersTest, DescriptionPickerChoosesDeletesAndCancels) {
    // Learned in this order, they list as 切手, 封筒, 文具, 電池, so vv> chooses 文具 on the third row.
    for (const char* text : {"電池", "文具", "封筒", "切手"})
        lists().chooseDescription(QStringLiteral("6100"), QStringLiteral("1110"), std::nullopt,
                                  QString::fromUtf8(text));
    DescriptionPicker picker(workspace);

    // Enter on the third row: handed over and moved to the front.
    on("tekiyou", [&](QDialog&) { keys(picker.grid(), "vv>"); });
    EXPECT_EQ(picker.pick(QStringLiteral("6100"), QStringLiteral("1110")), QStringLiteral("文具"));
    // Choosing moves 文具 to position 1 and shifts the rows that stood above it down by one.
    EXPECT_EQ(descriptionsOf(workspace.unit, "6100", "1110"), (QStringList{"1文具", "2切手", "3封筒", "4電池"}));

    // Delete the second row at once; then Esc: nothing handed over, nothing else learned.
    on("tekiyou", [&](QDialog&) {
        // v reaches 切手 on the second row. The delete removes it from the store before Esc, so the
        // deletion outlasts the cancel.
        keys(picker.grid(), "v");
        picker.deleteButton()->click();
        EXPECT_EQ(column(picker.grid(), 0), (QStringList{"文具", "封筒", "電池"}));
        QLineEdit* editor = typeInto(picker.grid(), QStringLiteral("書きかけ"));
        ASSERT_NE(editor, nullptr);
        // Esc in the editor ends the pick; the half-typed text is neither handed back nor learned.
        keys(editor, "!");
    });
    EXPECT_EQ(picker.pick(QStringLiteral("6100"), QStringLiteral("1110")), std::nullopt);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(descriptionsOf(workspace.unit, "6100", "1110"), (QStringList{"1文具", "2封筒", "3電池"}));

    // A pair with nothing learned opens on one blank row; the navigator's insert reuses it.
    on("tekiyou", [&](QDialog&) {
        // The pair 6100 and 1120 has no learned rows, so the grid holds one blank row.
        EXPECT_EQ(picker.grid()->rowCount(), 1);
        picker.navigatorButton(QStringLiteral("nbInsert"))->click();
        // Insert adds no second row while the only row is blank; an editor is open on that row
        // afterwards.
        EXPECT_EQ(picker.grid()->rowCount(), 1);
        QLineEdit* editor = openEditor(picker.grid());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("預入"));
        keys(editor, ">");
    });
    EXPECT_EQ(picker.pick(QStringLiteral("6100"), QStringLiteral("1120")), QStringLiteral("預入"));
    // Entering 預入 both hands it back and learns it at position 1 for the new pair.
    EXPECT_EQ(descriptionsOf(workspace.unit, "6100", "1120"), QStringList{"1預入"});
}

TEST_F(PickersTest, SubAccountPickers) {
    // Sub-accounts for three accounts: two under 1120, and one each under 6110 and 6150.
    workspace.unit.execScript(QStringLiteral(
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '001', 'あおば銀行');"
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('1120', '002', 'みどり銀行');"
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('6110', '001', '宅配便');"
        "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"補助科目名\") VALUES ('6150', '001', '店舗');"));

    SubAccountPicker one(workspace);
    on("hojo_SEL", [&](QDialog&) {
        // Only the sub-accounts of the account passed to pick are listed; v> chooses 002.
        EXPECT_EQ(column(one.grid(), 1), (QStringList{"あおば銀行", "みどり銀行"}));
        keys(one.grid(), "v>");
    });
    const std::optional<SubAccountChoice> chosen = one.pick(QStringLiteral("1120"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->accountCode + chosen->subCode + chosen->subName, QStringLiteral("1120002みどり銀行"));
    // 1110 has no sub-accounts: the grid is empty, the action leaves the picker unaccepted, and
    // pick returns nothing.
    on("hojo_SEL", [&](QDialog&) { EXPECT_EQ(one.grid()->rowCount(), 0); });
    EXPECT_EQ(one.pick(QStringLiteral("1110")), std::nullopt);  // an account without sub-accounts

    // Typing 61 and Enter moves to the first sub-account of the first account from "61" on.
    AnySubAccountPicker all(workspace);
    // Cases for the picker over every sub-account. "615>>" jumps to 6150/001 on the first Enter
    // and chooses it on the second. "a" moves down from 1120/001 to 1120/002. "7" lies past every
    // code, so Enter lands on the last row, 6150/001. A bare Enter chooses the first row.
    const struct {
        const char* keys;
        const char* account;
        const char* sub;
        bool closed;
    } cases[] = {
        {"61>", "6110", "001", false}, {"615>>", "6150", "001", true}, {"a", "1120", "002", false},
        {"7>", "6150", "001", false},  {">", "1120", "001", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        bool closed = false;
        on("hojo_SEL2", [&](QDialog&) {
            // Column 1 of the first row shows the name of 1120, the account its sub-account
            // belongs to.
            EXPECT_EQ(all.grid()->item(0, 1)->text(), QStringLiteral("　　　普通預金１"));
            keys(all.grid(), c.keys);
            // Read while the action still runs, right after the keys, so it tells whether the last
            // Enter closed the picker.
            closed = !all.isVisible();
        });
        const std::optional<SubAccountChoice> choice = all.pick();
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->accountCode + choice->subCode, QString::fromLatin1(c.account) + QString::fromLatin1(c.sub));
        EXPECT_EQ(closed, c.closed);
    }
}
