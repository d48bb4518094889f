#pragma once
// Registration of the user's company (or own) name; it cannot be left without one.

#include <QDialog>

class QLineEdit;

namespace mdr {
class ProgramSession;
}

namespace mdr::ui {

class CompanyNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompanyNameDialog(ProgramSession& session, QWidget* parent = nullptr);
    QLineEdit* nameEdit() const { return edit_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The OK button: closes only when the name without blanks is not empty.
    void registerName();

    ProgramSession& session_;
    QLineEdit* edit_;
    bool registered_ = false;
};

}  // namespace mdr::ui
