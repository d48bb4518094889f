#pragma once
// The record-editing grid of the editors and editable pick lists: the screen keeps its rows and
// tells the grid through a small adapter how to show, change, write and delete them; the grid
// keeps the row being edited (the dirty row), writes it when the cursor leaves it (a refusal
// keeps the cursor there), inserts, appends, cancels and deletes rows, and offers a navigator.
//
//   RecordGrid::Rows rows;
//   rows.count = [this] { return int(rows_.size()); };
//   rows.load = [this] { rows_ = service_.list(); };
//   ...
//   grid_ = new RecordGrid(columnTitles, std::move(rows), this);
//
// Keys: Enter moves to the next editable column, then to the next row; Down on the last row
// appends a row; Esc cancels the edits of the row. A screen's own key handler sees every key
// first (in the grid and in an open cell editor) and may take it.

#include "ui/widgets/DataGrid.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace mdr::ui {

class RowLeaveGuard;

class RecordGrid : public DataGrid {
    Q_OBJECT
public:
    // Colours of a cell; an invalid colour leaves the grid's own.
    struct RowColours {
        QColor text;
        QColor background;
    };

    // How the screen's rows behave. Rows are addressed by their index in the grid, which is the
    // index in the screen's list. Required: count, load, text, setText, isNew, insertNew, drop,
    // write. The rest may stay empty.
    struct Rows {
        std::function<int()> count;
        // Reads the rows from the service into the screen's list.
        std::function<void()> load;
        std::function<QString(int row, int column)> text;
        // Takes typed text into the row. False refuses it (after a message): the cell shows the
        // row again. True also when nothing changed; changed() tells the grid the row is dirty.
        std::function<bool(int row, int column, const QString& text, bool& changed)> setText;
        // A row not stored yet.
        std::function<bool(int row)> isNew;
        // Puts a blank new row at `row` into the screen's list; false when no row may be added.
        std::function<bool(int row)> insertNew;
        // Takes a row out of the screen's list (not out of the store).
        std::function<void(int row)> drop;
        // Writes the row through the service; false when refused (the message shown).
        std::function<bool(int row)> write;
        // Deletes the stored row through the service.
        std::function<void(int row)> erase;
        // Reads the stored row again into the screen's list (the edits are dropped).
        std::function<void(int row)> revert;
        // Finishes the typed values of a row before it is written or left (e.g. pads a code).
        std::function<void(int row)> settle;
        // Asked before a row is deleted; false keeps it.
        std::function<bool(int row)> confirmDelete;
        std::function<bool(int row, int column)> editable;
        std::function<RowColours(int row, int column)> colours;
        std::function<Qt::Alignment(int column)> alignment;
        // Prepares the line editor of a cell (length, input method).
        std::function<void(QLineEdit* editor, int column)> prepareEditor;
        // Sees every key first; true takes it.
        std::function<bool(int key, const QString& text)> key;
    };

    struct Options {
        bool appendOnDown = true;           // Down on the last row appends a row
        bool cancelOnEscape = true;         // Esc drops the edits of the row
        bool appendKeepsColumn = true;      // an appended row gets the cursor's column, else the first editable
        bool enterWrapsOnLastRow = true;    // Enter in the last column of the last row goes to its first column
        bool navigatorPostsNewRow = false;  // the navigator's post writes a new row even when nothing was typed
        bool writeOnFocusLeave = false;     // the dirty row is written when the focus leaves the grid
    };

    RecordGrid(const QStringList& titles, Rows rows, QWidget* parent = nullptr);
    RecordGrid(const QStringList& titles, Rows rows, Options options, QWidget* parent = nullptr);

    // Reads the rows again and puts the cursor on (row, column), clamped; the edits are dropped.
    void reload(int row = 0, int column = 0);
    // Shows a row again from the screen's list (after the screen changed it).
    void showRow(int row);
    // The screen changed the row itself (not by typing): it is now the dirty row.
    void markDirty(int row);
    int dirtyRow() const { return dirtyRow_; }
    // Forgets the dirty row without writing it (the screen wrote or dropped it itself).
    void clearDirty() { dirtyRow_ = -1; }

    // The commands (navigator, keys and the screens' buttons).
    // Writes the dirty row, or with `evenUntouchedNew` the current row when it is a new row
    // nothing was typed into; false when refused.
    bool postRow(bool evenUntouchedNew = false);
    void cancelRow();
    void insertNewRow();
    void appendNewRow();
    void deleteCurrentRow();
    void editCurrent();
    void moveTo(int row);  // the cursor to a row, through the leave check
    void moveByEnter();

    // A navigator ("DBNavigator1") with the named buttons, in order, among nbFirst, nbPrior,
    // nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel. nbInsert appends when
    // `insertAppends`. Its buttons run the grid's commands through the error boundary.
    QWidget* navigator(QWidget* parent, const QStringList& buttons, bool insertAppends = false);

    RowLeaveGuard* guard() const { return guard_; }

signals:
    // The cursor moved to another cell, or the rows changed under it.
    void cursorMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleKey(int key, const QString& text);
    void cellChanged(QTableWidgetItem* item);
    bool leaveRow(int fromRow, int& toRow);
    bool writeRow(int row);
    void removeGridRow(int row);
    void placeCursor(int row, int column);
    void focusChanged(QWidget* old, QWidget* now);
    int firstEditableColumn(int row) const;
    bool isEditable(int row, int column) const;
    int rowCount_() const { return rows_.count(); }

    Rows rows_;
    Options options_;
    RowLeaveGuard* guard_;
    int dirtyRow_ = -1;
    bool filling_ = false;
    bool writing_ = false;
};

}  // namespace mdr::ui
