#include "ui/accounts/SubAccountEditor.h"

#include "store/Workspace.h"
#include "ui/widgets/RowLeaveGuard.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace mdr::ui {

namespace {

const char kCaption[] = "補助科目設定";
const char kHintCodes[] = "コード番号は001,002,003．．．．．．";
const char kHintAdd[] = "科目の追加は［↓］キーを押してください。";
const char kDelete[] = "削    除";
enum Column { kCode = 0, kName = 1 };

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

class SubAccountDelegate : public QStyledItemDelegate {
public:
    using KeyHandler = std::function<bool(int key)>;
    SubAccountDelegate(KeyHandler handler, QObject* parent)
        : QStyledItemDelegate(parent), handler_(std::move(handler)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setMaxLength(index.column() == kCode ? 3 : 20);
        edit->setAttribute(Qt::WA_InputMethodEnabled, index.column() == kName);
        return edit;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent*>(event)->key())) return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    KeyHandler handler_;
};

}  // namespace

SubAccountEditor::SubAccountEditor(Workspace& workspace, const QString& accountCode, const QString& accountName,
                                   QWidget* parent)
    : QDialog(parent), workspace_(workspace), accountCode_(accountCode) {
    setObjectName(QStringLiteral("hojokamoku"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(460, 520);
    auto* layout = new QVBoxLayout(this);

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

    grid_ = new DataGrid(0, 2, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("コード"), QStringLiteral("補助科目名")});
    grid_->setColumnWidth(kCode, 70);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->setVisible(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setItemDelegate(new SubAccountDelegate([this](int key) { return gridKey(key); }, grid_));
    grid_->installEventFilter(this);
    guard_ = RowLeaveGuard::install(grid_, [this](int from, int& to) { return leaveRow(from, to); });
    connect(guard_, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The code is tested whenever the cursor leaves a column.
                if (previous.isValid() && current.row() == previous.row() && current.column() != previous.column())
                    checkCode(previous.row());
            });
    connect(grid_, &QTableWidget::itemChanged, this, &SubAccountEditor::itemChanged);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    delete_ = new QPushButton(QString::fromUtf8(kDelete), this);
    delete_->setObjectName(QStringLiteral("Button1"));
    delete_->setAutoDefault(false);
    connect(delete_, &QPushButton::clicked, this, &SubAccountEditor::Button1Click);
    buttons->addWidget(delete_);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void SubAccountEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore keeps the edits.
    if (!event->spontaneous()) FormActivate();
}

void SubAccountEditor::FormActivate() {
    closing_ = false;
    reload(0, kCode);
    grid_->setFocus();
}

void SubAccountEditor::reload(int row, int column) {
    GuardSuspension suspension(guard_);
    rows_ = loadSubAccounts(workspace_.unit, accountCode_);
    dirtyRow_ = -1;
    filling_ = true;
    grid_->clearContents();
    grid_->setRowCount(int(rows_.size()));
    filling_ = false;
    for (int r = 0; r < rows_.size(); ++r) showRow(r);
    if (!rows_.isEmpty()) grid_->setCurrentCell(std::clamp(row, 0, int(rows_.size()) - 1), column);
}

void SubAccountEditor::showRow(int row) {
    filling_ = true;
    const QString texts[2] = {rows_[row].code, rows_[row].name};
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* item = grid_->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            grid_->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
    filling_ = false;
}

void SubAccountEditor::itemChanged(QTableWidgetItem* item) {
    if (filling_) return;
    const int row = item->row();
    SubAccountRow edited = rows_[row];
    if (item->column() == kCode)
        edited.code = item->text();
    else
        edited.name = item->text();
    if (!(edited == rows_[row])) {
        rows_[row] = edited;
        dirtyRow_ = row;
    }
}

void SubAccountEditor::checkCode(int row) {
    if (row < 0 || row >= rows_.size()) return;
    const QString checked = checkedSubAccountCode(rows_[row].code);
    if (checked == rows_[row].code) return;
    rows_[row].code = checked;
    dirtyRow_ = row;
    showRow(row);
}

bool SubAccountEditor::writeRow(int row) {
    Outcome outcome = saveSubAccount(workspace_.unit, rows_[row]);
    if (!outcome.ok()) {
        // Without a valid code the row is not written and the cursor stays on it.
        Dialogs::show(this, outcome);
        return false;
    }
    dirtyRow_ = -1;
    showRow(row);
    return true;
}

bool SubAccountEditor::leaveRow(int fromRow, int& toRow) {
    grid_->commitEditing();
    checkCode(fromRow);
    if (fromRow == dirtyRow_) return writeRow(fromRow);
    if (fromRow < rows_.size() && rows_[fromRow].rowId == 0) {
        removeGridRow(fromRow);
        if (toRow > fromRow) --toRow;
    }
    return true;
}

void SubAccountEditor::removeGridRow(int row) {
    GuardSuspension suspension(guard_);
    rows_.removeAt(row);
    grid_->removeRow(row);
    if (dirtyRow_ == row)
        dirtyRow_ = -1;
    else if (dirtyRow_ > row)
        --dirtyRow_;
}

bool SubAccountEditor::gridKey(int key) {
    const int row = grid_->currentRow();
    if (row < 0 || !isEnter(key)) return false;
    grid_->commitEditing();
    if (grid_->currentColumn() == kCode) {
        grid_->setCurrentCell(row, kName);
    } else {
        checkCode(row);
        grid_->setCurrentCell(row + 1 < rows_.size() ? row + 1 : row, kCode);
    }
    return true;
}

bool SubAccountEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (gridKey(key->key())) return true;
            if (key->key() == Qt::Key_Down && grid_->currentRow() == int(rows_.size()) - 1) {
                appendRow();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            checkCode(grid_->currentRow());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SubAccountEditor::appendRow() {
    grid_->commitEditing();
    const int current = grid_->currentRow();
    if (current >= 0) {
        checkCode(current);
        if (current == dirtyRow_ && !writeRow(current)) return;
    }
    if (!rows_.isEmpty() && rows_.last().rowId == 0) return;  // the last row is a new one already
    const int row = int(rows_.size());
    {
        GuardSuspension suspension(guard_);
        rows_.append(SubAccountRow{0, accountCode_, QString(), QString()});
        grid_->insertRow(row);
    }
    showRow(row);
    grid_->setCurrentCell(row, kCode);
}

void SubAccountEditor::Button1Click() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    grid_->commitEditing();
    if (rows_[row].rowId != 0) deleteSubAccount(workspace_.unit, rows_[row].rowId);
    const int column = std::max(0, grid_->currentColumn());
    removeGridRow(row);
    if (!rows_.isEmpty()) {
        GuardSuspension suspension(guard_);
        grid_->setCurrentCell(std::min(row, int(rows_.size()) - 1), column);
    }
    grid_->setFocus();
}

void SubAccountEditor::done(int result) {
    if (!closing_) {
        grid_->commitEditing();
        const int row = grid_->currentRow();
        checkCode(row);
        if (row >= 0 && row == dirtyRow_) {
            Outcome outcome = saveSubAccount(workspace_.unit, rows_[row]);
            // A code already used keeps the screen open; a row without a valid code is dropped.
            if (!outcome.ok() && !outcome.message.isEmpty()) {
                Dialogs::show(this, outcome);
                return;
            }
        }
        closing_ = true;
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
