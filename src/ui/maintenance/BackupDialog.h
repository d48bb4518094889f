#pragma once
// "データのバックアップ": copies the selected unit's data folder into a new, time-stamped folder
// under the base folder the user chooses (maintenance/BackupService.h). The base folder is kept
// for the next time when the screen closes.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace mdr {
class BackupService;
}

namespace mdr::ui {

class BackupDialog : public QDialog {
    Q_OBJECT
public:
    BackupDialog(BackupService& backup, QWidget* parent = nullptr);

    // Asks for a folder (titled "保存先のフォルダ選択"); empty when none was chosen. Tests replace it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
    static void setFolderChooser(FolderChooser chooser);

    QLineEdit* sourceEdit() const { return source_; }
    QLineEdit* baseEdit() const { return base_; }
    QLineEdit* targetEdit() const { return target_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recomputeTarget();
    void chooseBaseFolder();  // "参照"
    void execute();           // "実　　行"

    BackupService& backup_;
    QLineEdit* source_;
    QLineEdit* base_;
    QLineEdit* target_;
    QPushButton* execute_;
};

}  // namespace mdr::ui
