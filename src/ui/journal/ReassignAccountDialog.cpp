#include "ui/journal/ReassignAccountDialog.h"

#include "journal/JournalMaintenance.h"
#include "ui/journal/JournalProgressDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "伝票の科目コードの付替";
const char kNote[] = "伝票の科目コードの変更をします。";
const char kWarning[] = "実行後は元に戻りませんので、データのバックアップコピーを取って実行してください。";
const char kOldCode[] = "変更前のコード番号";
const char kArrow[] = "⇒";
const char kNewCode[] = "変更後のコード番号";
const char kRun[] = "実　　行";
constexpr int kCodeWidth = 5;  // denpyou1.Lcode / Rcode
}  // namespace

QString ReassignAccountDialog::caption() { return QString::fromUtf8(kCaption); }

ReassignAccountDialog::ReassignAccountDialog(JournalMaintenanceService& maintenance, QWidget* parent)
    : QDialog(parent), maintenance_(maintenance) {
    setObjectName(QStringLiteral("denpyoReNo"));
    setWindowTitle(caption());
    resize(440, 220);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QString::fromUtf8(kNote), this);
    note->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(note);
    auto* warning = new QLabel(QString::fromUtf8(kWarning), this);
    warning->setObjectName(QStringLiteral("Label2"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(warning);

    auto* codes = new QGridLayout;
    oldCode_ = new QLineEdit(this);
    oldCode_->setObjectName(QStringLiteral("Edit1"));
    newCode_ = new QLineEdit(this);
    newCode_->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* edit : {oldCode_, newCode_}) {
        edit->setMaxLength(kCodeWidth);
        edit->setFixedWidth(80);
    }
    codes->addWidget(new QLabel(QString::fromUtf8(kOldCode), this), 0, 0);
    codes->addWidget(new QLabel(QString::fromUtf8(kNewCode), this), 0, 2);
    codes->addWidget(oldCode_, 1, 0);
    codes->addWidget(new QLabel(QString::fromUtf8(kArrow), this), 1, 1);
    codes->addWidget(newCode_, 1, 2);
    codes->setColumnStretch(3, 1);
    layout->addLayout(codes);

    auto* run = new QPushButton(QString::fromUtf8(kRun), this);
    run->setObjectName(QStringLiteral("Button1"));
    run->setAutoDefault(false);
    layout->addWidget(run, 0, Qt::AlignRight);
    layout->addStretch(1);
    connect(run, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { reassignCode(); }); });
    installEnterAsTab(this);
}

void ReassignAccountDialog::reassignCode() {
    if (!Dialogs::ask(this, QString::fromUtf8(kReassignQuestion), Icon::Information)) return;
    Reassignment result;
    {
        JournalProgressDialog progress(this, caption());
        result = maintenance_.reassignAccountCode(oldCode_->text(), newCode_->text(), progress.callback());
    }
    Dialogs::show(this, result.outcome);
    // Missing codes keep the dialog open for typing them; after a run (or its failure, which
    // leaves the journal as it was) it closes.
    if (result.outcome.kind == Outcome::Kind::Warning) return;
    accept();
}

}  // namespace mdr::ui
