#include "ui/journal/VoucherTemplatesDialog.h"

#include "common/TextRoutines.h"
#include "journal/MemorizedVouchers.h"
#include "journal/VoucherEntry.h"
#include "store/Workspace.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/RowLeaveGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mdr::ui {

namespace {

const char kCaption[] = "ShiwakeMem3";
const char kHint[] =
    "↓キーを押して追加登録が出来ます。登録したい場所にカーソルポインタを移動させて、「登録」ボタンを押してください。";
const char kIdTitle[] = "登録ｺｰﾄﾞ";
const char kNameTitle[] = "名　　称";
const char kStore[] = "登　録";
const char kChoose[] = "選　択";
const char kCancel[] = "キャンセル";
const char kNoTemplate[] = "雛型が選ばれていません。";
const char kDeleteQuestion[] = "この雛型を削除してもよろしいですか。";
enum Column { kId = 0, kName = 1 };
constexpr int kIdDigits = 9;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Digits only in the number column, at most twenty characters in the name column; Enter and
// the down-arrow key go to the screen first.
class TemplateDelegate : public QStyledItemDelegate {
public:
    using KeyHandler = std::function<bool(int key)>;
    TemplateDelegate(KeyHandler handler, QObject* parent) : QStyledItemDelegate(parent), handler_(std::move(handler)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (index.column() == kId) {
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kIdDigits)), edit));
            edit->setAlignment(Qt::AlignRight);
        } else {
            edit->setMaxLength(kTemplateNameLength);
            edit->setAttribute(Qt::WA_InputMethodEnabled, true);
        }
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

QToolButton* navigatorButton(QWidget* parent, const char* objectName, const QString& glyph, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(glyph);
    button->setToolTip(tip);
    button->setMinimumSize(28, 24);
    // The grid keeps the focus, so a row being edited stays the current row.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* commandButton(QWidget* parent, const char* objectName, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumWidth(96);
    return button;
}

}  // namespace

VoucherTemplatesDialog::VoucherTemplatesDialog(Workspace& workspace, VoucherEntry& entry, QWidget* parent)
    : QDialog(parent), workspace_(workspace), entry_(entry) {
    setObjectName(QStringLiteral("ShiwakeMem3"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(440, 460);
    auto* layout = new QVBoxLayout(this);

    label_ = new QLabel(QString::fromUtf8(kHint), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    layout->addWidget(label_);

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(navigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    struct NavigatorCommand {
        const char* name;
        const char* glyph;
        const char* tip;
        std::function<void()> run;
    };
    const NavigatorCommand commands[] = {
        {"nbFirst", "|◀", "先頭", [this] { moveTo(0); }},
        {"nbPrior", "◀", "前へ", [this] { moveTo(grid_->currentRow() - 1); }},
        {"nbNext", "▶", "次へ", [this] { moveTo(grid_->currentRow() + 1); }},
        {"nbLast", "▶|", "最後", [this] { moveTo(grid_->rowCount() - 1); }},
        {"nbInsert", "+", "挿入", [this] { insertRow(); }},
        {"nbDelete", "−", "削除", [this] { deleteRow(); }},
        {"nbEdit", "▲", "編集", [this] { editRow(); }},
        {"nbPost", "✓", "確定", [this] { postRow(); }},
    };
    for (const NavigatorCommand& command : commands) {
        QToolButton* button =
            navigatorButton(navigator, command.name, QString::fromUtf8(command.glyph), QString::fromUtf8(command.tip));
        connect(button, &QToolButton::clicked, this, command.run);
        navigatorLayout->addWidget(button);
    }
    navigatorLayout->addStretch(1);
    layout->addWidget(navigator);

    grid_ = new DataGrid(0, 2, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QString::fromUtf8(kIdTitle), QString::fromUtf8(kNameTitle)});
    grid_->setColumnWidth(kId, 90);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    grid_->verticalHeader()->setVisible(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setItemDelegate(new TemplateDelegate([this](int key) { return gridKey(key); }, grid_));
    grid_->installEventFilter(this);
    guard_ = RowLeaveGuard::install(grid_, [this](int from, int& to) { return leaveRow(from, to); });
    connect(grid_, &QTableWidget::itemChanged, this, &VoucherTemplatesDialog::itemChanged);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    store_ = commandButton(this, "Button1", kStore);
    choose_ = commandButton(this, "Button2", kChoose);
    cancel_ = commandButton(this, "BitBtn1", kCancel);
    connect(store_, &QPushButton::clicked, this, &VoucherTemplatesDialog::storeTemplate);
    connect(choose_, &QPushButton::clicked, this, &VoucherTemplatesDialog::readTemplate);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(store_);
    buttons->addWidget(choose_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    store_->setVisible(entry_.mode == EntryMode::Correction);
    choose_->setVisible(entry_.mode == EntryMode::NewVoucher);

    // Leaving the grid writes the row being edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && (old == grid_ || grid_->isAncestorOf(old)) && !(now && (now == grid_ || grid_->isAncestorOf(now))) &&
            dirtyRow_ >= 0 && !posting_ && isVisible())
            writeRow(dirtyRow_, false);
    });
}

void VoucherTemplatesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore keeps the edits.
    if (!event->spontaneous()) prepare();
}

void VoucherTemplatesDialog::prepare() {
    TemplateChosen = 0;
    store_->setVisible(entry_.mode == EntryMode::Correction);
    choose_->setVisible(entry_.mode == EntryMode::NewVoucher);
    reload();
    grid_->setFocus();
}

void VoucherTemplatesDialog::reload() {
    GuardSuspension suspension(guard_);
    rows_.clear();
    for (const MemorizedTemplate& entry : MemorizedVouchers(workspace_.unit).list())
        rows_.append(GridRow{entry.ID, QString::number(entry.ID), entry.Name});
    dirtyRow_ = -1;
    filling_ = true;
    grid_->clearContents();
    grid_->setRowCount(int(rows_.size()));
    filling_ = false;
    for (int r = 0; r < rows_.size(); ++r) showRow(r);
    if (!rows_.isEmpty()) grid_->setCurrentCell(0, kId);
}

void VoucherTemplatesDialog::showRow(int row) {
    filling_ = true;
    const QString texts[2] = {rows_[row].idText, rows_[row].name};
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* item = grid_->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            if (c == kId) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(row, c, item);
        }
        item->setText(texts[c]);
    }
    filling_ = false;
}

void VoucherTemplatesDialog::itemChanged(QTableWidgetItem* item) {
    if (filling_) return;
    const int row = item->row();
    if (row < 0 || row >= rows_.size()) return;
    QString& field = item->column() == kId ? rows_[row].idText : rows_[row].name;
    if (field != item->text()) {
        field = item->text();
        dirtyRow_ = row;
    }
}

bool VoucherTemplatesDialog::writeRow(int row, bool keepUntouched) {
    if (row < 0 || row >= rows_.size()) return true;
    if (!rows_[row].storedId && row != dirtyRow_ && !keepUntouched) {
        removeGridRow(row);  // a new row nobody typed into goes away, as an unposted insert
        return true;
    }
    if (rows_[row].storedId && row != dirtyRow_) return true;

    posting_ = true;
    GridRow& edited = rows_[row];
    MemorizedVouchers templates(workspace_.unit);
    Outcome outcome = Outcome::done();
    const bool ran = ErrorBoundary::run(this, [&] {
        if (!edited.storedId) {
            // Without a number the template takes the next free one.
            MemorizedTemplate added{edited.idText.toInt(), edited.name};
            outcome = templates.add(added, edited.idText.isEmpty());
            if (outcome.ok()) {
                edited.storedId = added.ID;
                edited.idText = QString::number(added.ID);
                edited.name = added.Name;
            }
        } else {
            if (edited.idText.isEmpty()) edited.idText = QString::number(*edited.storedId);
            const int id = edited.idText.toInt();
            outcome = templates.renumber(*edited.storedId, id);
            if (outcome.ok()) {
                edited.storedId = id;
                edited.idText = QString::number(id);
                edited.name = truncateUtf16(edited.name, kTemplateNameLength);
                templates.rename(id, edited.name);
            }
        }
    });
    if (!ran || !outcome.ok()) {
        Dialogs::show(this, outcome);
        posting_ = false;
        return false;
    }
    dirtyRow_ = -1;
    showRow(row);
    posting_ = false;
    return true;
}

bool VoucherTemplatesDialog::leaveRow(int fromRow, int& toRow) {
    grid_->commitEditing();
    const bool droppedNew = fromRow < rows_.size() && !rows_[fromRow].storedId && fromRow != dirtyRow_;
    if (!writeRow(fromRow, false)) return false;
    if (droppedNew && toRow > fromRow) --toRow;
    return true;
}

void VoucherTemplatesDialog::insertGridRow(int row) {
    GuardSuspension suspension(guard_);
    rows_.insert(row, GridRow{});
    if (dirtyRow_ >= row) ++dirtyRow_;
    grid_->insertRow(row);
    showRow(row);
    grid_->setCurrentCell(row, kId);
}

void VoucherTemplatesDialog::removeGridRow(int row) {
    GuardSuspension suspension(guard_);
    rows_.removeAt(row);
    grid_->removeRow(row);
    if (dirtyRow_ == row)
        dirtyRow_ = -1;
    else if (dirtyRow_ > row)
        --dirtyRow_;
}

void VoucherTemplatesDialog::moveTo(int row) {
    grid_->commitEditing();
    if (rows_.isEmpty()) return;
    grid_->setCurrentCell(std::clamp(row, 0, int(rows_.size()) - 1), std::max(0, grid_->currentColumn()));
    grid_->setFocus();
}

void VoucherTemplatesDialog::insertRow() {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    if (row >= 0 && row < rows_.size()) {
        if (!rows_[row].storedId && row != dirtyRow_) return;  // already on a blank new row
        if (!writeRow(row, false)) return;
    }
    insertGridRow(std::clamp(row, 0, int(rows_.size())));
    grid_->setFocus();
}

void VoucherTemplatesDialog::appendRow() {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    if (row >= 0 && row < rows_.size() && !writeRow(row, false)) return;
    if (!rows_.isEmpty() && !rows_.last().storedId) {
        moveTo(int(rows_.size()) - 1);  // the last row is a new one already
        return;
    }
    insertGridRow(int(rows_.size()));
    grid_->setFocus();
}

void VoucherTemplatesDialog::deleteRow() {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    if (row < 0 || row >= rows_.size()) return;
    if (rows_[row].storedId) {
        if (!Dialogs::ask(this, QString::fromUtf8(kDeleteQuestion), Icon::Warning)) return;
        if (!ErrorBoundary::run(this, [&] { MemorizedVouchers(workspace_.unit).remove(*rows_[row].storedId); })) return;
    }
    const int column = std::max(0, grid_->currentColumn());
    removeGridRow(row);
    if (!rows_.isEmpty()) {
        GuardSuspension suspension(guard_);
        grid_->setCurrentCell(std::min(row, int(rows_.size()) - 1), column);
    }
    grid_->setFocus();
}

void VoucherTemplatesDialog::editRow() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    grid_->setFocus();
    grid_->editItem(grid_->item(row, std::max(0, grid_->currentColumn())));
}

bool VoucherTemplatesDialog::postRow() {
    grid_->commitEditing();
    return writeRow(grid_->currentRow(), true);
}

bool VoucherTemplatesDialog::gridKey(int key) {
    const int row = grid_->currentRow();
    if (row < 0) return false;
    if (key == Qt::Key_Down && row == int(rows_.size()) - 1) {
        appendRow();
        return true;
    }
    if (!isEnter(key)) return false;
    grid_->commitEditing();
    if (grid_->currentColumn() == kId) {
        grid_->setCurrentCell(row, kName);
    } else if (row + 1 < rows_.size()) {
        grid_->setCurrentCell(row + 1, kId);  // the row is written as the cursor leaves it
    } else {
        if (row == dirtyRow_ && !writeRow(row, false)) return true;
        grid_->setCurrentCell(row, kId);
    }
    return true;
}

bool VoucherTemplatesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress && gridKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

std::optional<int> VoucherTemplatesDialog::currentTemplate(bool createWhenNew) {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    if (row < 0 || row >= rows_.size() || (!rows_[row].storedId && row != dirtyRow_ && !createWhenNew)) {
        Dialogs::inform(this, QString::fromUtf8(kNoTemplate));
        return std::nullopt;
    }
    if (!writeRow(row, createWhenNew)) return std::nullopt;
    return rows_[row].storedId;
}

void VoucherTemplatesDialog::storeTemplate() {
    if (entry_.mode != EntryMode::Correction) return;  // storing belongs to correction mode
    const std::optional<int> id = currentTemplate(true);
    if (!id) return;
    if (!ErrorBoundary::run(this, [&] { MemorizedVouchers(workspace_.unit).store(*id, entry_.voucherLines); })) return;
    TemplateChosen = 1;
    accept();
}

void VoucherTemplatesDialog::readTemplate() {
    if (entry_.mode != EntryMode::NewVoucher) return;  // reading belongs to new-entry mode
    const std::optional<int> id = currentTemplate(false);
    if (!id) return;
    if (!ErrorBoundary::run(this, [&] { MemorizedVouchers(workspace_.unit).read(*id, entry_.voucherLines); })) return;
    TemplateChosen = 1;
    accept();
}

void VoucherTemplatesDialog::done(int result) {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    // A number already in use keeps the screen open; any other edit is written.
    if (row >= 0 && row == dirtyRow_ && !writeRow(row, false)) return;
    if (result != QDialog::Accepted) TemplateChosen = 0;
    QDialog::done(result);
}

}  // namespace mdr::ui
