#include "ui/store/TSetUphoujinmei.h"

#include "store/Password.h"
#include "store/TDM.h"
#include "store/UnitSettings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "法人名登録";
const char kHeading[] = "会社（ユーザー）名の登録";
} // namespace

TSetUphoujinmei::TSetUphoujinmei(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dm_(dm) {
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
    connect(ok, &QPushButton::clicked, this, &TSetUphoujinmei::Button1Click);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void TSetUphoujinmei::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ensureHeadMRow(dm_.ConnectHM);
    edit_->setText(storedCompanyName(dm_.ConnectHM));
    edit_->setFocus();
}

void TSetUphoujinmei::Button1Click() {
    registered_ = registerCompanyName(dm_.ConnectHM, edit_->text(), dm_.state);
    if (registered_) accept();
}

void TSetUphoujinmei::closeEvent(QCloseEvent* event) {
    if (registered_) event->accept();
    else event->ignore();
}

void TSetUphoujinmei::reject() {
    // No way out without a name.
}

} // namespace mdr::ui
