/*
 * Edits the registered units in a RecordGrid whose callbacks work on units_, a cache of
 * registry_.list(). Each cell edit and each appended row is saved to the registry at once, so the
 * grid's write step has nothing left to do. The execute button commits any open editor, calls
 * registry_.execute() and accepts. Every close path passes through done, which commits the open
 * editor before the dialog closes.
 */
#include "ui/main/UnitRegistryDialog.h"

#include "store/UnitRegistry.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
// These column indices are shared by the header captions, the column widths, the text lookup and
// the editability rule. The code column is display-only.
enum Column { kCode = 0, kName = 1, kPath = 2 };
}  // namespace

UnitRegistryDialog::UnitRegistryDialog(UnitRegistry registry, QWidget* parent) : QDialog(parent), registry_(registry) {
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
    connect(execute, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { executeAndClose(); }));
    headerLayout->addWidget(execute);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), header);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    headerLayout->addWidget(cancel);
    layout->addWidget(header);

    // With these options, Escape does not cancel an edit, an appended row does not keep the
    // current column, and Enter on the last row does not wrap to the top.
    RecordGrid::Options options;
    options.cancelOnEscape = false;
    options.appendKeepsColumn = false;
    options.enterWrapsOnLastRow = false;
    grid_ = new RecordGrid({QStringLiteral("code"), QString::fromUtf8(kNameTitle), QString::fromUtf8(kPathTitle)},
                           gridRows(), options, this);
    grid_->setColumnWidth(kCode, 60);
    grid_->setColumnWidth(kName, 260);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Enter walks the cells; Tab leaves the grid for the buttons, as in the other dialogs.
    grid_->setTabKeyNavigation(false);
    layout->addWidget(grid_);
}

void UnitRegistryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ErrorBoundary::run(this, [this] {
        // ensureRows runs before reload, so the grid's load callback reads the registry only after
        // the rows it needs exist. reload then places the cursor on row 0 in the name column.
        registry_.ensureRows();
        grid_->reload(0, kName);
        grid_->setFocus();
    });
}

RecordGrid::Rows UnitRegistryDialog::gridRows() {
    RecordGrid::Rows rows;
    // count reads the cached units_, which only load refreshes from the registry. insertNew and
    // drop also change the cache directly, so grid rows and cache entries stay aligned.
    rows.count = [this] { return int(units_.size()); };
    rows.load = [this] { units_ = registry_.list(); };
    rows.text = [this](int row, int column) {
        const UnitRow& unit = units_[row];
        return column == kCode ? QString::number(unit.code) : column == kName ? unit.name : unit.path;
    };
    // Each typed value is stored at once.
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        // changed stays false because the value is already stored here. Names are cut to 40
        // characters and paths to 100. A call for the code column, which editable forbids, would
        // only save the row again unchanged.
        changed = false;
        UnitRow& unit = units_[row];
        if (column == kName) unit.name = text.left(40);
        if (column == kPath) unit.path = text.left(100);
        registry_.save(unit);
        return true;
    };
    rows.isNew = [](int) { return false; };
    // A row below the last one, stored at once, unless ten rows exist (refused silently).
    rows.insertNew = [this](int row) {
        // The new code is one past the highest existing code, not the row count, so freed codes
        // are not reused: codes 0, 1 and 4 give 5. The row is refused if canAppend rejects it or
        // if the code reaches kMaxUnits, and the grid then adds no row.
        if (!registry_.canAppend()) return false;
        int next = 0;
        for (const UnitRow& unit : registry_.list()) next = std::max(next, unit.code + 1);
        if (next >= kMaxUnits) return false;
        const UnitRow unit{next, QString(), QString()};
        registry_.save(unit);
        units_.insert(row, unit);
        return true;
    };
    rows.drop = [this](int row) { units_.removeAt(row); };
    // Nothing is left to write, since setText and insertNew have already saved each change.
    rows.write = [](int) { return true; };
    rows.editable = [](int, int column) { return column != kCode; };
    rows.colours = [](int, int column) {
        return column == kCode ? RecordGrid::RowColours{QColor(), QColor(192, 192, 192)} : RecordGrid::RowColours{};
    };
    return rows;
}

void UnitRegistryDialog::executeAndClose() {
    // The row being edited is saved first, like every way of closing.
    grid_->commitEditing();
    registry_.execute();
    accept();
}

void UnitRegistryDialog::done(int result) {
    // Closing in any way keeps the edits made so far.
    grid_->commitEditing();
    QDialog::done(result);
}

}  // namespace mdr::ui
