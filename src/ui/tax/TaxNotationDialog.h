#pragma once
// "消費税設定": the list of special-notation items a voucher line can be marked with. The names
// can be edited, items added and deleted; choosing one hands its SkisaiID and name back.

#include <QDialog>

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class DataGrid;

class TaxNotationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TaxNotationDialog(Workspace& workspace, QWidget* parent = nullptr);

    // The choice on return: the chosen SkisaiID and its name; 0 and empty when the screen was
    // closed without choosing.
    int gFlgX = 0;
    QString gFlgXmei;

    DataGrid* grid() const { return grid_; }
    // "伝票に登録": chooses the current row and closes.
    void Button1Click();
    // The navigator's commands.
    void appendItem();
    void deleteItem();
    void editItem();

    static QString caption();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormActivate();
    void DBGrid1DblClick(int row);
    void choose(int row);
    void load();
    void saveName(int row);
    int idAt(int row) const;

    Workspace& workspace_;
    DataGrid* grid_;
    bool loading_ = false;
};

}  // namespace mdr::ui
