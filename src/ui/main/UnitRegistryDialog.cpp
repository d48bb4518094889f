#include "ui/main/UnitRegistryDialog.h"

#include "store/UnitRegistry.h"
#include "store/Workspace.h"
#include "ui/widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "会計登録";
const char kTitle[] = "会計の名称とデータパス名の設定";
const char kHint[] = "○　データパス名の設定例（必ず新規のフォルダ名にしてください）";
const char kExample[] = "2016/";
const char kExecute[] = "実　行";
const char kNameTitle[] = "会計の名称";
const char kPathTitle[] = "データパス名（データを保存する場所）";
enum Column { kCode = 0, kName = 1, kPath = 2 };
}  // namespace

UnitRegistryDialog::UnitRegistryDialog(Workspace& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("BumonM"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAutoFillBackground(true);
    auto* headerLayout = new QHBoxLayout(header);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QString::fromUtf8(kTitle), header);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 3);
    font.setBold(true);
    title->setFont(font);
    texts->addWidget(title);
    texts->addWidget(new QLabel(QString::fromUtf8(kHint), header));
    texts->addWidget(new QLabel(QStringLiteral("　　") + QString::fromUtf8(kExample), header));
    headerLayout->addLayout(texts, 1);
    auto* execute = new QPushButton(QString::fromUtf8(kExecute), header);
    execute->setObjectName(QStringLiteral("BitBtn1"));
    execute->setAutoDefault(false);
    connect(execute, &QPushButton::clicked, this, &UnitRegistryDialog::BitBtn1Click);
    headerLayout->addWidget(execute);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), header);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    headerLayout->addWidget(cancel);
    layout->addWidget(header);

    grid_ = new DataGrid(0, 3, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("code"), QString::fromUtf8(kNameTitle), QString::fromUtf8(kPathTitle)});
    grid_->verticalHeader()->setVisible(false);
    grid_->setColumnWidth(kCode, 60);
    grid_->setColumnWidth(kName, 260);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->installEventFilter(this);
    layout->addWidget(grid_);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_) saveRow(item->row());
    });
}

void UnitRegistryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void UnitRegistryDialog::FormActivate() {
    UnitRegistry(workspace_.master).ensureRows();
    load();
    grid_->setCurrentCell(0, kName);
    grid_->setFocus();
}

void UnitRegistryDialog::load() {
    loading_ = true;
    QVector<UnitRow> rows = UnitRegistry(workspace_.master).list();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* code = new QTableWidgetItem(QString::number(rows[r].code));
        code->setBackground(QColor(192, 192, 192));
        code->setFlags(code->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(r, kCode, code);
        grid_->setItem(r, kName, new QTableWidgetItem(rows[r].name));
        grid_->setItem(r, kPath, new QTableWidgetItem(rows[r].path));
    }
    loading_ = false;
}

void UnitRegistryDialog::saveRow(int row) {
    QTableWidgetItem* code = grid_->item(row, kCode);
    if (!code) return;
    UnitRow unit;
    unit.code = code->text().toInt();
    unit.name = grid_->item(row, kName) ? grid_->item(row, kName)->text().left(40) : QString();
    unit.path = grid_->item(row, kPath) ? grid_->item(row, kPath)->text().left(100) : QString();
    UnitRegistry(workspace_.master).save(unit);
}

bool UnitRegistryDialog::appendRow() {
    if (!UnitRegistry(workspace_.master).canAppend()) return false;
    int next = 0;
    for (const UnitRow& row : UnitRegistry(workspace_.master).list()) next = std::max(next, row.code + 1);
    if (next >= kMaxUnits) return false;
    UnitRegistry(workspace_.master).save({next, QString(), QString()});
    load();
    grid_->setCurrentCell(grid_->rowCount() - 1, kName);
    return true;
}

bool UnitRegistryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int row = grid_->currentRow();
        int column = grid_->currentColumn();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (column == kPath) {
                if (row + 1 < grid_->rowCount()) grid_->setCurrentCell(row + 1, kName);
            } else {
                grid_->setCurrentCell(row, column + 1);
            }
            return true;
        }
        if (key->key() == Qt::Key_Down && row == grid_->rowCount() - 1) {
            appendRow();  // refused silently at ten rows
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void UnitRegistryDialog::BitBtn1Click() {
    // The row being edited is saved first, like every way of closing.
    grid_->commitEditing();
    UnitRegistry(workspace_.master).execute(workspace_.state.programDir);
    accept();
}

void UnitRegistryDialog::done(int result) {
    // Closing in any way keeps the edits made so far.
    grid_->commitEditing();
    QDialog::done(result);
}

}  // namespace mdr::ui
