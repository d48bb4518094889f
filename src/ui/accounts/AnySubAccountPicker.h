#pragma once
// The picker over every sub-account "補助科目選択": sub-accounts in (kamoku_CD, hojo_CD)
// order with their accounts' names. pick() shows it (it reads the table again and starts on the
// first row, or near a given account) and returns the sub-account of the row it closed on; none
// when there are none. It has no cancel: closing the window also leaves the current row as the
// choice.
//
// Keys in the grid: a digit goes into the typed-code buffer; Enter with an empty buffer closes
// the picker (so does a double click); Enter with digits typed moves to the first sub-account
// whose account code is equal to or after them and empties the buffer; any other character
// key moves one row down while the buffer is empty.

#include "accounts/PickerQueries.h"
#include "ui/accounts/SubAccountPicker.h"

#include <QDialog>
#include <QVector>

namespace mdr::ui {

class DataGrid;

class AnySubAccountPicker : public QDialog {
    Q_OBJECT
public:
    // The picker reads the chart through `queries` (a workspace converts to them).
    explicit AnySubAccountPicker(PickerQueries queries, QWidget* parent = nullptr);

    std::optional<SubAccountChoice> pick();
    // Starts on the sub-account `subCode` of `accountCode`, or when there is none on the first
    // sub-account of that account or of the next account code, with that account's sub-accounts
    // at the top of the list.
    std::optional<SubAccountChoice> pick(const QString& accountCode, const QString& subCode);

    // kamoku_CD, hojo_CD and 補助科目名 of the current row; empty when there are none.
    QString accountCode() const;
    QString subCode() const;
    QString subName() const;

    DataGrid* grid() const { return grid_; }
    const QString& typedCode() const { return typed_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PickerSubAccount* current() const;
    void goToRow(int row);
    int startRow() const;
    std::optional<SubAccountChoice> run();

    PickerQueries queries_;
    DataGrid* grid_;
    QVector<PickerSubAccount> rows_;
    QString typed_;
    QString startAccount_, startSub_;
};

}  // namespace mdr::ui
