#pragma once
// What the learned debit picker LearnedDebitPicker and the learned credit picker LearnedCreditPicker share: a
// read-only list of learned accounts in position order with their names, a typed-code
// buffer, the account picker behind "科目一覧", deletion of a row and Cancel.
//
// Keys in the grid: a digit goes into the buffer; Enter with digits typed opens the account
// picker at the first code equal to or after them and takes its account; Enter with an empty
// buffer takes the current row's account; Esc (or Cancel) takes none. Every choice closes the
// picker. On activation the buffer is emptied, the list read again and the grid focused.

#include "accounts/LearnedLists.h"
#include "ui/accounts/AccountPicker.h"

#include <QDialog>
#include <QVector>

#include <optional>

class QPushButton;

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class DataGrid;

class LearnedAccountPicker : public QDialog {
    Q_OBJECT
public:
    DataGrid* grid() const { return grid_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* listButton() const { return listButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    const QString& typedCode() const { return typed_; }

    // "不要科目の削除": deletes the current row and renumbers the rest; the picker stays open.
    void deleteCurrentRow();
    // "科目一覧": the account picker at the current row's code; its account is the choice.
    void chooseFromChart();

    // The account picker shared with the entry screen; without one, the picker makes its own.
    void setAccountPicker(AccountPicker* picker) { accountPicker_ = picker; }

protected:
    LearnedAccountPicker(Workspace& workspace, const char* objectName, const char* caption, QWidget* parent);

    virtual QVector<LearnedAccount> readList() const = 0;
    virtual void deleteRow(int position) const = 0;
    // Shows the picker and returns the account chosen; none when cancelled.
    std::optional<AccountChoice> run();

    LearnedLists lists() const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc and the window's close: as Cancel.
    void reject() override;

    LearnedLists lists_;
    PickerQueries queries_;

private:
    void fill(int currentRow);
    void takeFromAccountPicker(const QString& typed);
    void take(std::optional<AccountChoice> choice);
    AccountPicker* accountPicker();

    DataGrid* grid_;
    QPushButton* deleteButton_;
    QPushButton* listButton_;
    QPushButton* cancelButton_;
    QVector<LearnedAccount> rows_;
    QString typed_;
    std::optional<AccountChoice> chosen_;
    AccountPicker* accountPicker_ = nullptr;
};

}  // namespace mdr::ui
