#pragma once
// "消費税設定": the list of special-notation items a voucher line can be marked with. The names
// can be edited, items added and deleted; choosing one hands its SkisaiID and name back.

#include "tax/SpecialNotationStore.h"
#include "ui/widgets/RecordGrid.h"

#include <QDialog>

namespace mdr::ui {

class TaxNotationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TaxNotationDialog(SpecialNotationStore notes, QWidget* parent = nullptr);

    // The choice on return: the chosen SkisaiID and its name; 0 and empty when the screen was
    // closed without choosing.
    int gFlgX = 0;
    QString gFlgXmei;

    RecordGrid* grid() const { return grid_; }

    static QString caption();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void prepare();
    RecordGrid::Rows gridRows();
    void choose(int row);

    SpecialNotationStore notes_;
    RecordGrid* grid_;
    QVector<SpecialNotationItem> items_;
};

}  // namespace mdr::ui
