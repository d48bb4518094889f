#include "ui/accounts/DescriptionPicker.h"

#include "accounts/LearnedLists.h"
#include "store/Workspace.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mdr::ui {

namespace {
const char kCaption[] = "tekiyou";
const char kHintEnter[] = "摘要の選択はエンターキーを押してください。";
const char kHintNew[] = "○　新しい摘要名の登録は空白欄までカーソルを移動するか、[＋]を押し　　　て挿入してください。";
const char kHintSlash[] = "○　水道代／６月分と登録すると、[／] までが記憶されます。";
const char kDelete[] = "不要な摘要名の削除";
const char kColumnTitle[] = "摘要名";

struct NavigatorButton {
    const char* objectName;
    const char* glyph;
};
const NavigatorButton kNavigator[] = {
    {"nbFirst", "|◀"}, {"nbPrior", "◀"}, {"nbNext", "▶"}, {"nbLast", "▶|"}, {"nbInsert", "＋"}};

// The editor of the description column: at most 60 characters; Enter chooses, Esc cancels
// the edit and the picker, Down on the last row opens a new row.
class DescriptionDelegate : public QStyledItemDelegate {
public:
    DescriptionDelegate(DescriptionPicker* screen, DataGrid* grid)
        : QStyledItemDelegate(grid), screen_(screen), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("DescriptionEditor"));
            line->setMaxLength(kLearnedDescriptionLength);
        }
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const QString typed = editor->text();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                screen_->chooseCurrent(typed);
                return true;
            }
            if (key == Qt::Key_Escape) {
                emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                screen_->cancel();
                return true;
            }
            if (key == Qt::Key_Down && grid_->currentRow() == grid_->rowCount() - 1) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                screen_->appendRow();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DescriptionPicker* screen_;
    DataGrid* grid_;
};
}  // namespace

DescriptionPicker::DescriptionPicker(Workspace& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("tekiyou"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(560, 520);
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {kHintEnter, kHintNew, kHintSlash}) {
        auto* hint = new QLabel(QString::fromUtf8(text), this);
        hint->setWordWrap(true);
        layout->addWidget(hint);
    }

    auto* tools = new QHBoxLayout;
    navigator_ = new QWidget(this);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(navigator_);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    for (const NavigatorButton& navigatorButton : kNavigator) {
        auto* button = new QToolButton(navigator_);
        button->setObjectName(QString::fromUtf8(navigatorButton.objectName));
        button->setText(QString::fromUtf8(navigatorButton.glyph));
        button->setMinimumWidth(34);
        button->setFocusPolicy(Qt::NoFocus);
        navigatorLayout->addWidget(button);
    }
    tools->addWidget(navigator_);
    tools->addStretch(1);
    deleteButton_ = new QPushButton(QString::fromUtf8(kDelete), this);
    deleteButton_->setObjectName(QStringLiteral("Button1"));
    deleteButton_->setAutoDefault(false);
    tools->addWidget(deleteButton_);
    layout->addLayout(tools);

    grid_ = new DataGrid(0, 1, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QString::fromUtf8(kColumnTitle)});
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    grid_->setTabKeyNavigation(false);
    grid_->setItemDelegate(new DescriptionDelegate(this, grid_));
    grid_->installEventFilter(this);
    layout->addWidget(grid_);

    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_) postRow(item->row());
    });
    connect(deleteButton_, &QPushButton::clicked, this, &DescriptionPicker::deleteCurrentRow);
    connect(navigatorButton(QStringLiteral("nbFirst")), &QToolButton::clicked, this, [this] { goToRow(0); });
    connect(navigatorButton(QStringLiteral("nbPrior")), &QToolButton::clicked, this,
            [this] { goToRow(grid_->currentRow() - 1); });
    connect(navigatorButton(QStringLiteral("nbNext")), &QToolButton::clicked, this,
            [this] { goToRow(grid_->currentRow() + 1); });
    connect(navigatorButton(QStringLiteral("nbLast")), &QToolButton::clicked, this,
            [this] { goToRow(grid_->rowCount() - 1); });
    connect(navigatorButton(QStringLiteral("nbInsert")), &QToolButton::clicked, this, &DescriptionPicker::insertRow);
}

QToolButton* DescriptionPicker::navigatorButton(const QString& objectName) const {
    return navigator_->findChild<QToolButton*>(objectName);
}

void DescriptionPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fill(0);
    grid_->setFocus();
}

std::optional<QString> DescriptionPicker::pick(const QString& debitCode, const QString& creditCode) {
    debitCode_ = debitCode;
    creditCode_ = creditCode;
    chosen_.reset();
    Modal::run(*this);
    return chosen_;
}

void DescriptionPicker::fill(int currentRow) {
    filling_ = true;
    rows_.clear();
    for (const LearnedDescription& description : LearnedLists(workspace_.unit).descriptions(debitCode_, creditCode_))
        rows_.push_back({description.position, description.text});
    if (rows_.isEmpty()) rows_.push_back({std::nullopt, QString()});  // ready for the first description
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) grid_->setItem(r, 0, new QTableWidgetItem(rows_[r].stored));
    filling_ = false;
    goToRow(std::clamp(currentRow, 0, static_cast<int>(rows_.size()) - 1));
}

void DescriptionPicker::goToRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    grid_->setCurrentCell(row, 0);
    grid_->scrollToItem(grid_->item(row, 0));
}

void DescriptionPicker::postRow(int row) {
    if (row < 0 || row >= rows_.size()) return;
    const QString text = grid_->item(row, 0) ? grid_->item(row, 0)->text() : QString();
    const std::optional<int> position =
        LearnedLists(workspace_.unit).saveDescription(debitCode_, creditCode_, rows_[row].position, text);
    if (position && !descriptionToStore(text).isEmpty()) rows_[row] = {position, descriptionToStore(text)};
    // The grid shows what was stored ("水道代／６月分" becomes "水道代／").
    filling_ = true;
    grid_->item(row, 0)->setText(rows_[row].stored);
    filling_ = false;
}

int DescriptionPicker::unsavedRow() const {
    for (int r = 0; r < rows_.size(); ++r)
        if (!rows_[r].position) return r;
    return -1;
}

void DescriptionPicker::chooseCurrent(const QString& typed) {
    const int row = grid_->currentRow();
    const std::optional<int> position = row >= 0 && row < rows_.size() ? rows_[row].position : std::nullopt;
    const QString stored = LearnedLists(workspace_.unit).chooseDescription(debitCode_, creditCode_, position, typed);
    // The description goes over as it stood in the grid; the list keeps it up to the "／".
    chosen_ = stored.isEmpty() ? QString() : typed;
    done(QDialog::Accepted);
}

void DescriptionPicker::cancel() {
    chosen_.reset();
    QDialog::reject();
}

void DescriptionPicker::deleteCurrentRow() {
    const int row = grid_->currentRow();
    if (row >= 0 && row < rows_.size() && rows_[row].position)
        LearnedLists(workspace_.unit).deleteDescription(debitCode_, creditCode_, *rows_[row].position);
    fill(row);  // a row not written yet simply disappears
    grid_->setFocus();
}

void DescriptionPicker::insertRow() {
    grid_->commitEditing();
    int row = unsavedRow();
    if (row < 0) {
        row = std::max(grid_->currentRow(), 0);
        filling_ = true;
        rows_.insert(row, {std::nullopt, QString()});
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem());
        filling_ = false;
    }
    goToRow(row);
    grid_->setFocus();
    grid_->editItem(grid_->item(row, 0));
}

void DescriptionPicker::appendRow() {
    int row = unsavedRow();
    if (row < 0) {
        row = static_cast<int>(rows_.size());
        filling_ = true;
        rows_.push_back({std::nullopt, QString()});
        grid_->setRowCount(row + 1);
        grid_->setItem(row, 0, new QTableWidgetItem());
        filling_ = false;
    }
    goToRow(row);
}

bool DescriptionPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = grid_->currentRow();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent(row >= 0 && grid_->item(row, 0) ? grid_->item(row, 0)->text() : QString());
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (key == Qt::Key_Down && row == grid_->rowCount() - 1) {
            appendRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mdr::ui
