#include "ui/widgets/DataGrid.h"

#include <QApplication>
#include <QHeaderView>

namespace mdr::ui {

void DataGrid::commitEditing() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
    if (!editor) {
        // No focus (an inactive window): the editor is the viewport's visible child.
        for (QWidget* child : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible()) editor = child;
    }
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

DataGrid* DataGrid::pickList(QWidget* parent, const QStringList& titles, QObject* keys) {
    auto* grid = new DataGrid(0, static_cast<int>(titles.size()), parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    if (keys) grid->installEventFilter(keys);
    return grid;
}

}  // namespace mdr::ui
