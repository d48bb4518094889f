#pragma once
// A table widget that can save the cell being edited on demand, as the data-aware grids do
// when their screen closes.

#include <QTableWidget>

namespace mdr::ui {

class DataGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    // Writes the open editor's text into its cell (and so fires itemChanged) and closes it.
    void commitEditing();
};

} // namespace mdr::ui
