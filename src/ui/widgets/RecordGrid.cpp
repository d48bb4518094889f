/*
 * An editable table that shows records supplied through Rows callbacks and writes them one row at
 * a time. A cell edit goes through rows_.setText, and a reported change marks the row dirty.
 * RowLeaveGuard calls leaveRow when the cursor leaves a row; leaveRow writes a dirty row or drops
 * an untouched new one, and returns false when the write fails. dirtyRow_ is the single row with
 * unwritten changes (-1 for none). filling_ keeps itemChanged from treating the grid's own refills
 * as edits, and writing_ keeps focus changes from starting a second write. Callbacks that can
 * throw run under ErrorBoundary.
 */
#include "ui/widgets/RecordGrid.h"

#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/RowLeaveGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace mdr::ui {

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Line editors for the cells; keys typed into an open editor reach the grid's key handling first.
class CellDelegate : public QStyledItemDelegate {
public:
    using Prepare = std::function<void(QLineEdit*, int column)>;
    using KeyHandler = std::function<bool(int key, const QString& text)>;
    // prepare_ may be empty and is checked; keys_ is called for every key press in an open editor.
    CellDelegate(Prepare prepare, KeyHandler keys, QObject* parent)
        : QStyledItemDelegate(parent), prepare_(std::move(prepare)), keys_(std::move(keys)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // Lets the Rows owner adjust the editor for its column before it opens.
        if (prepare_) prepare_(edit, index.column());
        return edit;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key the handler takes never reaches the editor. Enter is always taken by the
            // grid's lambda, so the edited text reaches the model through commitEditing in
            // moveByEnter, not through the delegate's own Enter handling.
            if (keys_(key->key(), key->text())) return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    Prepare prepare_;
    KeyHandler keys_;
};

struct NavigatorButton {
    const char* name;
    const char* symbol;
    const char* hint;
};

// The bar shows its buttons in this table's order, whatever the order of the list passed to
// navigator.
const NavigatorButton kNavigatorButtons[] = {
    {"nbFirst", "|◀", "先頭"}, {"nbPrior", "◀", "前へ"},   {"nbNext", "▶", "次へ"},
    {"nbLast", "▶|", "最後"},  {"nbInsert", "＋", "挿入"}, {"nbDelete", "－", "削除"},
    {"nbEdit", "▲", "編集"},   {"nbPost", "✓", "保存"},    {"nbCancel", "✕", "キャンセル"},
};

}  // namespace

RecordGrid::RecordGrid(const QStringList& titles, Rows rows, QWidget* parent)
    : RecordGrid(titles, std::move(rows), Options{}, parent) {}

RecordGrid::RecordGrid(const QStringList& titles, Rows rows, Options options, QWidget* parent)
    : DataGrid(0, static_cast<int>(titles.size()), parent), rows_(std::move(rows)), options_(options) {
    setObjectName(QStringLiteral("DBGrid1"));
    setHorizontalHeaderLabels(titles);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts when the user types or presses the platform edit key, not on double-click.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CellDelegate(
        rows_.prepareEditor,
        [this](int key, const QString& text) {
            if (rows_.key && rows_.key(key, text)) return true;
            if (!isEnter(key)) return false;
            moveByEnter();
            return true;
        },
        this));
    // leaveRow may lower `to` when it drops a row above the target, so the cursor still lands on
    // the intended record.
    guard_ = RowLeaveGuard::install(this, [this](int from, int& to) { return leaveRow(from, to); });
    connect(guard_, &QItemSelectionModel::currentChanged, this, &RecordGrid::cursorMoved);
    connect(this, &QTableWidget::itemChanged, this, &RecordGrid::cellChanged);
    // The grid watches focus across the whole application only when the option asks for it.
    if (options_.writeOnFocusLeave) connect(qApp, &QApplication::focusChanged, this, &RecordGrid::focusChanged);
}

void RecordGrid::focusChanged(QWidget* old, QWidget* now) {
    auto inside = [this](QWidget* widget) { return widget && (widget == this || isAncestorOf(widget)); };
    // Focus passing from inside the grid to outside it writes the dirty row. Nothing happens while
    // writeRow runs, because a refusal message moves the focus and would start the write again.
    if (inside(old) && !inside(now) && dirtyRow_ >= 0 && !writing_ && isVisible()) writeRow(dirtyRow_);
}

// Without an editable callback, every cell is editable.
bool RecordGrid::isEditable(int row, int column) const { return !rows_.editable || rows_.editable(row, column); }

int RecordGrid::firstEditableColumn(int row) const {
    for (int c = 0; c < columnCount(); ++c)
        if (isEditable(row, c)) return c;
    // A row with no editable column gives column 0.
    return 0;
}

void RecordGrid::reload(int row, int column) {
    {
        // The suspension keeps clearing and refilling from calling leaveRow on rows that are being
        // thrown away. It ends before cursorMoved is emitted.
        GuardSuspension suspension(guard_);
        // A failed load is shown to the user, and the grid is then refilled from whatever
        // rowCount_ reports; any unwritten edits are discarded.
        ErrorBoundary::run(this, [this] { rows_.load(); });
        dirtyRow_ = -1;
        filling_ = true;
        clearContents();
        setRowCount(rowCount_());
        filling_ = false;
        for (int r = 0; r < rowCount_(); ++r) showRow(r);
        // The row is clamped: 12 with 5 rows gives row 4, and -1 gives row 0.
        if (rowCount_() > 0) setCurrentCell(std::clamp(row, 0, rowCount_() - 1), column);
    }
    emit cursorMoved();
}

void RecordGrid::showRow(int row) {
    if (row < 0 || row >= rowCount_()) return;
    // filling_ stays set while texts change, so cellChanged ignores these writes.
    filling_ = true;
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* cell = item(row, c);
        // Items are created the first time a row is shown.
        if (!cell) {
            cell = new QTableWidgetItem;
            setItem(row, c, cell);
        }
        cell->setText(rows_.text(row, c));
        if (rows_.alignment) cell->setTextAlignment(rows_.alignment(c));
        // Editability and colours are worked out again on every show, since they may depend on the
        // row's current values; an invalid colour gives the default brush and clears an earlier
        // one.
        cell->setFlags(isEditable(row, c) ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
        const RowColours colours = rows_.colours ? rows_.colours(row, c) : RowColours{};
        cell->setForeground(colours.text.isValid() ? QBrush(colours.text) : QBrush());
        cell->setBackground(colours.background.isValid() ? QBrush(colours.background) : QBrush());
    }
    filling_ = false;
}

void RecordGrid::markDirty(int row) {
    dirtyRow_ = row;
    showRow(row);
}

void RecordGrid::cellChanged(QTableWidgetItem* cell) {
    if (filling_) return;
    const int row = cell->row();
    // With row 2 dirty, an edit landing in row 5 writes row 2 first; if that write fails, row 5 is
    // shown again from the stored values.
    if (dirtyRow_ >= 0 && dirtyRow_ != row && !writeRow(dirtyRow_)) {
        // Another row is still being edited and cannot be written: this edit is undone.
        showRow(row);
        return;
    }
    bool changed = false;
    // The row becomes dirty only when setText accepts the text and reports a change; showRow then
    // replaces the cell with the stored value, which also undoes a refused text.
    if (rows_.setText(row, cell->column(), cell->text(), changed) && changed) dirtyRow_ = row;
    showRow(row);
    emit cursorMoved();
}

bool RecordGrid::writeRow(int row) {
    bool written = false;
    writing_ = true;  // a message shown by a refusal moves the focus
    // A throw counts as not written.
    ErrorBoundary::run(this, [&] { written = rows_.write(row); });
    writing_ = false;
    // dirtyRow_ is kept on failure, so the next leave or post tries the write again.
    if (!written) return false;
    dirtyRow_ = -1;
    showRow(row);
    return true;
}

bool RecordGrid::leaveRow(int fromRow, int& toRow) {
    // The open editor is committed first so its text belongs to the row being left.
    commitEditing();
    if (rows_.settle && fromRow < rowCount_()) rows_.settle(fromRow);
    // Leaving a dirty row is allowed only when it is written.
    if (fromRow == dirtyRow_) return writeRow(fromRow);
    if (fromRow < rowCount_() && rows_.isNew(fromRow)) {
        // A new row left without a value in it is dropped.
        removeGridRow(fromRow);
        // Leaving new row 3 for row 5 removes row 3, so the target becomes row 4.
        if (toRow > fromRow) --toRow;
    }
    return true;
}

void RecordGrid::removeGridRow(int row) {
    // Suspended so that removing the current row does not call leaveRow again.
    GuardSuspension suspension(guard_);
    rows_.drop(row);
    removeRow(row);
    // dirtyRow_ follows the shift: with row 6 dirty, removing row 3 makes it row 5.
    if (dirtyRow_ == row)
        dirtyRow_ = -1;
    else if (dirtyRow_ > row)
        --dirtyRow_;
}

void RecordGrid::placeCursor(int row, int column) {
    if (rowCount_() > 0) {
        GuardSuspension suspension(guard_);
        // After the last of 5 rows (row 4) is deleted, row 4 clamps to row 3.
        setCurrentCell(std::min(row, rowCount_() - 1), std::max(0, column));
    }
    emit cursorMoved();
}

bool RecordGrid::postRow(bool evenUntouchedNew) {
    commitEditing();
    const int row = currentRow();
    const bool onRow = row >= 0 && row < rowCount_();
    if (rows_.settle && onRow) rows_.settle(row);
    // With no dirty row this succeeds, unless evenUntouchedNew is set and the cursor is on a new
    // row; that row is then written even though untouched.
    if (dirtyRow_ < 0) return evenUntouchedNew && onRow && rows_.isNew(row) ? writeRow(row) : true;
    return writeRow(dirtyRow_);
}

void RecordGrid::cancelRow() {
    commitEditing();
    const int row = currentRow();
    if (row < 0) return;
    // Cancelling a new row removes it instead of reverting it.
    if (rows_.isNew(row)) {
        const int column = currentColumn();
        removeGridRow(row);
        placeCursor(row, column);
        return;
    }
    // When revert is absent or throws, the row keeps its dirty mark and its shown text.
    if (rows_.revert && ErrorBoundary::run(this, [&] { rows_.revert(row); })) {
        if (dirtyRow_ == row) dirtyRow_ = -1;
        showRow(row);
    }
    emit cursorMoved();
}

void RecordGrid::insertNewRow() {
    // Pending changes are written first, and a failed write stops the insertion.
    if (!postRow()) return;
    int row = std::max(0, currentRow());
    if (row < rowCount_() && rows_.isNew(row)) return;  // already on a new row
    // On an empty grid currentRow is -1, which becomes 0 through the max above.
    row = std::min(row, rowCount_());
    {
        GuardSuspension suspension(guard_);
        // The Rows owner can refuse, and then the grid is left unchanged.
        if (!rows_.insertNew(row)) return;
        DataGrid::insertRow(row);
    }
    showRow(row);
    setCurrentCell(row, firstEditableColumn(row));
    emit cursorMoved();
}

void RecordGrid::appendNewRow() {
    if (!postRow()) return;
    if (rowCount_() > 0 && rows_.isNew(rowCount_() - 1)) return;  // the last row is a new one already
    const int row = rowCount_();
    {
        GuardSuspension suspension(guard_);
        if (!rows_.insertNew(row)) return;
        DataGrid::insertRow(row);
    }
    showRow(row);
    // appendKeepsColumn keeps the column the cursor was in, for example when appending by Down.
    const int column = options_.appendKeepsColumn ? std::max(0, currentColumn()) : firstEditableColumn(row);
    setCurrentCell(row, column);
    emit cursorMoved();
}

void RecordGrid::deleteCurrentRow() {
    const int row = currentRow();
    if (row < 0) return;
    if (rows_.confirmDelete && !rows_.confirmDelete(row)) return;
    commitEditing();
    // A new row is only dropped from the grid, never erased through rows_.erase; a failed erase
    // keeps the row.
    if (!rows_.isNew(row) && rows_.erase && !ErrorBoundary::run(this, [&] { rows_.erase(row); })) return;
    const int column = currentColumn();
    removeGridRow(row);
    placeCursor(row, column);
}

void RecordGrid::editCurrent() {
    if (QTableWidgetItem* cell = currentItem()) editItem(cell);
}

void RecordGrid::moveTo(int row) {
    // Out-of-range targets are ignored, so Prior on row 0 and Next on the last row do nothing.
    if (row < 0 || row >= rowCount_()) return;
    setCurrentCell(row, std::max(0, currentColumn()));
}

void RecordGrid::moveByEnter() {
    commitEditing();
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0) return;
    // Tries the next editable column to the right, then the first editable column of the next row.
    // On the last row the cursor returns to its own first editable column only with
    // enterWrapsOnLastRow; otherwise it stays where it is.
    for (int c = column + 1; c < columnCount(); ++c) {
        if (isEditable(row, c)) {
            setCurrentCell(row, c);
            return;
        }
    }
    if (row + 1 < rowCount_())
        setCurrentCell(row + 1, firstEditableColumn(row + 1));
    else if (options_.enterWrapsOnLastRow)
        setCurrentCell(row, firstEditableColumn(row));
}

bool RecordGrid::handleKey(int key, const QString& text) {
    if (rows_.key && rows_.key(key, text)) return true;
    if (isEnter(key)) {
        moveByEnter();
        return true;
    }
    // Down on the last row adds a new row when appendOnDown is set.
    if (key == Qt::Key_Down && options_.appendOnDown && currentRow() == rowCount_() - 1) {
        appendNewRow();
        return true;
    }
    if (key == Qt::Key_Escape && options_.cancelOnEscape) {
        cancelRow();
        return true;
    }
    return false;
}

void RecordGrid::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key(), event->text())) {
        event->accept();
        return;
    }
    // Keys not taken above get the normal table navigation.
    DataGrid::keyPressEvent(event);
}

QWidget* RecordGrid::navigator(QWidget* parent, const QStringList& buttons, bool insertAppends) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("DBNavigator1"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const NavigatorButton& entry : kNavigatorButtons) {
        const QString name = QString::fromLatin1(entry.name);
        if (!buttons.contains(name)) continue;
        std::function<void()> action;
        if (name == QLatin1String("nbFirst"))
            action = [this] { moveTo(0); };
        else if (name == QLatin1String("nbPrior"))
            action = [this] { moveTo(currentRow() - 1); };
        else if (name == QLatin1String("nbNext"))
            action = [this] { moveTo(currentRow() + 1); };
        else if (name == QLatin1String("nbLast"))
            action = [this] { moveTo(rowCount_() - 1); };
        else if (name == QLatin1String("nbInsert"))
            action = insertAppends ? std::function<void()>([this] { appendNewRow(); }) : [this] { insertNewRow(); };
        else if (name == QLatin1String("nbDelete"))
            action = [this] { deleteCurrentRow(); };
        else if (name == QLatin1String("nbEdit"))
            action = [this] { editCurrent(); };
        else if (name == QLatin1String("nbPost"))
            action = [this] { postRow(options_.navigatorPostsNewRow); };
        else
            action = [this] { cancelRow(); };
        // Only names from kNavigatorButtons reach here, so the final else serves nbCancel.
        auto* tool = new QToolButton(bar);
        tool->setObjectName(name);
        tool->setText(QString::fromUtf8(entry.symbol));
        tool->setToolTip(QString::fromUtf8(entry.hint));
        tool->setMinimumSize(30, 28);
        // With NoFocus a click does not take focus from the grid, so with writeOnFocusLeave a
        // click does not write the row by itself.
        tool->setFocusPolicy(Qt::NoFocus);
        connect(tool, &QToolButton::clicked, this, [this, action] {
            // Errors from the action are shown, and the focus returns to the grid afterwards.
            ErrorBoundary::run(this, action);
            setFocus();
        });
        layout->addWidget(tool);
    }
    return bar;
}

}  // namespace mdr::ui
