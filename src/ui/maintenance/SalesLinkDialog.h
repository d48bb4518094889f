#pragma once
// "ケヤキ販売管理システムとの連携": the sales product's folder, the company, the reading mode,
// and the run with its counts (maintenance/SalesLink.h). The folder is kept for the next time
// when the screen closes.

#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QWidget;

namespace mdr {
class SalesLink;
}

namespace mdr::ui {

class SalesLinkDialog : public QDialog {
    Q_OBJECT
public:
    // programFileName: the running program's file name, for the folder rule.
    SalesLinkDialog(const SalesLink& link, QString programFileName, QWidget* parent = nullptr);

    using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
    static void setFolderChooser(FolderChooser chooser);

    QLineEdit* folderEdit() const { return folder_; }
    QListWidget* companyList() const { return companies_; }
    QWidget* donePanel() const { return donePanel_; }
    QString countsText() const;

    void done(int result) override;

private:
    void reloadCompanies();
    void chooseFolder();  // "参照"
    void execute();       // "実    行"

    const SalesLink& link_;
    QString programFileName_;
    QVector<QString> codes_;
    QLineEdit* folder_;
    QListWidget* companies_;
    QRadioButton* normal_;
    QProgressBar* progress_;
    QWidget* donePanel_;
    QLabel* deleted_;
    QLabel* entered_;
    QLabel* corrected_;
};

}  // namespace mdr::ui
