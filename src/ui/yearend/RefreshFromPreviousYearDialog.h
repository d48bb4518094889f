#pragma once
// "繰越金・前年実績のみを更新": takes the opening balances and previous-year figures of the
// selected unit from an older unit's database.

#include "yearend/RefreshFromPreviousYear.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace mdr::ui {

class RefreshFromPreviousYearDialog : public QDialog {
    Q_OBJECT
public:
    RefreshFromPreviousYearDialog(RefreshFromPreviousYear& refresh, QWidget* parent = nullptr);

    // Asks for the older unit's database file; empty when none was chosen. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;
    static void setFileChooser(FileChooser chooser);

    QLineEdit* folderEdit() const { return folder_; }

private:
    void chooseFile();  // "参照"
    void refresh();     // "実　　行"

    RefreshFromPreviousYear& refresh_;
    QLineEdit* folder_;
};

}  // namespace mdr::ui
