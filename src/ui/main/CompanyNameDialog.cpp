#include "ui/main/CompanyNameDialog.h"

#include "store/ProgramSession.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "法人名登録";
const char kHeading[] = "会社（ユーザー）名の登録";
}  // namespace

CompanyNameDialog::CompanyNameDialog(ProgramSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session) {
    setObjectName(QStringLiteral("SetUphoujinmei"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QString::fromUtf8(kHeading), this);
    QFont font = heading->font();
    font.setPointSize(font.pointSize() + 3);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("DBEdit1"));
    edit_->setMaxLength(100);
    edit_->setMinimumWidth(360);
    layout->addWidget(edit_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { registerName(); }); });
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void CompanyNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ErrorBoundary::run(this, [this] { edit_->setText(session_.storedCompanyName()); });
    edit_->setFocus();
}

void CompanyNameDialog::registerName() {
    registered_ = session_.registerCompanyName(edit_->text());
    if (registered_) accept();
}

void CompanyNameDialog::closeEvent(QCloseEvent* event) {
    if (registered_)
        event->accept();
    else
        event->ignore();
}

void CompanyNameDialog::reject() {
    // No way out without a name.
}

}  // namespace mdr::ui
