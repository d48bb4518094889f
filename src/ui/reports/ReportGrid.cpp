#include "ui/reports/ReportGrid.h"

#include "ui/widgets/Dialogs.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace mdr::ui {

namespace {
constexpr int kRowHeight = 22;
constexpr int kCellPadding = 14;  // both margins of a cell and its grid line
constexpr int kMinimumWidth = 36;
constexpr int kMeasuredRows = 2000;  // rows measured one by one; beyond them the longest texts
constexpr int kRawText = Qt::UserRole + 1;
const char kPeriodBetween[] = "～";
const char kZeroCaption[] = "0円印刷";
const char kZeroShow[] = "する";
const char kZeroHide[] = "しない";

bool isBlank(QChar c) { return c == u' ' || c == u'\u3000'; }
}  // namespace

QString compactAccountName(const QString& name) {
    qsizetype indent = 0;
    while (indent < name.size() && isBlank(name.at(indent))) ++indent;
    QString result = name.left(indent);
    for (qsizetype i = indent; i < name.size(); ++i)
        if (!isBlank(name.at(i))) result += name.at(i);
    return result;
}

PeriodDisplay addPeriodDisplay(QHBoxLayout* row, QWidget* owner) {
    PeriodDisplay period{new QLineEdit(owner), new QLineEdit(owner)};
    period.from->setObjectName(QStringLiteral("periodFrom"));
    period.to->setObjectName(QStringLiteral("periodTo"));
    for (QLineEdit* edit : {period.from, period.to}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(96);
    }
    row->addWidget(period.from);
    row->addWidget(new QLabel(QString::fromUtf8(kPeriodBetween), owner));
    row->addWidget(period.to);
    return period;
}

QButtonGroup* addZeroChoice(QHBoxLayout* row, QWidget* owner, const std::function<void()>& changed) {
    auto* box = new QGroupBox(QString::fromUtf8(kZeroCaption), owner);
    box->setObjectName(QStringLiteral("zeroBox"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 2, 8, 2);
    auto* choice = new QButtonGroup(box);
    const char* const items[] = {kZeroShow, kZeroHide};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(items[i]), box);
        item->setObjectName(i == 0 ? QStringLiteral("zeroShow") : QStringLiteral("zeroHide"));
        choice->addButton(item, i);
        layout->addWidget(item);
    }
    choice->button(0)->setChecked(true);
    QObject::connect(choice, &QButtonGroup::idClicked, owner, [changed] { changed(); });
    row->addWidget(box);
    return choice;
}

QColor windowsColor(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

ReportGrid::ReportGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setWordWrap(false);
}

void ReportGrid::setColumns(const QVector<GridColumn>& columns) {
    columns_ = columns;
    setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const GridColumn& column : columns) captions << column.caption;
    setHorizontalHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i) setColumnWidth(i, columns.at(i).width);
}

void ReportGrid::setRows(const QVector<QStringList>& rows) {
    const int current = currentRow();
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    measureColumns(rows);
    const bool fits = std::accumulate(fullWidths_.begin(), fullWidths_.end(), 0) <= viewport()->width();
    compact_ = !fits;
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& texts = rows.at(row);
        for (int column = 0; column < columns_.size() && column < texts.size(); ++column) {
            const bool name = columns_.at(column).accountName;
            auto* item =
                new QTableWidgetItem(name && compact_ ? compactAccountName(texts.at(column)) : texts.at(column));
            if (name) item->setData(kRawText, texts.at(column));
            item->setTextAlignment((columns_.at(column).right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
    fitColumns();
    if (!rows.isEmpty()) setCurrentCell(current >= 0 && current < rows.size() ? current : 0, 0);
}

void ReportGrid::measureColumns(const QVector<QStringList>& rows) {
    const QFontMetrics cells(font());
    const QFontMetrics captions(horizontalHeader()->font());
    fullWidths_.fill(0, columns_.size());
    compactWidths_.fill(0, columns_.size());
    for (int column = 0; column < columns_.size(); ++column) {
        const bool name = columns_.at(column).accountName;
        int full = captions.horizontalAdvance(columns_.at(column).caption);
        int compact = full;
        auto measure = [&](const QString& text) {
            full = std::max(full, cells.horizontalAdvance(text));
            if (name) compact = std::max(compact, cells.horizontalAdvance(compactAccountName(text)));
        };
        // Long lists: the first rows one by one, then only a text longer than any seen so far.
        qsizetype longest = 0;
        for (int row = 0; row < rows.size(); ++row) {
            if (column >= rows.at(row).size()) continue;
            const QString& text = rows.at(row).at(column);
            if (row < kMeasuredRows || text.size() > longest) measure(text);
            longest = std::max(longest, text.size());
        }
        // The designed width stays the least width; a compacted name column takes what it needs.
        fullWidths_[column] = std::max({kMinimumWidth, columns_.at(column).width, full + kCellPadding});
        compactWidths_[column] = name ? std::max(kMinimumWidth, compact + kCellPadding) : fullWidths_[column];
    }
}

void ReportGrid::fitColumns() {
    const QVector<int>& widths = compact_ ? compactWidths_ : fullWidths_;
    for (int column = 0; column < widths.size(); ++column) setColumnWidth(column, widths.at(column));
}

void ReportGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    if (fullWidths_.isEmpty()) return;
    const bool compact = std::accumulate(fullWidths_.begin(), fullWidths_.end(), 0) > viewport()->width();
    if (compact == compact_) return;
    compact_ = compact;
    for (int column = 0; column < columns_.size(); ++column) {
        if (!columns_.at(column).accountName) continue;
        for (int row = 0; row < rowCount(); ++row) {
            QTableWidgetItem* cell = item(row, column);
            if (!cell) continue;
            const QString raw = cell->data(kRawText).toString();
            cell->setText(compact_ ? compactAccountName(raw) : raw);
        }
    }
    fitColumns();
}

void ReportGrid::paintRow(int row, const QColor& text, const QColor& background) {
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem* cell = item(row, column);
        if (!cell) continue;
        cell->setForeground(text.isValid() ? QBrush(text) : QBrush());
        cell->setBackground(background.isValid() ? QBrush(background) : QBrush());
    }
}

QStringList ReportGrid::rowTexts(int row) const {
    QStringList texts;
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* cell = item(row, column);
        const QVariant raw = cell ? cell->data(kRawText) : QVariant();
        texts << (raw.isValid() ? raw.toString() : cell ? cell->text() : QString());
    }
    return texts;
}

GridFooter::GridFooter(ReportGrid* grid, QWidget* parent) : QTableWidget(1, grid->columnCount(), parent), grid_(grid) {
    setObjectName(QStringLiteral("footer"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(kRowHeight + 2 * frameWidth());
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { follow(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    follow();
}

void GridFooter::follow() {
    setColumnCount(grid_->columnCount());
    for (int column = 0; column < grid_->columnCount(); ++column) setColumnWidth(column, grid_->columnWidth(column));
}

void GridFooter::setTexts(const QStringList& texts) {
    follow();
    for (int column = 0; column < columnCount(); ++column) {
        auto* item = new QTableWidgetItem(column < texts.size() ? texts.at(column) : QString());
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(0, column, item);
    }
}

QStringList GridFooter::texts() const {
    QStringList result;
    for (int column = 0; column < columnCount(); ++column)
        result << (item(0, column) ? item(0, column)->text() : QString());
    return result;
}

}  // namespace mdr::ui
