#pragma once
// The description picker "tekiyou": the descriptions learned for an account pair (debit,
// credit), most recent first, editable in place. pick() shows it for a pair and returns the
// chosen description as it stood in the grid, or none when the picker was cancelled.
//
// Enter chooses the current row's description, learns it (up to its first "／") and moves it
// to the front of the pair's list; Esc chooses nothing. A row is written when it is edited
// and left (on the record grid); a new row goes to the end of the list. Down on the last row,
// or the navigator's insert, opens a blank row for a new description.

#include "accounts/LearnedLists.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mdr {
class Workspace;
}

namespace mdr::ui {

class DataGrid;
class RecordGrid;

class DescriptionPicker : public QDialog {
    Q_OBJECT
public:
    explicit DescriptionPicker(Workspace& workspace, QWidget* parent = nullptr);

    // Shows the descriptions of the pair; the chosen text (empty when the chosen row held
    // none), or none when cancelled.
    std::optional<QString> pick(const QString& debitCode, const QString& creditCode);

    DataGrid* grid() const;
    QPushButton* deleteButton() const { return deleteButton_; }
    QLabel* emptyHint() const { return emptyHint_; }
    // The navigator buttons by VCL name: "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert".
    QToolButton* navigatorButton(const QString& objectName) const;

    // Enter on the current row: its text as the user left it in the grid.
    void chooseCurrent();
    // Esc: nothing chosen, the picker closed.
    void cancel();
    // "不要な摘要名の削除": deletes the current row at once and renumbers the rest.
    void deleteCurrentRow();
    // The navigator's insert: a blank row before the current one, ready for typing.
    void insertRow();
    // Down on the last row: a blank row at the end.
    void appendRow();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { cancel(); }

private:
    struct Row {
        std::optional<int> position;  // none for a row not written yet
        QString text;                 // as stored, or as typed since
    };

    void load();
    bool write(int row);
    bool handleKey(int key);

    LearnedLists lists_;
    RecordGrid* grid_;
    QPushButton* deleteButton_;
    QLabel* emptyHint_ = nullptr;
    QWidget* navigator_;
    QVector<Row> rows_;
    QString debitCode_;
    QString creditCode_;
    std::optional<QString> chosen_;
};

}  // namespace mdr::ui
