#pragma once
// "Index": prints the names of the chosen accounts on a sheet of 42 tab index labels, in the
// chosen font size.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace mdr::print {
class LedgerPrinter;
}

namespace mdr::ui {

class IndexLabelDialog : public QDialog {
    Q_OBJECT
public:
    explicit IndexLabelDialog(const print::LedgerPrinter& printer, QWidget* parent = nullptr);

    QCheckBox* group(int index) const { return groups_[index]; }  // 資産, 負債, 収入, 支出
    QButtonGroup* accounts() const { return accounts_; }          // 0 全ての科目, 1 使用科目のみ
    QLineEdit* fontSize() const { return fontSize_; }
    QPushButton* runButton() const { return run_; }

private:
    void startPrint();

    const print::LedgerPrinter& printer_;
    QCheckBox* groups_[4];
    QButtonGroup* accounts_;
    QLineEdit* fontSize_;
    QPushButton* run_;
};

}  // namespace mdr::ui
