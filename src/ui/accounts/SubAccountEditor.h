#pragma once
// The sub-accounts of one account: codes "001" to "999" and names, written as the cursor
// leaves a row.

#include "accounts/SubAccounts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidgetItem;

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class DataGrid;
class RowLeaveGuard;

class SubAccountEditor : public QDialog {
    Q_OBJECT
public:
    // accountCode / accountName: the account whose sub-accounts are shown and created.
    SubAccountEditor(Workspace& workspace, const QString& accountCode, const QString& accountName,
                     QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    QPushButton* deleteButton() const { return delete_; }
    const QList<SubAccountRow>& rows() const { return rows_; }
    // "削    除": deletes the current row at once.
    void Button1Click();
    // A new row after the last one (the down-arrow key on the last row).
    void appendRow();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void reload(int row, int column);
    void showRow(int row);
    void itemChanged(QTableWidgetItem* item);
    void checkCode(int row);
    bool leaveRow(int fromRow, int& toRow);
    bool writeRow(int row);
    bool gridKey(int key);
    void removeGridRow(int row);

    Workspace& workspace_;
    QString accountCode_;
    DataGrid* grid_;
    RowLeaveGuard* guard_;
    QPushButton* delete_;
    QList<SubAccountRow> rows_;
    int dirtyRow_ = -1;
    bool filling_ = false;
    bool closing_ = false;
};

}  // namespace mdr::ui
