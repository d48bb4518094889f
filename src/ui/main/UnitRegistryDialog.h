#pragma once
// The registry of accounting units: a name and a data folder for each of ten positions.

#include "store/UnitRegistry.h"
#include "ui/widgets/RecordGrid.h"

#include <QDialog>

namespace mdr::ui {

class UnitRegistryDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnitRegistryDialog(UnitRegistry registry, QWidget* parent = nullptr);
    // Enter walks name, path, the next row's name; Down on the last row adds a row (up to ten).
    RecordGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    RecordGrid::Rows gridRows();
    // "実　行": trailing separators, folders, then close.
    void executeAndClose();

    UnitRegistry registry_;
    RecordGrid* grid_;
    QVector<UnitRow> units_;
};

}  // namespace mdr::ui
