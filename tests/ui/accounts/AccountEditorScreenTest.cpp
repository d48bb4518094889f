// The account editor and the sub-account editor driven by keys, as a user would.

#include "accounts/AccountEditor.h"
#include "accounts/ChartCsvCheck.h"
#include "accounts/ChartTemplates.h"
#include "accounts/SubAccounts.h"
#include "common/Cp932.h"
#include "common/Log.h"
#include "store/MakeTable.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "ui/accounts/ChartOfAccountsEditor.h"
#include "ui/accounts/SubAccountEditor.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace mdr;
using namespace mdr::ui;

namespace {

// The refusal for a wrong account code; several steps compare shown texts with it.
const QString kCodeMessage = QStringLiteral("科目コードが不備です。科目コードの桁数などを確認してください。");

class AccountEditorScreenTest : public ::testing::Test {
protected:
    // Each test gets a fresh unit folder under the temporary program folder, with its tables and
    // chart template 0, whose 104 rows the counts below rely on.
    void SetUp() override {
        Dialogs::startScript();
        workspace.state.unitDataPath = QStringLiteral("unit/");
        workspace.openUnit();
        createOrUpgradeUnitTables(workspace.unit);
        ASSERT_GT(loadChartTemplate(workspace.unit, dir.path(), 0), 0);
        // Tax mode 0 picks the help texts for standard tax calculation; one test switches to mode
        // 2.
        workspace.state.taxMode = 0;
    }
    void TearDown() override {
        Modal::setRunner({});
        Dialogs::stopScript();
    }

    // Opens the editor through the modal seam and runs `body` on it; closes it afterwards.
    void withEditor(const std::function<void(ChartOfAccountsEditor&)>& body) {
        // Stands in for the modal loop: the chart editor runs the body and is then accepted, the
        // sub-account editor goes to onSubAccounts, and any other dialog fails the test.
        Modal::setRunner([&](QDialog& dialog) {
            if (auto* editor = qobject_cast<ChartOfAccountsEditor*>(&dialog)) {
                body(*editor);
                // accept runs the editor's own close checks, which refuse while a code is wrong,
                // as one case shows.
                editor->accept();
            } else if (auto* subAccounts = qobject_cast<SubAccountEditor*>(&dialog)) {
                onSubAccounts(*subAccounts);
            } else {
                ADD_FAILURE() << "unexpected screen " << dialog.objectName().toStdString();
            }
            // The result is handed back to Modal::run as if the dialog had been closed by the
            // user.
            return dialog.result();
        });
        // Built on the fixture's workspace and settings; Modal::run hands it to the runner above
        // instead of blocking.
        ChartOfAccountsEditor editor(workspace, settings);
        Modal::run(editor);
    }

    // sendEvent delivers at once, so the grid has reacted when this returns; the text is the
    // character that starts editing.
    static void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // The open cell editor (closed ones wait for deletion, hidden).
    static QLineEdit* editorOf(DataGrid* grid) {
        for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
            if (!editor->isHidden()) return editor;
        return nullptr;
    }
    // Types text into the current cell of a grid: the first key opens the editor.
    static void type(DataGrid* grid, const QString& text) {
        // The first character opens the cell editor; setText then replaces its whole content, so
        // that character is not doubled.
        key(grid, Qt::Key_unknown, text.left(1));
        QLineEdit* editor = editorOf(grid);
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    }
    // Returns -1 when no row has the code, which the import case uses to prove a code-less row is
    // gone.
    static int rowOf(const ChartOfAccountsEditor& editor, const QString& code) {
        for (int r = 0; r < editor.rows().size(); ++r)
            if (editor.rows()[r].code == code) return r;
        return -1;
    }
    // Reads the table rather than the grid, so it shows what was written; a missing code yields a
    // default row whose rowId is 0.
    AccountRow stored(const QString& code) {
        for (const AccountRow& row : loadAccounts(workspace.unit))
            if (row.code == code) return row;
        return {};
    }

    // Declared before workspace and settings, which are built from its path and so need it
    // constructed first.
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    ProgramSettings settings{dir.path()};
    // Does nothing by default; a test replaces it before opening the sub-account editor.
    std::function<void(SubAccountEditor&)> onSubAccounts = [](SubAccountEditor&) {};
};

TEST_F(AccountEditorScreenTest, EnterWalksTheColumnsThenTheNextRow) {
    withEditor([](ChartOfAccountsEditor& editor) {
        DataGrid* grid = editor.grid();
        ASSERT_EQ(grid->rowCount(), 104);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("科目ｺｰﾄﾞ"));
        EXPECT_EQ(grid->horizontalHeaderItem(7)->text(), QStringLiteral("消費税"));
        grid->setCurrentCell(3, 0);
        // Starting at column 0, each Enter moves one column right through the eight columns; the
        // eighth Enter wraps to column 0 of the next row.
        for (int column = 1; column < 8; ++column) {
            key(grid, Qt::Key_Return, QStringLiteral("\r"));
            EXPECT_EQ(grid->currentRow(), 3);
            EXPECT_EQ(grid->currentColumn(), column);
        }
        key(grid, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->currentRow(), 4);
        EXPECT_EQ(grid->currentColumn(), 0);

        // Enter in an open editor stores the value and moves on at once.
        grid->setCurrentCell(4, 1);
        type(grid, QStringLiteral("普通預金Ａ"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->currentColumn(), 2);
        EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("普通預金Ａ"));
        key(grid, Qt::Key_Down);  // leaving the row writes it
        EXPECT_EQ(grid->currentRow(), 5);
    });
    // Row 4 of template 0 is account 1121, so the edit reached the table when the cursor left the
    // row.
    EXPECT_EQ(stored(QStringLiteral("1121")).name, QStringLiteral("普通預金Ａ"));
}

TEST_F(AccountEditorScreenTest, KeysInTheTaxAndSubAccountColumnsOfAHeadingClearTheFlags) {
    // FlgF and FlgD are set on a heading so the keys below have flags to clear.
    workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 1, FlgD = 1 WHERE code = '1100'"));  // a small heading
    withEditor([](ChartOfAccountsEditor& editor) {
        DataGrid* grid = editor.grid();
        const int heading = rowOf(editor, QStringLiteral("1100"));
        grid->setCurrentCell(heading, 7);
        // On a heading, a key in the tax column clears FlgF instead of storing the digit, and one
        // in the sub-account column clears FlgD.
        key(grid, Qt::Key_3, QStringLiteral("3"));
        EXPECT_EQ(editor.rows()[heading].flgF, std::nullopt);
        EXPECT_EQ(grid->item(heading, 7)->text(), QString());
        grid->setCurrentCell(heading, 6);
        key(grid, Qt::Key_1, QStringLiteral("1"));
        EXPECT_EQ(editor.rows()[heading].flgD, std::nullopt);

        // A posting account keeps them and takes the typed value; a heading made of it
        // loses the tax hint with the next key in that column.
        const int cash = rowOf(editor, QStringLiteral("1110"));
        grid->setCurrentCell(cash, 7);
        type(grid, QStringLiteral("1"));
        grid->setCurrentCell(cash, 2);
        type(grid, QStringLiteral("2"));
        grid->setCurrentCell(cash, 7);
        EXPECT_EQ(editor.rows()[cash].flgF, 1);
        key(grid, Qt::Key_5, QStringLiteral("5"));
        EXPECT_EQ(editor.rows()[cash].flgF, std::nullopt);
        EXPECT_EQ(editor.rows()[cash].flgA, 2);
        // Leaving the row writes the posting account's changes before the editor closes.
        grid->setCurrentCell(0, 0);
    });
    EXPECT_EQ(stored(QStringLiteral("1100")).flgF, std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("1100")).flgD, std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("1110")).flgA, 2);
    EXPECT_EQ(stored(QStringLiteral("1110")).flgF, std::nullopt);
}

TEST_F(AccountEditorScreenTest, WrongCodeLengthOrRangeIsRefusedAndTheRowStays) {
    withEditor([](ChartOfAccountsEditor& editor) {
        DataGrid* grid = editor.grid();
        const int cash = rowOf(editor, QStringLiteral("1110"));
        grid->setCurrentCell(cash, 2);
        // Column 2 accepts 0 to 5, so 7 is refused with the range message and the cell goes back
        // to its old value 0.
        type(grid, QStringLiteral("7"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(Dialogs::shownTexts(),
                  QStringList{QStringLiteral("7 は範囲外の値です。0 から 5 の範囲で入力してください。")});
        EXPECT_EQ(grid->item(cash, 2)->text(), QStringLiteral("0"));

        Dialogs::clearShown();
        grid->setCurrentCell(cash, 0);
        // A three-character code is refused on Down and the cursor stays on the row.
        type(grid, QStringLiteral("111"));
        key(grid, Qt::Key_Down);
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{kCodeMessage});
        EXPECT_EQ(grid->currentRow(), cash);
        // Closing is refused as well while the code is wrong.
        Dialogs::clearShown();
        editor.accept();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(Dialogs::shownTexts(), QStringList{kCodeMessage});
        // A five-character code is no better; four characters go through.
        grid->item(cash, 0)->setText(QStringLiteral("11111"));
        editor.findChild<QToolButton*>(QStringLiteral("nbPost"))->click();
        EXPECT_EQ(editor.grid()->dirtyRow(), cash);  // refused: still being edited
        grid->item(cash, 0)->setText(QStringLiteral("1111"));
        key(grid, Qt::Key_Down);
        EXPECT_EQ(grid->currentRow(), cash + 1);
    });
    // Changing 1110 to 1111 rewrites the same record, so 1111 carries the cash name and 1110 no
    // longer exists.
    EXPECT_EQ(stored(QStringLiteral("1111")).name, QStringLiteral("　　　現　　金"));
    EXPECT_EQ(stored(QStringLiteral("1110")).rowId, 0);
}

TEST_F(AccountEditorScreenTest, NewRowsByDownArrowAndInsertAreWrittenOnlyWhenFilledIn) {
    withEditor([](ChartOfAccountsEditor& editor) {
        DataGrid* grid = editor.grid();
        const int last = grid->rowCount() - 1;
        grid->setCurrentCell(last, 0);
        // Down on the last row appends an empty row; Up from it while still empty drops it again.
        key(grid, Qt::Key_Down);
        ASSERT_EQ(grid->rowCount(), last + 2);
        EXPECT_EQ(grid->currentRow(), last + 1);
        key(grid, Qt::Key_Up);  // left empty: dropped
        EXPECT_EQ(grid->rowCount(), last + 1);

        grid->setCurrentCell(last, 0);
        key(grid, Qt::Key_Down);
        type(grid, QStringLiteral("9950"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        type(grid, QStringLiteral("予備科目"));
        // Leaving the filled-in new row writes it.
        key(grid, Qt::Key_Up);

        grid->setCurrentCell(5, 0);
        // Insert opens an unwritten row at the cursor, rowId 0, which Post writes once it has a
        // code.
        editor.findChild<QToolButton*>(QStringLiteral("nbInsert"))->click();
        EXPECT_EQ(grid->currentRow(), 5);
        EXPECT_EQ(editor.rows()[5].rowId, 0);
        type(grid, QStringLiteral("1126"));
        editor.findChild<QToolButton*>(QStringLiteral("nbPost"))->click();
    });
    EXPECT_EQ(stored(QStringLiteral("9950")).name, QStringLiteral("予備科目"));
    EXPECT_NE(stored(QStringLiteral("1126")).rowId, 0);
    // The template's 104 plus the two new accounts.
    EXPECT_EQ(loadAccounts(workspace.unit).size(), 106);
}

TEST_F(AccountEditorScreenTest, HelpTextsFollowTheTaxMode) {
    // Mode 1 gives only the six common lines; mode 0 adds four lines after them and mode 2 adds
    // sixteen.
    const QStringList always = ChartOfAccountsEditor::helpTexts(1);
    EXPECT_EQ(always.size(), 6);
    EXPECT_EQ(always.first(), QStringLiteral("【小科目の設定】"));
    EXPECT_EQ(ChartOfAccountsEditor::helpTexts(0).mid(6),
              (QStringList{"【消費税の本則計算】", "課税対象の売上・仕入・経費科目に１を入れる",
                           "税区分は仕訳時に個別変更ができます。", "（10%,80%,経過措置など）"}));
    const QStringList simplified = ChartOfAccountsEditor::helpTexts(2).mid(6);
    ASSERT_EQ(simplified.size(), 16);
    EXPECT_EQ(simplified[3], QStringLiteral("1　第1種事業 90%(8%)"));
    EXPECT_EQ(simplified[14], QStringLiteral("12 第6種事業 40%(10%)"));
    workspace.state.taxMode = 2;
    // The open editor shows the help texts of the workspace tax mode, set to 2 just above.
    withEditor([&](ChartOfAccountsEditor& editor) {
        EXPECT_EQ(editor.shownHelpTexts(), ChartOfAccountsEditor::helpTexts(2));
    });
}

TEST_F(AccountEditorScreenTest, HiddenCsvButtonsWriteAndReplaceTheChart) {
    const QString file = workspace.unitFolder() + QStringLiteral("kamoku.CSV");
    const QString other = workspace.unitFolder() + QStringLiteral("other.csv");
    ChartOfAccountsEditor::setFileChooser([&](QWidget*, const QString&) { return other; });
    withEditor([&](ChartOfAccountsEditor& editor) {
        // Both CSV buttons stay hidden until Label1 is double-clicked.
        EXPECT_TRUE(editor.button(QStringLiteral("Button3"))->isHidden());
        EXPECT_TRUE(editor.button(QStringLiteral("Button5"))->isHidden());
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.label(QStringLiteral("Label1")), &doubleClick);
        EXPECT_FALSE(editor.button(QStringLiteral("Button3"))->isHidden());
        EXPECT_FALSE(editor.button(QStringLiteral("Button5"))->isHidden());

        // The first write finds no file and creates kamoku.CSV without asking.
        editor.button(QStringLiteral("Button3"))->click();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
        Dialogs::queueAnswer(false);
        QFile::remove(file + QStringLiteral(".bak"));
        QFile::copy(file, other);
        // After the copy, 1110 gets FlgF 3 in the table only, so the copied file lacks it and
        // shows whether the chart was replaced from the file.
        workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgF = 3 WHERE code = '1110'"));
        editor.button(QStringLiteral("Button3"))->click();  // No to the overwrite question
        EXPECT_EQ(Dialogs::shownTexts(),
                  QStringList{QStringLiteral("同名のファイルがあります。上書をしてもよいですか？")});

        // The other file, with a code-less row added, replaces the chart.
        QFile csv(other);
        ASSERT_TRUE(csv.open(QIODevice::Append));
        csv.write(cp932::encode(QStringLiteral("\"\",\"コードなし\",0,1,0,,,\r\n")));
        csv.close();
        Dialogs::queueAnswer(true);
        // Yes replaces the chart from the chosen file; the appended code-less row is not kept, so
        // the grid still has 104 rows.
        editor.button(QStringLiteral("Button5"))->click();
        // The import is a whole session: the code-less row is gone at once.
        EXPECT_EQ(editor.grid()->rowCount(), 104);
        EXPECT_EQ(rowOf(editor, QString()), -1);
    });
    // The file chooser is a static seam that the test main's listener does not reset, so it is
    // cleared here.
    ChartOfAccountsEditor::setFileChooser({});
    // The old file was kept (FlgF 3 is not in it).
    EXPECT_EQ(stored(QStringLiteral("1110")).flgF, std::nullopt);
    EXPECT_EQ(loadAccounts(workspace.unit).size(), 104);
}

TEST_F(AccountEditorScreenTest, CsvInputChecksTheFileAndAsksBeforeReplacingTheChart) {
    const QByteArray header = cp932::encode(
        QStringLiteral("\"科目コード\",\"科目名\",\"FlgA\",\"FlgB\",\"FlgC\",\"補助科目\",\"小科目\",\"消費税\"\n"));
    const QByteArray twoLines = cp932::encode(QStringLiteral("\"1110\",\"現金\",,,,,,\n\"1120\",\"預金\",,,,1,,\n"));
    const QString question = QString::fromUtf8(kChartCsvReplaceQuestion);
    struct Case {
        const char* name;
        QByteArray content;
        std::optional<bool> answer;  // to the replace question, when it is asked
        QString shownStart;          // the one message shown starts so
        int rowsAfter;               // 104: the chart stayed
    };
    // Each case writes one file, imports it and expects exactly one message beginning as given; a
    // row count of 104 means the chart stayed.
    const Case cases[] = {
        {"LF-only lines are stored whole", header + twoLines, true, question, 2},
        {"a flag out of the editor's rules",
         header + twoLines + cp932::encode(QStringLiteral("\"1130\",\"x\",x,,,,,\n")), std::nullopt,
         QStringLiteral("4 行目: "), 104},
        {"no data line", header, std::nullopt, QString::fromUtf8(kChartCsvNoData), 104},
        {"No to the question", header + twoLines, false, question, 104},
    };
    const QString file = workspace.unitFolder() + QStringLiteral("chart.csv");
    ChartOfAccountsEditor::setFileChooser([&](QWidget*, const QString&) { return file; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        const QList<AccountRow> before = loadAccounts(workspace.unit);
        Dialogs::clearShown();
        // An answer is queued only for cases that reach the replace question.
        if (c.answer) Dialogs::queueAnswer(*c.answer);
        withEditor([&](ChartOfAccountsEditor& editor) {
            editor.button(QStringLiteral("Button5"))->click();
            EXPECT_EQ(editor.grid()->rowCount(), c.rowsAfter);
        });
        ASSERT_EQ(Dialogs::shownTexts().size(), 1);
        EXPECT_TRUE(Dialogs::shownTexts().first().startsWith(c.shownStart))
            << Dialogs::shownTexts().first().toStdString();
        const QList<AccountRow> after = loadAccounts(workspace.unit);
        EXPECT_EQ(after.size(), c.rowsAfter);
        // An unchanged chart must equal the earlier rows exactly; a replaced one must hold the
        // file's rows, with the sixth field 1 becoming FlgD.
        if (c.rowsAfter == 104) {
            EXPECT_TRUE(after == before);
        } else {
            EXPECT_EQ(stored(QStringLiteral("1120")).name, QStringLiteral("預金"));
            EXPECT_EQ(stored(QStringLiteral("1120")).flgD, 1);
            // Back to the template for the next case.
            workspace.unit.exec(QStringLiteral("DELETE FROM kamoku"));
            ASSERT_GT(loadChartTemplate(workspace.unit, dir.path(), 0), 0);
        }
    }
    ChartOfAccountsEditor::setFileChooser({});
}

TEST_F(AccountEditorScreenTest, SubAccountsOfAnAccountWithTheFlag) {
    // FlgD on 1120 gives it sub-accounts, which shows the sub-account button and colours the name
    // cell.
    workspace.unit.exec(QStringLiteral("UPDATE kamoku SET FlgD = 1 WHERE code = '1120'"));
    int shown = 0;
    onSubAccounts = [&](SubAccountEditor& screen) {
        DataGrid* grid = screen.grid();
        // The first visit fills the list; the second only checks what the first left in the table.
        if (++shown == 2) {
            // What the first visit left: 007 and 009 (a row with a code and no name is written).
            ASSERT_EQ(grid->rowCount(), 2);
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("007"));
            EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("009"));
            return;
        }
        EXPECT_EQ(screen.windowTitle(), QStringLiteral("補助科目設定"));
        EXPECT_EQ(grid->rowCount(), 0);
        screen.grid()->setFocus();
        key(grid, Qt::Key_Down);  // a first row in the empty list
        // "1" is emptied as the cursor leaves the column; "005" stays.
        type(grid, QStringLiteral("1"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QString());
        type(grid, QStringLiteral("あおば銀行"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->currentColumn(), 0);
        key(grid, Qt::Key_Down);  // no code: the row is not written and the cursor stays
        EXPECT_EQ(grid->rowCount(), 1);
        type(grid, QStringLiteral("005"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("005"));
        key(grid, Qt::Key_Down);
        ASSERT_EQ(grid->rowCount(), 2);
        type(grid, QStringLiteral("007"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        type(grid, QStringLiteral("みどり銀行"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        key(grid, Qt::Key_Down);
        ASSERT_EQ(grid->rowCount(), 3);
        type(grid, QStringLiteral("009"));
        // Moving to row 0 leaves the third row, writing 009 with an empty name.
        grid->setCurrentCell(0, 0);
        // The delete asks nothing, so no message is shown.
        screen.deleteButton()->click();  // deletes "005" at once
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
    };
    withEditor([&](ChartOfAccountsEditor& editor) {
        DataGrid* grid = editor.grid();
        QPushButton* button = editor.button(QStringLiteral("Button10"));
        // Button10 is hidden on an account without FlgD and shown on one with it.
        grid->setCurrentCell(rowOf(editor, QStringLiteral("1110")), 1);
        EXPECT_TRUE(button->isHidden());
        const int bank = rowOf(editor, QStringLiteral("1120"));
        grid->setCurrentCell(bank, 1);
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(grid->item(bank, 1)->foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(grid->item(bank, 1)->background().color(), QColor(192, 220, 192));
        // A double-click on the flagged row opens the sub-account editor once; the button opens it
        // a second time.
        emit grid->cellDoubleClicked(bank, 1);
        EXPECT_EQ(shown, 1);
        button->click();
        EXPECT_EQ(shown, 2);
    });
    QStringList codes;
    for (const SubAccountRow& row : loadSubAccounts(workspace.unit, QStringLiteral("1120")))
        codes << row.code + QLatin1Char('/') + row.name;
    // 005 was deleted, leaving 007 with its name and 009 without one.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("007/みどり銀行"), QStringLiteral("009/")}));
}

}  // namespace

TEST_F(AccountEditorScreenTest, AFailingWriteIsShownPlainlyLoggedAndKeepsTheEdit) {
    // The log goes into the temporary folder so its content can be read afterwards; it is pointed
    // back before the checks.
    Log::setFolder(dir.path());
    withEditor([&](ChartOfAccountsEditor& editor) {
        DataGrid* grid = editor.grid();
        const int cash = rowOf(editor, QStringLiteral("1110"));
        grid->setCurrentCell(cash, 1);
        type(grid, QStringLiteral("手元現金"));
        key(editorOf(grid), Qt::Key_Return, QStringLiteral("\r"));
        // Renaming the table makes writing the row fail.
        workspace.unit.exec(QStringLiteral("ALTER TABLE kamoku RENAME TO kamoku_away"));
        key(grid, Qt::Key_Down);
        ASSERT_EQ(Dialogs::shownTexts().size(), 1);
        const QString shown = Dialogs::shownTexts().first();
        // The user sees a general database message without the table name, while the row and its
        // edit are kept.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("データベースの処理に失敗しました。"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("kamoku"))) << shown.toStdString();
        EXPECT_EQ(grid->currentRow(), cash);
        EXPECT_EQ(grid->item(cash, 1)->text(), QStringLiteral("手元現金"));

        // With the table back, the kept edit is written.
        workspace.unit.exec(QStringLiteral("ALTER TABLE kamoku_away RENAME TO kamoku"));
        // With the table back, leaving the row writes the kept edit.
        key(grid, Qt::Key_Down);
        EXPECT_EQ(grid->currentRow(), cash + 1);
    });
    Log::setFolder({});
    EXPECT_EQ(stored(QStringLiteral("1110")).name, QStringLiteral("手元現金"));
    QFile log(dir.path() + QStringLiteral("/mdrE5.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The failure's detail, including the table name, goes to the log only.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("kamoku")));
}
