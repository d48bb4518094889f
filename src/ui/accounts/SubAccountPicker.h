#pragma once
// The sub-account picker for one account "補助科目選択". pick() shows the sub-accounts of an
// account and returns the one it closed on. Enter or a double click closes it; it has no
// cancel: closing the window also leaves the current row as the choice.

#include "accounts/PickerQueries.h"

#include <QDialog>
#include <QVector>

#include <optional>

namespace mdr::ui {

class DataGrid;

// A sub-account as a picker hands it over: kamoku_CD, hojo_CD and 補助科目名.
struct SubAccountChoice {
    QString accountCode;
    QString subCode;
    QString subName;
};

class SubAccountPicker : public QDialog {
    Q_OBJECT
public:
    // The picker reads the chart through `queries` (a workspace converts to them).
    explicit SubAccountPicker(PickerQueries queries, QWidget* parent = nullptr);

    // Shows the sub-accounts of `accountCode`; none when the account has no sub-accounts.
    std::optional<SubAccountChoice> pick(const QString& accountCode);

    // Reads the sub-accounts of `accountCode` and makes the first one current.
    void restrictTo(const QString& accountCode);
    // hojo_CD and 補助科目名 of the current row; empty when the account has none.
    QString subCode() const;
    QString subName() const;

    DataGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PickerQueries queries_;
    DataGrid* grid_;
    QVector<PickerSubAccount> rows_;
};

}  // namespace mdr::ui
