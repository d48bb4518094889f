#pragma once
// The sub-accounts of one account: codes "001" to "999" and names, written as the cursor
// leaves a row.

#include "accounts/SubAccounts.h"
#include "ui/widgets/RecordGrid.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace mdr::ui {

class SubAccountEditor : public QDialog {
    Q_OBJECT
public:
    // accountCode / accountName: the account whose sub-accounts are shown and created.
    SubAccountEditor(SubAccountBook book, const QString& accountCode, const QString& accountName,
                     QWidget* parent = nullptr);

    RecordGrid* grid() const { return grid_; }
    // "削    除": deletes the current row at once.
    QPushButton* deleteButton() const { return delete_; }
    const QList<SubAccountRow>& rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecordGrid::Rows gridRows();
    // Pads or empties the typed code of a row ("1" is no code, "5" stays as typed by the rule).
    void checkCode(int row);

    SubAccountBook book_;
    QString accountCode_;
    RecordGrid* grid_;
    QPushButton* delete_;
    QList<SubAccountRow> rows_;
    bool closing_ = false;
};

}  // namespace mdr::ui
