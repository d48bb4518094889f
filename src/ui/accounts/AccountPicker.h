#pragma once
// The account picker "科目選択": the chart of accounts in code order, read-only. pick() opens
// it at a typed prefix and returns the account of the row it closed on. It cannot be
// cancelled; only an empty chart gives no choice.
//
// Keys in the grid: a digit goes into the typed-code buffer; Enter with an empty buffer on a
// posting account whose FlgE is below 50 closes the picker on that row; Enter with digits
// typed jumps to the first code equal to or after them and empties the buffer; any other
// character key (Enter on a heading included) moves one row down while the buffer is empty.
// A double click closes the picker on a posting account other than the two profit rows.

#include "accounts/PickerQueries.h"

#include <QDialog>
#include <QVector>

#include <optional>

namespace mdr::ui {

class DataGrid;

// An account as a picker hands it over: its code and 科目名 as stored.
struct AccountChoice {
    QString code;
    QString name;
};

class AccountPicker : public QDialog {
    Q_OBJECT
public:
    // The picker reads the chart through `queries` (a workspace converts to them).
    explicit AccountPicker(PickerQueries queries, QWidget* parent = nullptr);

    // Shows the picker at `typed` (see positionAt) and returns the account it closed on.
    std::optional<AccountChoice> pick(const QString& typed);

    // Reads the chart again and makes current the first row whose code is equal to or after
    // `typed` (compared as text); the first row for an empty text, the last row when every
    // code comes before it.
    void positionAt(const QString& typed);
    // code and 科目名 (as stored) of the current row; empty when the chart is empty.
    QString code() const;
    QString name() const;

    DataGrid* grid() const { return grid_; }
    const QString& typedCode() const { return typed_; }
    // A double click on a grid row.
    void chooseRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc does not cancel this picker.
    void reject() override {}

private:
    void fill();
    void jumpTo(const QString& typed);
    void moveDown();
    void choose();
    void goToRow(int row);

    PickerQueries queries_;
    DataGrid* grid_;
    QVector<PickerAccount> rows_;
    QString typed_;
    bool loaded_ = false;
};

}  // namespace mdr::ui
