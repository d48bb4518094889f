#include "ui/accounts/ChartOfAccountsEditor.h"

#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "ui/accounts/AccountListPrint.h"
#include "ui/widgets/RowLeaveGuard.h"
#include "ui/accounts/SubAccountEditor.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Shell.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "勘定科目の設定";
const char kDeleteQuestion[] = "レコードを削除しますか?";
const char kOpenTitle[] = "ＣＳＶファイルを開く";
const char kOpenFilter[] = "CSVファイル (*.csv *.CSV);;すべてのファイル (*)";

const char* const kColumnTitles[kAccountFieldCount] = {"科目ｺｰﾄﾞ", "科目名", "FlgA",     "FlgB",
                                                       "FlgC",     "小科目", "補助科目", "消費税"};
const int kColumnWidths[kAccountFieldCount] = {80, 280, 50, 50, 50, 60, 70, 60};
constexpr int kLastColumn = kAccountFieldCount - 1;

const char* const kHelpAlways[] = {
    "【小科目の設定】",   "①　集計科目のFlgAを「1」にする。", "②　小科目に「1」をつける。",
    "【補助科目の設定】", "①　補助科目に「１」をつける。",    "②　補助科目の設定ボタンを押す。"};
const char* const kHelpGeneral[] = {"【消費税の本則計算】", "課税対象の売上・仕入・経費科目に１を入れる",
                                    "税区分は仕訳時に個別変更ができます。", "（10%,80%,経過措置など）"};
const char* const kHelpSimplified[] = {"【消費税の簡易計算】",       "課税売上科目に次の区分を入れる",
                                       "仕入・経費科目は空白にする", "1　第1種事業 90%(8%)",
                                       "2　第2種事業 80%(8%)",       "3　第3種事業 70%(8%)",
                                       "4　第4種事業 60%(8%)",       "5　第5種事業 50%(8%)",
                                       "6　第6種事業 40%(8%)",       "7　第1種事業 90%(10%)",
                                       "8　第2種事業 80%(10%)",      "9　第3種事業 70%(10%)",
                                       "10 第4種事業 60%(10%)",      "11 第5種事業 50%(10%)",
                                       "12 第6種事業 40%(10%)",      "税区分は仕訳時に個別変更ができます。"};

const QColor kSubAccountText(255, 0, 0);
const QColor kSubAccountBackground(192, 220, 192);

AccountField fieldOf(int column) { return static_cast<AccountField>(column); }

QString flagText(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

QString cellText(const AccountRow& row, int column) {
    switch (fieldOf(column)) {
        case AccountField::Code:
            return row.code;
        case AccountField::Name:
            return row.name;
        default:
            return flagText(row.flag(fieldOf(column)));
    }
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

ChartOfAccountsEditor::FileChooser& fileChooser() {
    static ChartOfAccountsEditor::FileChooser chooser;
    return chooser;
}

// Editors of the grid's cells: the column's length, the input method on for the name only.
// Keys typed into an open editor reach the screen first.
class FieldDelegate : public QStyledItemDelegate {
public:
    using KeyHandler = std::function<bool(int key, const QString& text)>;
    FieldDelegate(KeyHandler handler, QObject* parent) : QStyledItemDelegate(parent), handler_(std::move(handler)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        const AccountField field = fieldOf(index.column());
        const int length = fieldMaxLength(field);
        edit->setMaxLength(length > 0 ? length : 3);
        edit->setAttribute(Qt::WA_InputMethodEnabled, field == AccountField::Name);
        return edit;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (handler_(key->key(), key->text())) return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    KeyHandler handler_;
};

}  // namespace

void ChartOfAccountsEditor::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

QStringList ChartOfAccountsEditor::helpTexts(int taxMode) {
    QStringList lines;
    for (const char* line : kHelpAlways) lines << QString::fromUtf8(line);
    if (taxMode == 0)
        for (const char* line : kHelpGeneral) lines << QString::fromUtf8(line);
    if (taxMode == 2)
        for (const char* line : kHelpSimplified) lines << QString::fromUtf8(line);
    return lines;
}

ChartOfAccountsEditor::ChartOfAccountsEditor(Workspace& workspace, const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      workspace_(workspace),
      settings_(settings) {
    setObjectName(QStringLiteral("kamoku"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(1100, 720);
    setWindowState(windowState() | Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);

    // Top: navigator, sub-accounts, prints, spreadsheet, video, the hidden CSV buttons, close.
    auto* top = new QHBoxLayout;
    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(navigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(1);
    struct NavigatorButton {
        const char* name;
        const char* symbol;
        const char* hint;
        std::function<void()> action;
    };
    const NavigatorButton navigatorButtons[] = {
        {"nbFirst", "|◀", "先頭",
         [this] {
             if (!rows_.isEmpty()) grid_->setCurrentCell(0, std::max(0, grid_->currentColumn()));
         }},
        {"nbPrior", "◀", "前へ",
         [this] {
             if (grid_->currentRow() > 0)
                 grid_->setCurrentCell(grid_->currentRow() - 1, std::max(0, grid_->currentColumn()));
         }},
        {"nbNext", "▶", "次へ",
         [this] {
             if (grid_->currentRow() + 1 < rows_.size())
                 grid_->setCurrentCell(grid_->currentRow() + 1, std::max(0, grid_->currentColumn()));
         }},
        {"nbLast", "▶|", "最後",
         [this] {
             if (!rows_.isEmpty()) grid_->setCurrentCell(int(rows_.size()) - 1, std::max(0, grid_->currentColumn()));
         }},
        {"nbInsert", "＋", "挿入", [this] { insertRow(); }},
        {"nbDelete", "－", "削除", [this] { deleteRow(); }},
        {"nbEdit", "▲", "編集",
         [this] {
             if (QTableWidgetItem* item = grid_->currentItem()) grid_->editItem(item);
         }},
        {"nbPost", "✓", "保存", [this] { postRow(); }},
        {"nbCancel", "✕", "キャンセル", [this] { cancelRow(); }},
    };
    for (const NavigatorButton& entry : navigatorButtons) {
        auto* tool = new QToolButton(navigator);
        tool->setObjectName(QString::fromLatin1(entry.name));
        tool->setText(QString::fromUtf8(entry.symbol));
        tool->setToolTip(QString::fromUtf8(entry.hint));
        tool->setMinimumSize(30, 28);
        tool->setFocusPolicy(Qt::NoFocus);
        connect(tool, &QToolButton::clicked, this, [action = entry.action, this] {
            action();
            grid_->setFocus();
        });
        navigatorLayout->addWidget(tool);
    }
    top->addWidget(navigator);
    top->addSpacing(12);
    top->addWidget(addButton(this, "Button10", QStringLiteral("補助科目の設定"), [this] { Button10Click(); }));
    // The prints read the table: a row still being edited is written first.
    top->addWidget(addButton(this, "Button1", QStringLiteral("科目印刷"), [this] {
        if (postRow()) previewAccountList(workspace_, this);
    }));
    top->addWidget(addButton(this, "Button2", QStringLiteral("補助科目印刷"), [this] {
        if (postRow()) previewSubAccountList(workspace_, this);
    }));
    top->addWidget(addButton(this, "Button4", QStringLiteral("エクセル出力"), [this] { Button4Click(); }));
    top->addWidget(addButton(this, "Button3", QStringLiteral("ＣＳＶ出力"), [this] { Button3Click(); }));
    top->addWidget(addButton(this, "Button5", QStringLiteral("ＣＳＶ入力"), [this] { Button5Click(); }));
    buttons_.at(QStringLiteral("Button3"))->setVisible(false);
    buttons_.at(QStringLiteral("Button5"))->setVisible(false);
    auto* video = new QLabel(QStringLiteral("操作説明"), this);
    video->setObjectName(QStringLiteral("Label2"));
    video->setCursor(Qt::PointingHandCursor);
    video->setStyleSheet(QStringLiteral("color: #0000cc; text-decoration: underline;"));
    video->installEventFilter(this);
    labels_[video->objectName()] = video;
    top->addSpacing(12);
    top->addWidget(video);
    top->addStretch();
    top->addWidget(addButton(this, "BitBtn1", QStringLiteral("閉じる"), [this] { accept(); }));
    layout->addLayout(top);

    // Grid, the blank label beside it, and the help texts.
    auto* body = new QHBoxLayout;
    grid_ = new DataGrid(0, kAccountFieldCount, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titles;
    for (const char* title : kColumnTitles) titles << QString::fromUtf8(title);
    grid_->setHorizontalHeaderLabels(titles);
    for (int column = 0; column < kAccountFieldCount; ++column) grid_->setColumnWidth(column, kColumnWidths[column]);
    grid_->horizontalHeader()->setSectionResizeMode(int(AccountField::Name), QHeaderView::Stretch);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->setVisible(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grid_->setItemDelegate(
        new FieldDelegate([this](int key, const QString& text) { return gridKey(key, text); }, grid_));
    grid_->installEventFilter(this);
    guard_ = RowLeaveGuard::install(grid_, [this](int from, int& to) { return leaveRow(from, to); });
    connect(guard_, &QItemSelectionModel::currentChanged, this, [this] { updateSubAccountButton(); });
    connect(grid_, &QTableWidget::itemChanged, this, &ChartOfAccountsEditor::itemChanged);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (row != grid_->currentRow()) return;
        if (rows_[row].flgD == 1)
            openSubAccounts(row);
        else if (QTableWidgetItem* item = grid_->item(row, column))
            grid_->editItem(item);
    });
    body->addWidget(grid_, 1);

    blankLabel_ = new QLabel(this);
    blankLabel_->setObjectName(QStringLiteral("Label1"));
    blankLabel_->setFixedWidth(16);
    blankLabel_->installEventFilter(this);
    labels_[blankLabel_->objectName()] = blankLabel_;
    body->addWidget(blankLabel_);

    auto* help = new QWidget(this);
    help->setObjectName(QStringLiteral("Panel2"));
    help->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    helpLayout_ = new QVBoxLayout(help);
    helpLayout_->setSpacing(2);
    body->addWidget(help);
    layout->addLayout(body, 1);
}

QPushButton* ChartOfAccountsEditor::addButton(QWidget* parent, const char* objectName, const QString& caption,
                                              std::function<void()> handler) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    connect(button, &QPushButton::clicked, this, std::move(handler));
    buttons_[button->objectName()] = button;
    return button;
}

QPushButton* ChartOfAccountsEditor::button(const QString& objectName) const {
    auto it = buttons_.find(objectName);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* ChartOfAccountsEditor::label(const QString& objectName) const {
    auto it = labels_.find(objectName);
    return it == labels_.end() ? nullptr : it->second;
}

QStringList ChartOfAccountsEditor::shownHelpTexts() const {
    QStringList lines;
    for (int i = 0; i < helpLayout_->count(); ++i)
        if (auto* line = qobject_cast<QLabel*>(helpLayout_->itemAt(i)->widget())) lines << line->text();
    return lines;
}

void ChartOfAccountsEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore keeps the edits.
    if (!event->spontaneous()) FormActivate();
}

void ChartOfAccountsEditor::FormActivate() {
    closing_ = false;
    while (QLayoutItem* item = helpLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& text : helpTexts(workspace_.state.taxMode)) {
        auto* line = new QLabel(text, helpLayout_->parentWidget());
        if (text.startsWith(QStringLiteral("【"))) {
            QFont font = line->font();
            font.setBold(true);
            line->setFont(font);
        }
        helpLayout_->addWidget(line);
    }
    helpLayout_->addStretch();
    reload(0, 0);
    grid_->setFocus();
}

void ChartOfAccountsEditor::reload(int row, int column) {
    GuardSuspension suspension(guard_);
    rows_ = loadAccounts(workspace_.unit);
    dirtyRow_ = -1;
    filling_ = true;
    grid_->clearContents();
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r)
        for (int c = 0; c < kAccountFieldCount; ++c) grid_->setItem(r, c, new QTableWidgetItem);
    filling_ = false;
    for (int r = 0; r < rows_.size(); ++r) showRow(r);
    if (!rows_.isEmpty()) grid_->setCurrentCell(std::clamp(row, 0, int(rows_.size()) - 1), column);
    updateSubAccountButton();
}

void ChartOfAccountsEditor::showRow(int row) {
    filling_ = true;
    for (int c = 0; c < kAccountFieldCount; ++c) {
        QTableWidgetItem* item = grid_->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            grid_->setItem(row, c, item);
        }
        item->setText(cellText(rows_[row], c));
        if (c >= int(AccountField::FlgA)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    filling_ = false;
    paintRow(row);
}

void ChartOfAccountsEditor::paintRow(int row) {
    const bool subAccounts = rows_[row].flgD == 1;
    filling_ = true;
    for (int c = 0; c < kAccountFieldCount; ++c) {
        QTableWidgetItem* item = grid_->item(row, c);
        item->setForeground(subAccounts ? QBrush(kSubAccountText) : QBrush());
        item->setBackground(subAccounts ? QBrush(kSubAccountBackground) : QBrush());
    }
    filling_ = false;
}

void ChartOfAccountsEditor::itemChanged(QTableWidgetItem* item) {
    if (filling_) return;
    const int row = item->row();
    const AccountField field = fieldOf(item->column());
    if (dirtyRow_ >= 0 && dirtyRow_ != row && !writeRow(dirtyRow_)) {
        // Another row is still being edited and cannot be written: this edit is undone.
        showRow(row);
        return;
    }
    AccountRow edited = rows_[row];
    const QString text = item->text();
    if (field == AccountField::Code) {
        edited.code = text;
    } else if (field == AccountField::Name) {
        edited.name = text;
    } else {
        Outcome parsed = parseFlag(field, text, edited.flag(field));
        if (!parsed.ok()) {
            Dialogs::show(this, parsed);
            showRow(row);
            return;
        }
        applyKeyRule(edited, field);
    }
    if (!(edited == rows_[row])) {
        rows_[row] = edited;
        dirtyRow_ = row;
    }
    showRow(row);
    updateSubAccountButton();
}

bool ChartOfAccountsEditor::gridKey(int key, const QString& text) {
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    if (row < 0 || column < 0) return false;
    const bool enter = isEnter(key);
    if (enter || !text.isEmpty()) {
        AccountRow edited = rows_[row];
        if (applyKeyRule(edited, fieldOf(column))) {
            if (!(edited == rows_[row])) {
                rows_[row] = edited;
                dirtyRow_ = row;
                showRow(row);
                updateSubAccountButton();
            }
            if (!enter) return true;
        }
    }
    if (enter) {
        moveByEnter();
        return true;
    }
    return false;
}

void ChartOfAccountsEditor::moveByEnter() {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    if (row < 0) return;
    if (column < kLastColumn)
        grid_->setCurrentCell(row, column + 1);
    else if (row + 1 < rows_.size())
        grid_->setCurrentCell(row + 1, 0);
    else
        grid_->setCurrentCell(row, 0);
}

bool ChartOfAccountsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (gridKey(key->key(), key->text())) return true;
        if (key->key() == Qt::Key_Down && grid_->currentRow() == int(rows_.size()) - 1) {
            appendRow();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelRow();
            return true;
        }
    } else if (watched == blankLabel_ && event->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        return true;
    } else if (watched == labels_.at(QStringLiteral("Label2")) && event->type() == QEvent::MouseButtonRelease) {
        Shell::open(settings_.video(2));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ChartOfAccountsEditor::leaveRow(int fromRow, int& toRow) {
    grid_->commitEditing();
    if (fromRow == dirtyRow_) return writeRow(fromRow);
    if (fromRow < rows_.size() && rows_[fromRow].rowId == 0) {
        // A new row left without a value in it is dropped.
        removeGridRow(fromRow);
        if (toRow > fromRow) --toRow;
    }
    return true;
}

void ChartOfAccountsEditor::removeGridRow(int row) {
    GuardSuspension suspension(guard_);
    rows_.removeAt(row);
    grid_->removeRow(row);
    if (dirtyRow_ == row)
        dirtyRow_ = -1;
    else if (dirtyRow_ > row)
        --dirtyRow_;
}

bool ChartOfAccountsEditor::writeRow(int row) {
    Outcome outcome = saveAccount(workspace_.unit, rows_[row], workspace_.state.accountCodeLength);
    if (!outcome.ok()) {
        Dialogs::show(this, outcome);
        return false;
    }
    dirtyRow_ = -1;
    showRow(row);
    return true;
}

bool ChartOfAccountsEditor::postRow() {
    grid_->commitEditing();
    if (dirtyRow_ < 0) return true;
    return writeRow(dirtyRow_);
}

void ChartOfAccountsEditor::cancelRow() {
    grid_->commitEditing();
    const int row = grid_->currentRow();
    if (row < 0) return;
    if (rows_[row].rowId == 0) {
        const int column = grid_->currentColumn();
        removeGridRow(row);
        if (!rows_.isEmpty()) {
            GuardSuspension suspension(guard_);
            grid_->setCurrentCell(std::min(row, int(rows_.size()) - 1), std::max(0, column));
        }
    } else if (std::optional<AccountRow> stored = loadAccount(workspace_.unit, rows_[row].rowId)) {
        rows_[row] = *stored;
        if (dirtyRow_ == row) dirtyRow_ = -1;
        showRow(row);
    }
    updateSubAccountButton();
}

void ChartOfAccountsEditor::insertRow() {
    if (!postRow()) return;
    int row = std::max(0, grid_->currentRow());
    if (row < rows_.size() && rows_[row].rowId == 0) return;  // already on a new row
    row = std::min(row, int(rows_.size()));
    {
        GuardSuspension suspension(guard_);
        rows_.insert(row, AccountRow{});
        grid_->insertRow(row);
    }
    showRow(row);
    grid_->setCurrentCell(row, 0);
    updateSubAccountButton();
}

void ChartOfAccountsEditor::appendRow() {
    if (!postRow()) return;
    if (!rows_.isEmpty() && rows_.last().rowId == 0) return;  // the last row is a new one already
    const int column = std::max(0, grid_->currentColumn());
    const int row = int(rows_.size());
    {
        GuardSuspension suspension(guard_);
        rows_.append(AccountRow{});
        grid_->insertRow(row);
    }
    showRow(row);
    grid_->setCurrentCell(row, column);
    updateSubAccountButton();
}

void ChartOfAccountsEditor::deleteRow() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    if (!Dialogs::ask(this, QString::fromUtf8(kDeleteQuestion), Icon::Question)) return;
    grid_->commitEditing();
    if (rows_[row].rowId != 0) deleteAccount(workspace_.unit, rows_[row].rowId);
    const int column = std::max(0, grid_->currentColumn());
    removeGridRow(row);
    if (!rows_.isEmpty()) {
        GuardSuspension suspension(guard_);
        grid_->setCurrentCell(std::min(row, int(rows_.size()) - 1), column);
    }
    updateSubAccountButton();
}

void ChartOfAccountsEditor::updateSubAccountButton() {
    const int row = grid_->currentRow();
    const bool subAccounts = row >= 0 && row < rows_.size() && rows_[row].flgD == 1;
    buttons_.at(QStringLiteral("Button10"))->setVisible(subAccounts);
}

void ChartOfAccountsEditor::Button10Click() {
    const int row = grid_->currentRow();
    if (row >= 0) openSubAccounts(row);
}

void ChartOfAccountsEditor::openSubAccounts(int row) {
    if (!postRow()) return;
    if (row >= rows_.size() || rows_[row].flgD != 1 || rows_[row].rowId == 0) return;
    SubAccountEditor subAccounts(workspace_, rows_[row].code, rows_[row].name, this);
    Modal::run(subAccounts);
    grid_->setFocus();
}

void ChartOfAccountsEditor::Label1DblClick() {
    buttons_.at(QStringLiteral("Button3"))->setVisible(true);
    buttons_.at(QStringLiteral("Button5"))->setVisible(true);
}

void ChartOfAccountsEditor::Button3Click() {
    if (!postRow()) return;
    const QString file = workspace_.unitFolder() + QString::fromUtf8(kAccountCsvFile);
    if (QFileInfo::exists(file) && !Dialogs::ask(this, QString::fromUtf8(kCsvOverwriteQuestion), Icon::Warning)) return;
    Dialogs::show(this, exportAccountsCsv(workspace_.unit, file));
}

void ChartOfAccountsEditor::Button5Click() {
    const QString folder = workspace_.unitFolder();
    QString file = fileChooser() ? fileChooser()(this, folder)
                                 : QFileDialog::getOpenFileName(this, QString::fromUtf8(kOpenTitle), folder,
                                                                QString::fromUtf8(kOpenFilter));
    if (file.isEmpty()) return;
    loadCsv(file);
}

void ChartOfAccountsEditor::loadCsv(const QString& file) {
    if (!postRow()) return;
    try {
        importAccountsCsv(workspace_.unit, file);
    } catch (const DbError& error) {
        Dialogs::error(this, error.message());
    }
    reload(0, 0);
}

void ChartOfAccountsEditor::Button4Click() {
    grid_->commitEditing();
    exportGridToExcel(this, grid_, windowTitle());
}

void ChartOfAccountsEditor::done(int result) {
    if (!closing_) {
        if (!postRow()) return;
        closing_ = true;
        deleteAccountsWithoutCode(workspace_.unit);
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
