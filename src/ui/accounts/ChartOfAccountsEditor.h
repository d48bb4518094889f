#pragma once
// The account editor: the selected unit's chart of accounts row by row, with the
// sub-accounts of an account, the spreadsheet export and the hidden CSV buttons.

#include "accounts/AccountEditor.h"

#include <QDialog>

#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QTableWidgetItem;
class QVBoxLayout;

namespace mdr {
class Workspace;
class ProgramSettings;
}  // namespace mdr

namespace mdr::ui {

class DataGrid;
class RowLeaveGuard;

class ChartOfAccountsEditor : public QDialog {
    Q_OBJECT
public:
    ChartOfAccountsEditor(Workspace& workspace, const ProgramSettings& settings, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* label(const QString& objectName) const;
    // The help lines beside the grid for a tax mode, as shown.
    static QStringList helpTexts(int taxMode);
    QStringList shownHelpTexts() const;
    // The rows as the screen holds them, in grid order.
    const QList<AccountRow>& rows() const { return rows_; }

    // Navigator and buttons, public so that tests drive them as clicks.
    bool postRow();        // writes the row being edited; false when refused (the message is shown)
    void cancelRow();      // drops the edits of the current row (a new row disappears)
    void insertRow();      // a new row before the current one
    void appendRow();      // a new row after the last one (the down-arrow key on the last row)
    void deleteRow();      // after a Yes to the platform's question
    void Button10Click();  // sub-accounts of the current account
    void Button3Click();   // CSV output into "kamoku.CSV" of the unit folder
    void Button5Click();   // CSV input of a file picked by the user
    void loadCsv(const QString& file);
    void Button4Click();    // spreadsheet export
    void Label1DblClick();  // shows the two CSV buttons

    // The open-file dialog of the CSV input; tests put their own in place. An empty
    // function restores the real dialog. The chooser returns an empty text on cancel.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void reload(int row, int column);
    void showRow(int row);
    void paintRow(int row);
    void itemChanged(QTableWidgetItem* item);
    bool leaveRow(int fromRow, int& toRow);
    bool writeRow(int row);  // false when refused (the message is shown)
    bool gridKey(int key, const QString& text);
    void moveByEnter();
    void removeGridRow(int row);
    void updateSubAccountButton();
    void openSubAccounts(int row);
    QPushButton* addButton(QWidget* parent, const char* objectName, const QString& caption,
                           std::function<void()> handler);

    Workspace& workspace_;
    const ProgramSettings& settings_;
    DataGrid* grid_;
    RowLeaveGuard* guard_;
    QVBoxLayout* helpLayout_;
    QLabel* blankLabel_;
    std::map<QString, QPushButton*> buttons_;
    std::map<QString, QLabel*> labels_;
    QList<AccountRow> rows_;
    int dirtyRow_ = -1;  // the row in edit mode: changed and not yet written
    bool filling_ = false;
    bool closing_ = false;
};

}  // namespace mdr::ui
