/*
 * Builds a modal prompt whose line edit starts out holding the default password, fully selected.
 * OK accepts the dialog, and the caller then reads the typed text through enteredText.
 */
#include "ui/main/PasswordDialog.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "ユーザーパスワード入力";
const char kPrompt[] = "４桁のパスワード（数値）を入れてください。";
const char kDefaultHintBefore[] = "ユーザーパスワードの既定値は'";
const char kDefaultHintAfter[] = "'です。";
}  // namespace

PasswordDialog::PasswordDialog(const QString& defaultPassword, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PW"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(kPrompt), this));
    edit_ = new QLineEdit(defaultPassword, this);
    edit_->setObjectName(QStringLiteral("Edit1"));
    // At most four characters are kept. Digit-only entry is only hinted to the input method, and
    // text composition is turned off for this field.
    edit_->setMaxLength(4);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    layout->addWidget(edit_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
    layout->addWidget(new QLabel(
        QString::fromUtf8(kDefaultHintBefore) + defaultPassword + QString::fromUtf8(kDefaultHintAfter), this));
    // Because the prefilled default is selected, the first key typed replaces it instead of adding
    // to it.
    edit_->selectAll();
}

QString PasswordDialog::enteredText() const { return edit_->text(); }

}  // namespace mdr::ui
