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
    // A read-only list to pick a row from ("DBGrid1"): whole rows selected one at a time, no row
    // headers, the last column stretched, Tab leaves the grid, and `keys` sees its key events.
    static DataGrid* pickList(QWidget* parent, const QStringList& titles, QObject* keys);
};

}  // namespace mdr::ui
