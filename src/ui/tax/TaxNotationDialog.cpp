#include "ui/tax/TaxNotationDialog.h"

#include "tax/SpecialNotationStore.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "消費税設定";
const char kNamesEditable[] = "下記名称は変更できます。";
const char kIdTitle[] = "ID";
const char kNameTitle[] = "記載事項等の名称";
const char kChoose[] = "伝票に登録";
enum Column { kId = 0, kName = 1 };

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
}  // namespace

QString TaxNotationDialog::caption() { return QString::fromUtf8(kCaption); }

TaxNotationDialog::TaxNotationDialog(SpecialNotationStore notes, QWidget* parent) : QDialog(parent), notes_(notes) {
    setObjectName(QStringLiteral("syohizeiset"));
    setWindowTitle(caption());
    resize(410, 400);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* hint = new QLabel(QString::fromUtf8(kNamesEditable), this);
    hint->setObjectName(QStringLiteral("Label1"));
    top->addWidget(hint);
    top->addStretch(1);
    RecordGrid::Options options;
    options.appendOnDown = false;
    options.cancelOnEscape = false;  // Esc closes the screen
    options.appendKeepsColumn = false;
    grid_ = new RecordGrid({QString::fromUtf8(kIdTitle), QString::fromUtf8(kNameTitle)}, gridRows(), options, this);
    top->addWidget(grid_->navigator(
        this,
        {QStringLiteral("nbInsert"), QStringLiteral("nbDelete"), QStringLiteral("nbEdit"), QStringLiteral("nbPost")},
        true));
    layout->addLayout(top);

    grid_->setColumnWidth(kId, 60);
    grid_->setColumnWidth(kName, 300);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click chooses the row; typing or F2 edits the name.
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            ErrorBoundary::guard(this, [this](int row, int) { choose(row); }));

    auto* chooseButton = new QPushButton(QString::fromUtf8(kChoose), this);
    chooseButton->setObjectName(QStringLiteral("Button1"));
    chooseButton->setAutoDefault(false);
    connect(chooseButton, &QPushButton::clicked, this,
            ErrorBoundary::guard(this, [this] { choose(grid_->currentRow()); }));
    layout->addWidget(chooseButton, 0, Qt::AlignRight);
}

void TaxNotationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ErrorBoundary::run(this, [this] { prepare(); });
}

void TaxNotationDialog::prepare() {
    gFlgX = 0;
    gFlgXmei.clear();
    notes_.seedIfEmpty();
    grid_->reload(0, kName);
    grid_->setFocus();
}

RecordGrid::Rows TaxNotationDialog::gridRows() {
    RecordGrid::Rows rows;
    rows.count = [this] { return int(items_.size()); };
    rows.load = [this] { items_ = notes_.list(); };
    rows.text = [this](int row, int column) {
        return column == kId ? QString::number(items_[row].id) : items_[row].name;
    };
    // A name is stored as soon as it is typed; the cell shows what the column kept.
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        changed = false;
        if (column != kName) return true;
        notes_.rename(items_[row].id, text);
        items_[row].name = notes_.name(items_[row].id);
        return true;
    };
    rows.isNew = [](int) { return false; };
    // A new item is stored at once under the next ID.
    rows.insertNew = [this](int row) {
        items_.insert(row, notes_.append());
        return true;
    };
    rows.drop = [this](int row) { items_.removeAt(row); };
    rows.write = [](int) { return true; };
    rows.confirmDelete = [this](int row) {
        if (notes_.inUse(items_[row].id)) {
            Dialogs::warn(this, QString::fromUtf8(kSpecialNotationInUse));
            return false;
        }
        return Dialogs::ask(this, QString::fromUtf8(kSpecialNotationDeleteQuestion), Icon::Question);
    };
    rows.erase = [this](int row) { notes_.remove(items_[row].id); };
    rows.editable = [](int, int column) { return column == kName; };
    rows.alignment = [](int column) {
        return column == kId ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };
    rows.key = [this](int key, const QString&) {
        // Enter keeps the name typed and stays on the row.
        if (!isEnter(key)) return false;
        grid_->commitEditing();
        return true;
    };
    return rows;
}

void TaxNotationDialog::choose(int row) {
    // A name being typed is saved first, so the choice carries it.
    grid_->commitEditing();
    if (row >= 0 && row < items_.size()) {
        gFlgX = items_[row].id;
        gFlgXmei = items_[row].name;
    }
    accept();
}

void TaxNotationDialog::done(int result) {
    // Closing in any way keeps the name edited so far.
    grid_->commitEditing();
    QDialog::done(result);
}

}  // namespace mdr::ui
