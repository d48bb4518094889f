#pragma once
// "ミドリ４のデータをミドリ５に変換": loads a previous-release unit folder into the selected unit
// (maintenance/PreviousReleaseConversion.h). The list shows the table files found and then,
// for each, its row count or why it was not loaded; the screen closes only when nothing failed.

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;

namespace mdr {
class PreviousReleaseConversion;
}

namespace mdr::ui {

class ConversionDialog : public QDialog {
    Q_OBJECT
public:
    ConversionDialog(const PreviousReleaseConversion& conversion, QWidget* parent = nullptr);

    // Asks for a folder (titled "ミドリ４のデータフォルダ選択"); empty when none was chosen. Tests
    // replace it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
    static void setFolderChooser(FolderChooser chooser);

    QLineEdit* folderEdit() const { return folder_; }
    QListWidget* tableList() const { return tables_; }

private:
    void chooseFolder();  // "参照"
    void convert();       // "変換実行"

    const PreviousReleaseConversion& conversion_;
    QLineEdit* folder_;
    QListWidget* tables_;
};

}  // namespace mdr::ui
