/*
 * Shows the descriptions learned for one debit/credit pair in a one-column RecordGrid and returns
 * the chosen text from pick(). The grid works on rows_ through callbacks: load() fills it from
 * LearnedLists, edits change only a row's text, and write() saves a row when the grid posts it.
 * Keys reach handleKey(), which sends Enter to chooseCurrent(), Esc to cancel() and Down on the
 * last row to appendRow(). Deleting a written row goes through LearnedLists and then reloads the
 * grid, because positions change.
 */
#include "ui/accounts/DescriptionPicker.h"

#include "accounts/LearnedLists.h"
#include "store/Workspace.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/RecordGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "tekiyou";
const char kHintEnter[] = "摘要の選択はエンターキーを押してください。";
const char kHintNew[] = "○　新しい摘要名の登録は空白欄までカーソルを移動するか、[＋]を押し　　　て挿入してください。";
const char kHintSlash[] = "○　水道代／６月分と登録すると、[／] までが記憶されます。";
const char kDelete[] = "不要な摘要名の削除";
const char kColumnTitle[] = "摘要名";
const char kEmptyHint[] =
    "この科目の組み合わせには、まだ摘要が登録されていません。下の空欄に摘要を入力してEnterを押すと登録されます。";
}  // namespace

DescriptionPicker::DescriptionPicker(Workspace& workspace, QWidget* parent) : QDialog(parent), lists_(workspace) {
    setObjectName(QStringLiteral("tekiyou"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(560, 520);
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {kHintEnter, kHintNew, kHintSlash}) {
        auto* hint = new QLabel(QString::fromUtf8(text), this);
        hint->setWordWrap(true);
        layout->addWidget(hint);
    }

    RecordGrid::Rows rows;
    // The callbacks index rows_ directly, so the grid's row numbers and rows_ must stay in step;
    // insertNew and drop keep them that way.
    rows.count = [this] { return static_cast<int>(rows_.size()); };
    rows.load = [this] { load(); };
    rows.text = [this](int row, int) { return rows_[row].text; };
    // Only rows_ changes here; nothing is stored until write() runs for the row.
    rows.setText = [this](int row, int, const QString& text, bool& changed) {
        changed = text != rows_[row].text;
        rows_[row].text = text;
        return true;
    };
    // A row with no position has never been saved; write() gives it one.
    rows.isNew = [this](int row) { return !rows_[row].position; };
    rows.insertNew = [this](int row) {
        rows_.insert(row, {std::nullopt, QString()});
        return true;
    };
    rows.drop = [this](int row) { rows_.remove(row); };
    rows.write = [this](int row) { return write(row); };
    rows.prepareEditor = [](QLineEdit* editor, int) {
        editor->setObjectName(QStringLiteral("DescriptionEditor"));
        editor->setMaxLength(kLearnedDescriptionLength);
    };
    rows.key = [this](int key, const QString&) { return handleKey(key); };
    RecordGrid::Options options;
    options.cancelOnEscape = false;  // Esc closes the picker
    options.appendOnDown = false;    // the key handler appends, from an open cell too
    grid_ = new RecordGrid({QString::fromUtf8(kColumnTitle)}, std::move(rows), options, this);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(grid_->editTriggers() | QAbstractItemView::DoubleClicked);
    grid_->setTabKeyNavigation(false);

    auto* tools = new QHBoxLayout;
    navigator_ = grid_->navigator(this, {QStringLiteral("nbFirst"), QStringLiteral("nbPrior"), QStringLiteral("nbNext"),
                                         QStringLiteral("nbLast"), QStringLiteral("nbInsert")});
    // The navigator's insert opens the new row for typing at once.
    connect(navigatorButton(QStringLiteral("nbInsert")), &QToolButton::clicked, grid_, &RecordGrid::editCurrent);
    tools->addWidget(navigator_);
    tools->addStretch(1);
    deleteButton_ = new QPushButton(QString::fromUtf8(kDelete), this);
    deleteButton_->setObjectName(QStringLiteral("Button1"));
    deleteButton_->setAutoDefault(false);
    tools->addWidget(deleteButton_);
    layout->addLayout(tools);
    emptyHint_ = new QLabel(QString::fromUtf8(kEmptyHint), this);
    emptyHint_->setObjectName(QStringLiteral("EmptyHint"));
    emptyHint_->setWordWrap(true);
    emptyHint_->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    emptyHint_->hide();
    layout->addWidget(emptyHint_);
    layout->addWidget(grid_);

    connect(deleteButton_, &QPushButton::clicked, this, &DescriptionPicker::deleteCurrentRow);
}

DataGrid* DescriptionPicker::grid() const { return grid_; }

QToolButton* DescriptionPicker::navigatorButton(const QString& objectName) const {
    return navigator_->findChild<QToolButton*>(objectName);
}

void DescriptionPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // pick() sets the pair before showing, so this reload reads that pair's list, starting at the
    // first row.
    grid_->reload(0);
    grid_->setFocus();
}

std::optional<QString> DescriptionPicker::pick(const QString& debitCode, const QString& creditCode) {
    // The codes are stored before Modal::run because showEvent's reload reads them. chosen_ is
    // cleared so that any close other than a choice returns none.
    debitCode_ = debitCode;
    creditCode_ = creditCode;
    chosen_.reset();
    Modal::run(*this);
    return chosen_;
}

void DescriptionPicker::load() {
    rows_.clear();
    for (const LearnedDescription& description : lists_.descriptions(debitCode_, creditCode_))
        rows_.push_back({description.position, description.text});
    // An empty list says how a description is registered.
    emptyHint_->setVisible(rows_.isEmpty());
    if (rows_.isEmpty()) rows_.push_back({std::nullopt, QString()});  // ready for the first description
}

bool DescriptionPicker::write(int row) {
    const QString text = rows_[row].text;
    // Returns the entry's position, or none when nothing was stored.
    const std::optional<int> position = lists_.saveDescription(debitCode_, creditCode_, rows_[row].position, text);
    // The grid shows what was stored ("水道代／６月分" becomes "水道代／").
    if (position && !descriptionToStore(text).isEmpty()) rows_[row] = {position, descriptionToStore(text)};
    // Always returns true. When no position comes back or the stored form is empty, the row is
    // left as typed.
    return true;
}

bool DescriptionPicker::handleKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseCurrent();
            return true;
        case Qt::Key_Escape:
            cancel();
            return true;
        case Qt::Key_Down:
            // Down on the last row, in the grid or in an open cell, opens a new row.
            if (grid_->currentRow() != grid_->rowCount() - 1) return false;
            appendRow();
            return true;
        default:
            return false;
    }
}

void DescriptionPicker::chooseCurrent() {
    // An open cell is committed first so its text is in rows_. The text is then captured before
    // postRow(), because write() may shorten the row to its stored form.
    grid_->commitEditing();
    const int row = grid_->currentRow();
    const QString typed = row >= 0 && row < rows_.size() ? rows_[row].text : QString();
    bool chosen = false;
    ErrorBoundary::run(this, [&] {
        // postRow() writes a new or edited row; if it refuses, nothing is chosen and the picker
        // stays open.
        if (!grid_->postRow()) return;
        // The position is read after postRow() so that a row just written carries its new
        // position.
        const std::optional<int> position = row >= 0 && row < rows_.size() ? rows_[row].position : std::nullopt;
        const QString stored = lists_.chooseDescription(debitCode_, creditCode_, position, typed);
        // The description goes over as it stood in the grid; the list keeps it up to the "／".
        chosen_ = stored.isEmpty() ? QString() : typed;
        chosen = true;
    });
    // chosen is set only at the end of the block, so a failure inside it leaves the picker open.
    if (chosen) done(QDialog::Accepted);
}

void DescriptionPicker::cancel() {
    chosen_.reset();
    QDialog::reject();
}

void DescriptionPicker::deleteCurrentRow() {
    const int row = grid_->currentRow();
    // With no current row, for example in an empty grid, this does nothing.
    if (row < 0 || row >= rows_.size()) return;
    if (!rows_[row].position) {
        grid_->deleteCurrentRow();  // a row not written yet simply disappears
    } else {
        // The rest are renumbered: read again.
        ErrorBoundary::run(this, [&] { lists_.deleteDescription(debitCode_, creditCode_, *rows_[row].position); });
        // Reloading at the same index keeps the cursor where the deleted row was.
        grid_->reload(row);
    }
    grid_->setFocus();
}

void DescriptionPicker::insertRow() {
    // Unlike appendRow, this opens the new cell at once so the blank row is ready for typing.
    grid_->insertNewRow();
    grid_->setFocus();
    grid_->editCurrent();
}

// Adds the row without opening its cell.
void DescriptionPicker::appendRow() { grid_->appendNewRow(); }

}  // namespace mdr::ui
