#pragma once
// Data-aware grids write a row when the cursor leaves it. This selection model asks the
// screen before the current cell moves to another row, whether by key, mouse or code: the
// screen writes the row (or refuses, and the cursor stays) and may change the rows first.

#include <QItemSelectionModel>

#include <functional>

class QTableView;

namespace mdr::ui {

class RowLeaveGuard : public QItemSelectionModel {
    Q_OBJECT
public:
    // fromRow: the row being left; toRow: the row the cursor goes to, which the screen adjusts
    // when it removes rows. False keeps the cursor where it is.
    using Leaving = std::function<bool(int fromRow, int& toRow)>;

    // Replaces the grid's selection model by a guard; the grid owns it.
    static RowLeaveGuard* install(QTableView* grid, Leaving leaving);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

    // While suspended (the screen reloads its rows), moves are not asked about.
    void setSuspended(bool suspended) { suspended_ = suspended; }

private:
    RowLeaveGuard(QAbstractItemModel* model, Leaving leaving, QObject* parent);

    Leaving leaving_;
    bool suspended_ = false;
    bool asking_ = false;
    bool refused_ = false;
};

// Suspends a guard for a scope.
class GuardSuspension {
public:
    explicit GuardSuspension(RowLeaveGuard* guard) : guard_(guard) { guard_->setSuspended(true); }
    ~GuardSuspension() { guard_->setSuspended(false); }
    GuardSuspension(const GuardSuspension&) = delete;
    GuardSuspension& operator=(const GuardSuspension&) = delete;

private:
    RowLeaveGuard* guard_;
};

}  // namespace mdr::ui
