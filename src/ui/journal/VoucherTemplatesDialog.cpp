#include "ui/journal/VoucherTemplatesDialog.h"

#include "common/TextRoutines.h"
#include "journal/MemorizedVouchers.h"
#include "journal/VoucherEntry.h"
#include "store/Workspace.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/RecordGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <QShowEvent>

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

QPushButton* commandButton(QWidget* parent, const char* objectName, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumWidth(96);
    return button;
}

}  // namespace

VoucherTemplatesDialog::VoucherTemplatesDialog(Workspace& workspace, VoucherEntry& entry, QWidget* parent)
    : QDialog(parent), templates_(workspace), entry_(entry) {
    setObjectName(QStringLiteral("ShiwakeMem3"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(440, 460);
    auto* layout = new QVBoxLayout(this);

    label_ = new QLabel(QString::fromUtf8(kHint), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    layout->addWidget(label_);

    RecordGrid::Rows rows;
    rows.count = [this] { return static_cast<int>(rows_.size()); };
    rows.load = [this] { load(); };
    rows.text = [this](int row, int column) { return column == kId ? rows_[row].idText : rows_[row].name; };
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        QString& field = column == kId ? rows_[row].idText : rows_[row].name;
        changed = field != text;
        field = text;
        return true;
    };
    rows.isNew = [this](int row) { return !rows_[row].storedId; };
    rows.insertNew = [this](int row) {
        rows_.insert(row, GridRow{});
        return true;
    };
    rows.drop = [this](int row) { rows_.removeAt(row); };
    rows.write = [this](int row) { return writeRow(row); };
    rows.erase = [this](int row) { templates_.remove(*rows_[row].storedId); };
    rows.confirmDelete = [this](int row) {
        return !rows_[row].storedId || Dialogs::ask(this, QString::fromUtf8(kDeleteQuestion), Icon::Warning);
    };
    rows.alignment = [](int column) {
        return column == kId ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Digits only in the number column, at most twenty characters in the name column.
    rows.prepareEditor = [](QLineEdit* edit, int column) {
        if (column == kId) {
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kIdDigits)), edit));
            edit->setAlignment(Qt::AlignRight);
        } else {
            edit->setMaxLength(kTemplateNameLength);
            edit->setAttribute(Qt::WA_InputMethodEnabled, true);
        }
    };
    rows.key = [this](int key, const QString&) { return gridKey(key); };
    RecordGrid::Options options;
    options.appendOnDown = false;  // the key handler appends, from an open cell too
    options.appendKeepsColumn = false;
    options.navigatorPostsNewRow = true;
    options.writeOnFocusLeave = true;
    grid_ =
        new RecordGrid({QString::fromUtf8(kIdTitle), QString::fromUtf8(kNameTitle)}, std::move(rows), options, this);
    grid_->setColumnWidth(kId, 90);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(grid_->navigator(
        this,
        {QStringLiteral("nbFirst"), QStringLiteral("nbPrior"), QStringLiteral("nbNext"), QStringLiteral("nbLast"),
         QStringLiteral("nbInsert"), QStringLiteral("nbDelete"), QStringLiteral("nbEdit"), QStringLiteral("nbPost")}));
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
}

DataGrid* VoucherTemplatesDialog::grid() const { return grid_; }

void VoucherTemplatesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore keeps the edits.
    if (!event->spontaneous()) prepare();
}

void VoucherTemplatesDialog::prepare() {
    TemplateChosen = 0;
    store_->setVisible(entry_.mode == EntryMode::Correction);
    choose_->setVisible(entry_.mode == EntryMode::NewVoucher);
    grid_->reload(0, kId);
    grid_->setFocus();
}

void VoucherTemplatesDialog::load() {
    rows_.clear();
    for (const MemorizedTemplate& entry : templates_.list())
        rows_.append(GridRow{entry.ID, QString::number(entry.ID), entry.Name});
}

bool VoucherTemplatesDialog::writeRow(int row) {
    GridRow& edited = rows_[row];
    const MemorizedVouchers& templates = templates_;
    Outcome outcome = Outcome::done();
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
    if (outcome.ok()) return true;
    Dialogs::show(this, outcome);
    return false;
}

void VoucherTemplatesDialog::insertRow() {
    grid_->insertNewRow();
    grid_->setFocus();
}

void VoucherTemplatesDialog::appendRow() {
    grid_->appendNewRow();
    grid_->setFocus();
}

void VoucherTemplatesDialog::deleteRow() {
    grid_->deleteCurrentRow();
    grid_->setFocus();
}

void VoucherTemplatesDialog::editRow() {
    grid_->setFocus();
    grid_->editCurrent();
}

bool VoucherTemplatesDialog::postRow() { return grid_->postRow(true); }

bool VoucherTemplatesDialog::gridKey(int key) {
    const int row = grid_->currentRow();
    const bool lastRow = row >= 0 && row == grid_->rowCount() - 1;
    if (key == Qt::Key_Down && lastRow) {
        appendRow();
        return true;
    }
    if (isEnter(key) && lastRow && grid_->currentColumn() == kName) {
        // The grid wraps to the first column of the same row: the row is written first.
        grid_->commitEditing();
        if (grid_->dirtyRow() == row && !grid_->postRow()) return true;
    }
    return false;
}

std::optional<int> VoucherTemplatesDialog::currentTemplate(bool createWhenNew) {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    if (row < 0 || row >= rows_.size() || (!rows_[row].storedId && row != grid_->dirtyRow() && !createWhenNew)) {
        Dialogs::inform(this, QString::fromUtf8(kNoTemplate));
        return std::nullopt;
    }
    if (!grid_->postRow(createWhenNew)) return std::nullopt;
    return rows_[row].storedId;
}

void VoucherTemplatesDialog::storeTemplate() {
    if (entry_.mode != EntryMode::Correction) return;  // storing belongs to correction mode
    const std::optional<int> id = currentTemplate(true);
    if (!id) return;
    if (!ErrorBoundary::run(this, [&] { templates_.store(*id, entry_.voucherLines); })) return;
    TemplateChosen = 1;
    accept();
}

void VoucherTemplatesDialog::readTemplate() {
    if (entry_.mode != EntryMode::NewVoucher) return;  // reading belongs to new-entry mode
    const std::optional<int> id = currentTemplate(false);
    if (!id) return;
    if (!ErrorBoundary::run(this, [&] { templates_.read(*id, entry_.voucherLines); })) return;
    TemplateChosen = 1;
    accept();
}

void VoucherTemplatesDialog::done(int result) {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    // A number already in use keeps the screen open; any other edit is written.
    if (row >= 0 && row == grid_->dirtyRow() && !grid_->postRow()) return;
    if (result != QDialog::Accepted) TemplateChosen = 0;
    QDialog::done(result);
}

}  // namespace mdr::ui
