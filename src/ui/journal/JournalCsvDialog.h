#pragma once
// "ＣＳＶ出力・入力": writes a range of vouchers of the selected unit to a journal CSV file and
// reads such a file back into the journal in one of three modes (journal/JournalCsv.h).
// Opened modally from the auxiliary operations (JournalMaintenanceDialog, button 4); it closes after a
// file has been written or read.

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace mdr {
class JournalCsvService;
}

namespace mdr::ui {

class JournalCsvDialog : public QDialog {
    Q_OBJECT
public:
    JournalCsvDialog(JournalCsvService& csv, QWidget* parent = nullptr);

    static QString caption();  // "ＣＳＶ出力・入力"

    // Asks for the file to write (save) or to read; empty when none was chosen. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& suggested)>;
    static void setFileChooser(FileChooser chooser);

    QLineEdit* fromEdit() const { return from_; }
    QLineEdit* toEdit() const { return to_; }
    QButtonGroup* modes() const { return modes_; }

private:
    void exportCsv();  // "CSV出力"
    void importCsv();  // "ＣＳＶ入力"

    QString chooseFile(bool save) const;

    JournalCsvService& csv_;
    QLineEdit* from_;
    QLineEdit* to_;
    QButtonGroup* modes_;
};

}  // namespace mdr::ui
