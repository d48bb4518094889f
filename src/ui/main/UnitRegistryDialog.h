#pragma once
// The registry of accounting units: a name and a data folder for each of ten positions.

#include <QDialog>

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class DataGrid;

class UnitRegistryDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnitRegistryDialog(Workspace& workspace, QWidget* parent = nullptr);
    DataGrid* grid() const { return grid_; }
    // "実　行": trailing separators, folders, then close.
    void BitBtn1Click();
    // Appends a row below the last one unless ten rows exist; false when refused.
    bool appendRow();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void load();
    void saveRow(int row);

    Workspace& workspace_;
    DataGrid* grid_;
    bool loading_ = false;
};

}  // namespace mdr::ui
