#include "ui/accounts/SubAccountEditor.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/RecordGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <QVBoxLayout>
#include <utility>

#include <utility>

#include <algorithm>

namespace mdr::ui {

namespace {

// Window title, also used as the dialog caption.
const char kCaption[] = "補助科目設定";
const char kHintCodes[] = "コード番号は001,002,003．．．．．．";
const char kHintAdd[] = "科目の追加は［↓］キーを押してください。";
const char kDelete[] = "削    除";
enum Column { kCode = 0, kName = 1 };

}  // namespace

// The book is moved in and used for every load, save and removal; accountCode_ is also the account
// of each new row.
SubAccountEditor::SubAccountEditor(SubAccountBook book, const QString& accountCode, const QString& accountName,
                                   QWidget* parent)
    : QDialog(parent), book_(std::move(book)), accountCode_(accountCode) {
    setObjectName(QStringLiteral("hojokamoku"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(460, 520);
    auto* layout = new QVBoxLayout(this);

    // Shows the account code and trimmed name, joined by a full-width space, in bold above the
    // hints.
    auto* account = new QLabel(accountCode + QStringLiteral("　") + accountName.trimmed(), this);
    account->setObjectName(QStringLiteral("Label3"));
    QFont font = account->font();
    font.setBold(true);
    account->setFont(font);
    layout->addWidget(account);
    auto* codes = new QLabel(QString::fromUtf8(kHintCodes), this);
    codes->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(codes);
    auto* add = new QLabel(QString::fromUtf8(kHintAdd), this);
    add->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(add);

    RecordGrid::Options options;
    options.cancelOnEscape = false;
    options.appendKeepsColumn = false;
    // The row callbacks from gridRows capture only this and work on rows_ and book_, which are
    // already constructed here.
    grid_ = new RecordGrid({QStringLiteral("コード"), QStringLiteral("補助科目名")}, gridRows(), options, this);
    grid_->setColumnWidth(kCode, 70);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The grid's focus-out is watched in eventFilter, where the current row's code is checked.
    grid_->installEventFilter(this);
    // Only a column change within one row checks the row just left; a change of row is left to the
    // grid's settle callback.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The code is tested whenever the cursor leaves a column.
                if (previous.isValid() && current.row() == previous.row() && current.column() != previous.column())
                    checkCode(previous.row());
            });
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    delete_ = new QPushButton(QString::fromUtf8(kDelete), this);
    delete_->setObjectName(QStringLiteral("Button1"));
    delete_->setAutoDefault(false);
    // After the delete the focus goes back to the grid, so keys keep working there after the
    // button click.
    connect(delete_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] {
                grid_->deleteCurrentRow();
                grid_->setFocus();
            }));
    buttons->addWidget(delete_);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    // accept ends in done(), which first writes a pending row, so closing by this button can keep
    // the dialog open.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void SubAccountEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore keeps the edits.
    if (!event->spontaneous()) {
        // Reset on each showing by the program, so a reused dialog writes its pending row again on
        // the next close.
        closing_ = false;
        // The rows are read from the book anew, with the cursor on the code of the first row.
        grid_->reload(0, kCode);
        grid_->setFocus();
    }
}

RecordGrid::Rows SubAccountEditor::gridRows() {
    RecordGrid::Rows rows;
    // count, text and setText index rows_ directly, so the grid must keep every row within 0 to
    // count minus 1.
    rows.count = [this] { return int(rows_.size()); };
    rows.load = [this] { rows_ = book_.load(accountCode_); };
    rows.text = [this](int row, int column) { return column == kCode ? rows_[row].code : rows_[row].name; };
    // Always accepts the text and reports through changed whether it differed: typing "002" over
    // "002" leaves changed false.
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        QString& field = column == kCode ? rows_[row].code : rows_[row].name;
        changed = field != text;
        field = text;
        return true;
    };
    // rowId 0 marks a row not yet saved in the book; insertNew creates such rows with the account
    // code and an empty code and name.
    rows.isNew = [this](int row) { return rows_[row].rowId == 0; };
    rows.insertNew = [this](int row) {
        rows_.insert(row, SubAccountRow{0, accountCode_, QString(), QString()});
        return true;
    };
    rows.drop = [this](int row) { rows_.removeAt(row); };
    rows.write = [this](int row) {
        // Without a valid code the row is not written and the cursor stays on it.
        Outcome outcome = book_.save(rows_[row]);
        if (!outcome.ok()) Dialogs::show(this, outcome);
        return outcome.ok();
    };
    rows.erase = [this](int row) { book_.remove(rows_[row].rowId); };
    rows.settle = [this](int row) { checkCode(row); };
    // Codes take at most 3 characters with the input method off; names take at most 20 with it on.
    rows.prepareEditor = [](QLineEdit* edit, int column) {
        edit->setMaxLength(column == kCode ? 3 : 20);
        edit->setAttribute(Qt::WA_InputMethodEnabled, column == kName);
    };
    return rows;
}

// Out-of-range rows, such as -1 when no row is current, are ignored.
void SubAccountEditor::checkCode(int row) {
    if (row < 0 || row >= rows_.size()) return;
    const QString checked = checkedSubAccountCode(rows_[row].code);
    // An unchanged code leaves the dirty state as it was.
    if (checked == rows_[row].code) return;
    rows_[row].code = checked;
    // Marking the row dirty makes done() and the grid treat it as edited, so the corrected code is
    // written.
    grid_->markDirty(row);
}

bool SubAccountEditor::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on afterwards, so the check does not stop the focus change.
    if (watched == grid_ && event->type() == QEvent::FocusOut) checkCode(grid_->currentRow());
    return QDialog::eventFilter(watched, event);
}

void SubAccountEditor::done(int result) {
    // closing_ lets the write below run once; once it is set, later calls go straight to
    // QDialog::done.
    if (!closing_) {
        // The open editor is committed first, so its text is in rows_ before the code check and
        // the save.
        grid_->commitEditing();
        const int row = grid_->currentRow();
        checkCode(row);
        // Only a row the grid marks dirty is saved; with the cursor on a clean row the dialog
        // closes at once.
        if (row >= 0 && row == grid_->dirtyRow()) {
            bool keepOpen = false;
            const bool ran = ErrorBoundary::run(this, [&] {
                Outcome outcome = book_.save(rows_[row]);
                // A code already used keeps the screen open; a row without a valid code is dropped.
                if (!outcome.ok() && !outcome.message.isEmpty()) {
                    Dialogs::show(this, outcome);
                    keepOpen = true;
                }
            });
            // A thrown error (ran false) or a refused duplicate keeps the dialog open with
            // closing_ still false, so the next close tries the save again.
            if (!ran || keepOpen) return;
            // Reached whether the book wrote the row or dropped it for lack of a valid code.
            grid_->clearDirty();
        }
        closing_ = true;
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
