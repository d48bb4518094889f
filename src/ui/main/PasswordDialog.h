#pragma once
// The password prompt of a run.

#include <QDialog>

class QLineEdit;

namespace mdr::ui {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const QString& defaultPassword, QWidget* parent = nullptr);
    QString enteredText() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

}  // namespace mdr::ui
