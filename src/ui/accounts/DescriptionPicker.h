#pragma once
// The description picker "tekiyou": the descriptions learned for the account pair
// (PickedDebitCode, PickedCreditCode), most recent first, editable in place. The entry
// screen sets the pair, shows it with Modal::run and reads PickedTekiyou afterwards: the
// chosen description as it stood in the grid, or empty when the picker was cancelled.
//
// Enter hands the current row's description over, learns it (up to its first "／") and moves
// it to the front of the pair's list; Esc hands over an empty text. A row is written when it
// is edited and left; a new row goes to the end of the list. Down on the last row, or the
// navigator's insert, opens a blank row for a new description.

#include <QDialog>
#include <QString>
#include <QVector>

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class DataGrid;

class DescriptionPicker : public QDialog {
    Q_OBJECT
public:
    explicit DescriptionPicker(Workspace& workspace, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    // The navigator buttons by VCL name: "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert".
    QToolButton* navigatorButton(const QString& objectName) const;

    // Enter on the current row (`typed`: the text in the grid as the user left it).
    void chooseCurrent(const QString& typed);
    // Esc: PickedTekiyou emptied, the picker closed.
    void cancel();
    // "不要な摘要名の削除": deletes the current row at once and renumbers the rest.
    void Button1Click();
    // The navigator's insert: a blank row before the current one, ready for typing.
    void insertRow();
    // Down on the last row: a blank row at the end.
    void appendRow();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { cancel(); }

private:
    struct Row {
        std::optional<int> position;  // none for a row not written yet
        QString stored;
    };

    void fill(int currentRow);
    void postRow(int row);
    int unsavedRow() const;
    void goToRow(int row);

    Workspace& workspace_;
    DataGrid* grid_;
    QPushButton* deleteButton_;
    QWidget* navigator_;
    QVector<Row> rows_;
    QString debitCode_;
    QString creditCode_;
    bool filling_ = false;
};

}  // namespace mdr::ui
