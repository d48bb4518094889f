// The record-editing grid on a small in-memory store: the dirty row, writing on leaving a row,
// refusals, new rows, cancel, delete, the navigator and the error boundary around writes.

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/RecordGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <map>
#include <stdexcept>

using namespace mdr::ui;

namespace {

struct Record {
    int id = 0;  // 0: not stored yet
    QString code;
    QString name;
    bool operator==(const Record&) const = default;
};

class RecordGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs::startScript();
        // Seeds ids 1 and 2 only, so the first new row written takes nextId 10, as the insert test
        // expects with store.at(10).
        store = {{1, {1, QStringLiteral("A"), QStringLiteral("one")}},
                 {2, {2, QStringLiteral("B"), QStringLiteral("two")}}};
        make(RecordGrid::Options{});
        window.show();
    }
    void TearDown() override { Dialogs::stopScript(); }

    // The grid and its navigator, made again with other options.
    void make(RecordGrid::Options options) {
        // On the first call both pointers are null and delete does nothing. Later calls rebuild
        // the grid and navigator with new options, reusing the same store and rows.
        delete grid;
        delete navigator;
        RecordGrid::Rows adapter;
        adapter.count = [this] { return int(rows.size()); };
        // Rebuilds rows from store in ascending id order, because std::map iterates sorted keys;
        // row 0 is therefore id 1 ("A") and row 1 is id 2 ("B").
        adapter.load = [this] {
            rows.clear();
            for (const auto& [id, record] : store) rows.append(record);
        };
        // Column 0 maps to code and every other column to name; setText below uses the same split.
        adapter.text = [this](int row, int column) { return column == 0 ? rows[row].code : rows[row].name; };
        // Sets changed only when the text actually differs, and always accepts the text.
        adapter.setText = [this](int row, int column, const QString& text, bool& changed) {
            QString& field = column == 0 ? rows[row].code : rows[row].name;
            changed = field != text;
            field = text;
            return true;
        };
        adapter.isNew = [this](int row) { return rows[row].id == 0; };
        // Inserts a default Record (id 0, empty code) at the given index, so the row counts as new
        // and would be refused by write unless a code is typed.
        adapter.insertNew = [this](int row) {
            rows.insert(row, Record{});
            return true;
        };
        // Removes the row from the working list only; the store is untouched, which is how an
        // unwritten new row disappears.
        adapter.drop = [this](int row) { rows.removeAt(row); };
        // Write makes three cases. With failWrites set it throws before touching anything. With an
        // empty code it warns "code?" and returns false. Otherwise a new row takes nextId (10,
        // then 11) and the store entry is replaced.
        adapter.write = [this](int row) {
            if (failWrites) throw std::runtime_error("disk I/O error");
            if (rows[row].code.isEmpty()) {
                Dialogs::warn(nullptr, QStringLiteral("code?"));
                return false;
            }
            if (rows[row].id == 0) rows[row].id = nextId++;
            store[rows[row].id] = rows[row];
            return true;
        };
        // Removes only the stored record by id; the grid's row list is left for the grid itself to
        // update.
        adapter.erase = [this](int row) { store.erase(rows[row].id); };
        // Copies the stored record back over the working row; std::map::at throws when the row's
        // id is not in the store.
        adapter.revert = [this](int row) { rows[row] = store.at(rows[row].id); };
        // The answer comes from Dialogs::ask, so answers queued with Dialogs::queueAnswer decide
        // whether a delete goes ahead.
        adapter.confirmDelete = [](int) { return Dialogs::ask(nullptr, QStringLiteral("delete?")); };
        grid = new RecordGrid({QStringLiteral("code"), QStringLiteral("name")}, std::move(adapter), options, &window);
        // The click helper finds the navigator buttons by these object names.
        navigator = grid->navigator(&window,
                                    {QStringLiteral("nbFirst"), QStringLiteral("nbLast"), QStringLiteral("nbInsert"),
                                     QStringLiteral("nbDelete"), QStringLiteral("nbPost"), QStringLiteral("nbCancel")});
        grid->reload();
        grid->show();
        navigator->show();
    }

    // QApplication::sendEvent delivers synchronously to the target, whether or not it has focus,
    // so the grid has handled the key before the next statement runs.
    static void key(QWidget* target, int code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // F2 opens an editor on the current cell. The text is only set here, and is committed by
    // whatever the test does next. A failed ASSERT returns from this helper only, not from the
    // test.
    void type(const QString& text) {
        key(grid, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : grid->viewport()->findChildren<QLineEdit*>())
            if (!open->isHidden()) editor = open;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
    }
    void click(const char* name) { navigator->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }

    QWidget window;
    std::map<int, Record> store;
    QList<Record> rows;
    int nextId = 10;
    bool failWrites = false;
    RecordGrid* grid = nullptr;
    QWidget* navigator = nullptr;
};

TEST_F(RecordGridTest, AnEditedRowIsWrittenWhenTheCursorLeavesIt) {
    grid->setCurrentCell(0, 1);
    type(QStringLiteral("uno"));
    // Column 1 is the last column.
    key(grid, Qt::Key_Return, QStringLiteral("\r"));  // last column: on to the next row
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 0);
    EXPECT_EQ(grid->dirtyRow(), -1);
    EXPECT_EQ(store.at(1).name, QStringLiteral("uno"));

    // A refused row keeps the cursor and stays dirty; Esc brings back what is stored.
    grid->setCurrentCell(1, 0);
    // Typing an empty code makes the row dirty and guarantees that write will refuse it.
    type(QString());
    key(grid, Qt::Key_Return, QStringLiteral("\r"));
    // Leaving the row calls write, which refuses the empty code. The move to row 0 is therefore
    // blocked and the warning is the only dialog text.
    grid->setCurrentCell(0, 0);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->dirtyRow(), 1);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("code?")});
    // Esc reverts the dirty row from the store, bringing code "B" back, and after that the cursor
    // can leave.
    key(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->dirtyRow(), -1);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("B"));
    grid->setCurrentCell(0, 0);
    EXPECT_EQ(grid->currentRow(), 0);
}

// Enter typed into the open editor itself, as a user types it: the row is written and Qt has
// nothing to complain about (no editor closed twice).
QStringList qtWarnings;
// A plain function is needed because qInstallMessageHandler takes a function pointer with no
// context, hence the global list. It keeps warnings, critical and fatal messages.
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) qtWarnings << text;
}

TEST_F(RecordGridTest, EnterInAnOpenEditorMovesOnQuietly) {
    // The window is activated and the grid focused so the editor can take focus as it would for a
    // user.
    window.activateWindow();
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    qtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // The first pass edits code in column 0 and Enter stays in row 0. The second edits name in the
    // last column, so Enter writes row 0 and moves to row 1.
    for (const char* text : {"X", "ichi"}) {
        key(grid, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : grid->viewport()->findChildren<QLineEdit*>())
            if (!open->isHidden()) editor = open;
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->setText(QString::fromLatin1(text));
        key(editor, Qt::Key_Return, QStringLiteral("\r"));
        // Posted events are delivered while the handler is still installed, so anything they log
        // is caught.
        QApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(qtWarnings.isEmpty()) << qtWarnings.join(QLatin1Char('\n')).toStdString();
    // The defaulted operator== compares id, code and name at once.
    EXPECT_EQ(store.at(1), (Record{1, QStringLiteral("X"), QStringLiteral("ichi")}));
    EXPECT_EQ(grid->currentRow(), 1);
}

TEST_F(RecordGridTest, NewRowsAreWrittenOrDroppedUntouched) {
    grid->setCurrentCell(1, 0);
    // Down on the last row appends a new row.
    key(grid, Qt::Key_Down);  // appends
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->currentRow(), 2);
    // Leaving an untouched new row drops it without calling write.
    grid->setCurrentCell(0, 0);  // untouched: dropped
    EXPECT_EQ(grid->rowCount(), 2);

    click("nbInsert");  // before the current row
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->currentRow(), 0);
    // The column is still 0 from the earlier setCurrentCell, so "C" goes into code and write
    // assigns id 10.
    type(QStringLiteral("C"));
    click("nbPost");
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(store.at(10).code, QStringLiteral("C"));

    click("nbLast");
    // After the post the list holds three rows, so nbLast goes to row 2 and the insert makes a
    // fourth row before it.
    click("nbInsert");
    type(QStringLiteral("D"));
    click("nbCancel");  // a new row goes away with its edits
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(store.size(), 3u);
}

TEST_F(RecordGridTest, DeleteAsksFirst) {
    grid->setCurrentCell(0, 0);
    Dialogs::queueAnswer(false);
    // The queued No stops the delete.
    click("nbDelete");
    EXPECT_EQ(store.size(), 2u);
    // Nothing is queued this time, and the test expects the delete to go ahead.
    click("nbDelete");
    EXPECT_EQ(store.count(1), 0u);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("B"));
}

TEST_F(RecordGridTest, AFailingWriteIsShownPlainlyAndKeepsTheEdits) {
    grid->setCurrentCell(0, 1);
    type(QStringLiteral("uno"));
    // Set only after typing, so the write triggered by leaving the row is what throws.
    failWrites = true;
    grid->setCurrentCell(1, 1);
    EXPECT_EQ(grid->currentRow(), 0);
    // The expected text is kCommandFailedMessage, not the thrown "disk I/O error".
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QString::fromUtf8(kCommandFailedMessage)});
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("uno"));
    failWrites = false;
    click("nbPost");
    EXPECT_EQ(store.at(1).name, QStringLiteral("uno"));
}

TEST_F(RecordGridTest, OptionsWriteWhenTheFocusLeavesAndPostAnUntouchedNewRow) {
    RecordGrid::Options options;
    options.writeOnFocusLeave = true;
    options.navigatorPostsNewRow = true;
    make(options);
    auto* outside = new QLineEdit(&window);
    outside->show();
    // Making the window active lets the later focus change reach the grid as a focus-leave.
    QApplication::setActiveWindow(&window);

    grid->setFocus();
    grid->setCurrentCell(0, 1);
    type(QStringLiteral("uno"));
    // With writeOnFocusLeave the dirty row is written as focus moves out, with no cursor move.
    outside->setFocus();
    EXPECT_EQ(grid->dirtyRow(), -1);
    EXPECT_EQ(store.at(1).name, QStringLiteral("uno"));

    // Posted as it is, the blank new row reaches the store's check (which refuses it).
    grid->setFocus();
    click("nbInsert");
    ASSERT_EQ(grid->rowCount(), 3);
    // With navigatorPostsNewRow the blank row reaches write, whose empty-code check refuses it. No
    // earlier step in this test raised a dialog, so the list holds only that refusal.
    click("nbPost");
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("code?")});
}

}  // namespace
