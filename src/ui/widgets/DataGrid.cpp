#include "ui/widgets/DataGrid.h"

#include <QApplication>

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

} // namespace mdr::ui
