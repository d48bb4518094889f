#include "ui/reports/ReportGrid.h"

#include "ui/widgets/Dialogs.h"

#include <QHeaderView>
#include <QScrollBar>

namespace mdr::ui {

namespace {
constexpr int kRowHeight = 22;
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
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList& texts = rows.at(row);
        for (int column = 0; column < columns_.size() && column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(column));
            item->setTextAlignment((columns_.at(column).right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            setItem(row, column, item);
        }
    }
    if (!rows.isEmpty()) setCurrentCell(current >= 0 && current < rows.size() ? current : 0, 0);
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
        texts << (cell ? cell->text() : QString());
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
