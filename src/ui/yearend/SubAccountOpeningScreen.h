#pragma once
// "補助科目の繰越金設定": the opening balances of one account's sub-accounts; closing it writes
// their sum into the account.

#include "yearend/OpeningBalances.h"

#include <QDialog>

#include <vector>

namespace mdr::ui {

class RecordGrid;

class SubAccountOpeningScreen : public QDialog {
    Q_OBJECT
public:
    SubAccountOpeningScreen(OpeningBalances& opening, const QString& accountCode, QWidget* parent = nullptr);

    RecordGrid* grid() const { return grid_; }

protected:
    void done(int result) override;

private:
    OpeningBalances& opening_;
    QString accountCode_;
    std::vector<SubAccountOpening> rows_;
    RecordGrid* grid_;
    bool closing_ = false;
};

}  // namespace mdr::ui
