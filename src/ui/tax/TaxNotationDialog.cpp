#include "ui/tax/TaxNotationDialog.h"

#include "store/Workspace.h"
#include "tax/SpecialNotationStore.h"
#include "ui/widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "消費税設定";
const char kNamesEditable[] = "下記名称は変更できます。";
const char kIdTitle[] = "ID";
const char kNameTitle[] = "記載事項等の名称";
const char kChoose[] = "伝票に登録";
enum Column { kId = 0, kName = 1 };

QToolButton* navigatorButton(QWidget* parent, const char* objectName, const QString& glyph, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(glyph);
    button->setToolTip(tip);
    button->setAutoRaise(false);
    button->setMinimumSize(28, 24);
    return button;
}
}  // namespace

QString TaxNotationDialog::caption() { return QString::fromUtf8(kCaption); }

TaxNotationDialog::TaxNotationDialog(Workspace& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("syohizeiset"));
    setWindowTitle(caption());
    resize(410, 400);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* hint = new QLabel(QString::fromUtf8(kNamesEditable), this);
    hint->setObjectName(QStringLiteral("Label1"));
    top->addWidget(hint);
    top->addStretch(1);
    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(navigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    QToolButton* insert = navigatorButton(navigator, "nbInsert", QStringLiteral("+"), QStringLiteral("追加"));
    QToolButton* remove = navigatorButton(navigator, "nbDelete", QStringLiteral("−"), QStringLiteral("削除"));
    QToolButton* edit = navigatorButton(navigator, "nbEdit", QStringLiteral("▲"), QStringLiteral("編集"));
    QToolButton* post = navigatorButton(navigator, "nbPost", QStringLiteral("✓"), QStringLiteral("確定"));
    for (QToolButton* button : {insert, remove, edit, post}) navigatorLayout->addWidget(button);
    connect(insert, &QToolButton::clicked, this, &TaxNotationDialog::appendItem);
    connect(remove, &QToolButton::clicked, this, &TaxNotationDialog::deleteItem);
    connect(edit, &QToolButton::clicked, this, &TaxNotationDialog::editItem);
    connect(post, &QToolButton::clicked, this, [this] { grid_->commitEditing(); });
    top->addWidget(navigator);
    layout->addLayout(top);

    grid_ = new DataGrid(0, 2, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QString::fromUtf8(kIdTitle), QString::fromUtf8(kNameTitle)});
    grid_->verticalHeader()->setVisible(false);
    grid_->setColumnWidth(kId, 60);
    grid_->setColumnWidth(kName, 300);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click chooses the row; typing or F2 edits the name.
    grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_ && item->column() == kName) saveName(item->row());
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DBGrid1DblClick(row); });

    auto* choose = new QPushButton(QString::fromUtf8(kChoose), this);
    choose->setObjectName(QStringLiteral("Button1"));
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &TaxNotationDialog::Button1Click);
    layout->addWidget(choose, 0, Qt::AlignRight);
}

void TaxNotationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TaxNotationDialog::FormActivate() {
    gFlgX = 0;
    gFlgXmei.clear();
    SpecialNotationStore(workspace_.unit).seedIfEmpty();
    load();
    if (grid_->rowCount() > 0) grid_->setCurrentCell(0, kName);
    grid_->setFocus();
}

void TaxNotationDialog::load() {
    loading_ = true;
    const QVector<SpecialNotationItem> items = SpecialNotationStore(workspace_.unit).list();
    grid_->setRowCount(static_cast<int>(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        auto* id = new QTableWidgetItem(QString::number(items[r].id));
        id->setFlags(id->flags() & ~Qt::ItemIsEditable);
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, kId, id);
        grid_->setItem(r, kName, new QTableWidgetItem(items[r].name));
    }
    loading_ = false;
}

int TaxNotationDialog::idAt(int row) const {
    QTableWidgetItem* id = grid_->item(row, kId);
    return id ? id->text().toInt() : 0;
}

void TaxNotationDialog::saveName(int row) {
    QTableWidgetItem* name = grid_->item(row, kName);
    if (!name) return;
    SpecialNotationStore store(workspace_.unit);
    store.rename(idAt(row), name->text());
    // The cell shows what the column kept.
    QString stored = store.name(idAt(row));
    if (stored != name->text()) {
        loading_ = true;
        name->setText(stored);
        loading_ = false;
    }
}

void TaxNotationDialog::appendItem() {
    grid_->commitEditing();
    SpecialNotationItem item = SpecialNotationStore(workspace_.unit).append();
    load();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (idAt(r) == item.id) {
            grid_->setCurrentCell(r, kName);
            grid_->editItem(grid_->item(r, kName));
            break;
        }
    }
}

void TaxNotationDialog::deleteItem() {
    grid_->commitEditing();
    int row = grid_->currentRow();
    if (row < 0 || row >= grid_->rowCount()) return;
    SpecialNotationStore(workspace_.unit).remove(idAt(row));
    load();
    if (grid_->rowCount() > 0) grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), kName);
}

void TaxNotationDialog::editItem() {
    int row = grid_->currentRow();
    if (row < 0) return;
    grid_->setCurrentCell(row, kName);
    grid_->editItem(grid_->item(row, kName));
}

void TaxNotationDialog::DBGrid1DblClick(int row) { choose(row); }

void TaxNotationDialog::Button1Click() { choose(grid_->currentRow()); }

void TaxNotationDialog::choose(int row) {
    // A name being typed is saved first, so the choice carries it.
    grid_->commitEditing();
    if (row >= 0 && row < grid_->rowCount()) {
        gFlgX = idAt(row);
        gFlgXmei = grid_->item(row, kName) ? grid_->item(row, kName)->text() : QString();
    }
    accept();
}

void TaxNotationDialog::done(int result) {
    // Closing in any way keeps the name edited so far.
    grid_->commitEditing();
    QDialog::done(result);
}

}  // namespace mdr::ui
