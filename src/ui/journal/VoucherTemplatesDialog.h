#pragma once
// The templates of recurring vouchers (雛型). Opened from the entry screen: in correction mode
// "登　録" stores the voucher of the line buffer under the current template, in new-entry mode
// "選　択" reads the current template into the line buffer. The list itself is edited in
// place: numbers and names, new rows by the down-arrow key or the navigator, deletion with the
// template's lines. Rows are written as the cursor leaves them.

#include "journal/MemorizedVouchers.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace mdr {
class Workspace;
class VoucherEntry;
}  // namespace mdr

namespace mdr::ui {

class DataGrid;
class RecordGrid;

class VoucherTemplatesDialog : public QDialog {
    Q_OBJECT
public:
    // entry: the entry screen's voucher work, whose line buffer is stored or filled and whose
    // The entry mode decides which of the two buttons is shown.
    VoucherTemplatesDialog(Workspace& workspace, VoucherEntry& entry, QWidget* parent = nullptr);

    // 1 when the dialog stored or read a template, 0 otherwise.
    int templateChosen() const { return TemplateChosen; }

    DataGrid* grid() const;
    QPushButton* storeButton() const { return store_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The navigator's commands.
    void insertRow();
    void appendRow();
    void deleteRow();
    void editRow();
    bool postRow();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // One row of the grid: a template of the list, or a new row not stored yet.
    struct GridRow {
        std::optional<int> storedId;  // the number under which it is stored
        QString idText;
        QString name;
    };

    void prepare();
    // "登　録": stores the line buffer under the current template and closes.
    void storeTemplate();
    // "選　択": reads the current template into the line buffer and closes.
    void readTemplate();
    void load();
    // Writes a row; false (after a message) when the number is refused.
    bool writeRow(int row);
    bool gridKey(int key);
    // The template of the current row, written first; empty (after a message) when none.
    std::optional<int> currentTemplate(bool createWhenNew);

    MemorizedVouchers templates_;
    VoucherEntry& entry_;
    int TemplateChosen = 0;
    QLabel* label_;
    RecordGrid* grid_;
    QPushButton* store_;
    QPushButton* choose_;
    QPushButton* cancel_;
    QList<GridRow> rows_;
};

}  // namespace mdr::ui
