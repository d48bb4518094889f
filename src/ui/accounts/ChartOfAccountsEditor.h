#pragma once
// The account editor: the selected unit's chart of accounts row by row, with the
// sub-accounts of an account, the spreadsheet export and the hidden CSV buttons.

#include "accounts/AccountEditor.h"
#include "ui/widgets/RecordGrid.h"

#include <QDialog>

#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mdr {
class Workspace;
class ProgramSettings;
}  // namespace mdr

namespace mdr::ui {

class ChartOfAccountsEditor : public QDialog {
    Q_OBJECT
public:
    ChartOfAccountsEditor(Workspace& workspace, const ProgramSettings& settings, QWidget* parent = nullptr);

    RecordGrid* grid() const { return grid_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* label(const QString& objectName) const;
    // The help lines beside the grid for a tax mode, as shown.
    static QStringList helpTexts(int taxMode);
    QStringList shownHelpTexts() const;
    // The rows as the screen holds them, in grid order.
    const QList<AccountRow>& rows() const { return rows_; }

    // The open-file dialog of the CSV input; tests put their own in place. An empty
    // function restores the real dialog. The chooser returns an empty text on cancel.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare();
    RecordGrid::Rows gridRows();
    bool applyKeyRuleOnKey(int key, const QString& text);
    void updateSubAccountButton();
    void openCurrentSubAccounts();  // "補助科目の設定"
    void openSubAccounts(int row);
    void showCsvButtons();  // a double click on the blank label
    void exportCsv();       // "kamoku.CSV" of the unit folder
    void importCsv();       // a file picked by the user replaces the chart
    void exportSpreadsheet();
    QPushButton* addButton(QWidget* parent, const char* objectName, const QString& caption,
                           std::function<void()> handler);

    Workspace& workspace_;  // for the sub-account editor, the prints and the tax mode
    ChartBook chart_;
    const ProgramSettings& settings_;
    RecordGrid* grid_;
    QVBoxLayout* helpLayout_;
    QLabel* blankLabel_;
    std::map<QString, QPushButton*> buttons_;
    std::map<QString, QLabel*> labels_;
    QList<AccountRow> rows_;
    bool closing_ = false;
};

}  // namespace mdr::ui
