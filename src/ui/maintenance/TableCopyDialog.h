#pragma once
// "データファイルコピー": lists the tables of another database file and replaces the chosen
// table of the selected unit by that file's table (maintenance/TableCopyService.h).

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;

namespace mdr {
class TableCopyService;
}

namespace mdr::ui {

class TableCopyDialog : public QDialog {
    Q_OBJECT
public:
    TableCopyDialog(TableCopyService& tableCopy, QWidget* parent = nullptr);

    // Asks for the database file to copy from; empty when none was chosen. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;
    static void setFileChooser(FileChooser chooser);

    QLineEdit* fileEdit() const { return file_; }
    QListWidget* tables() const { return tables_; }

private:
    void chooseFile();  // "参照"
    void showTables();  // "表示"
    void copyTable();   // "実行"

    TableCopyService& tableCopy_;
    QLineEdit* file_;
    QListWidget* tables_;
    QString listedFile_;  // the file whose tables the list shows
};

}  // namespace mdr::ui
