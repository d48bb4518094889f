#include "ui/widgets/RowLeaveGuard.h"

#include <QTableView>

namespace mdr::ui {

RowLeaveGuard::RowLeaveGuard(QAbstractItemModel* model, Leaving leaving, QObject* parent)
    : QItemSelectionModel(model, parent), leaving_(std::move(leaving)) {}

RowLeaveGuard* RowLeaveGuard::install(QTableView* grid, Leaving leaving) {
    QItemSelectionModel* previous = grid->selectionModel();
    auto* guard = new RowLeaveGuard(grid->model(), std::move(leaving), grid);
    grid->setSelectionModel(guard);
    delete previous;
    return guard;
}

void RowLeaveGuard::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    const QModelIndex from = currentIndex();
    if (suspended_ || asking_ || !from.isValid() || !index.isValid() || index.row() == from.row()) {
        refused_ = false;
        QItemSelectionModel::setCurrentIndex(index, command);
        return;
    }
    int toRow = index.row();
    const int column = index.column();
    asking_ = true;
    const bool allowed = leaving_(from.row(), toRow);
    asking_ = false;
    refused_ = !allowed;
    if (!allowed) return;
    QModelIndex target = model()->index(toRow, column);
    if (!target.isValid()) target = model()->index(model()->rowCount() - 1, column);
    QItemSelectionModel::setCurrentIndex(target, command);
}

void RowLeaveGuard::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
    // A mouse press selects the pressed cell after moving the cursor there; when the move was
    // refused, the selection stays with the cursor.
    if (refused_) return;
    QItemSelectionModel::select(selection, command);
}

}  // namespace mdr::ui
