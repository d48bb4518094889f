#include "ui/journal/JournalMaintenanceDialog.h"

#include "journal/JournalCsv.h"
#include "journal/JournalMaintenance.h"
#include "ui/journal/JournalCsvDialog.h"
#include "ui/journal/JournalProgressDialog.h"
#include "ui/journal/ReassignAccountDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "各種の補助作業";
const char kRenumber[] = "伝票番号の付替え";
const char kRenumberNote[] = "日付順に伝票番号を付けなおします。";
const char kRebuild[] = "学習箱の再編成";
const char kRebuildNote[] = "仕訳データから学習箱（借方科目・貸方科目・摘要）を作り直します。";
const char kDelete[] = "伝票の削除";
const char kDeleteNote[] = "指定した範囲の伝票をすべて削除します。";
const char kDeleteWarning[] =
    "この操作を実行すると、データは元には復元できませんので、バックアップコピーをしてから行ってください。";
const char kRange[] = "伝票番号の範囲";
const char kRangeTo[] = "～";
const char kCsv[] = "ＣＳＶ出力・入力";
const char kCsvHint[] = "伝票データをＣＳＶファイルとして出力します。";
const char kCsvWarning[] =
    "ＣＳＶ入力はメインデータに変更を加えますので、必ずバックアップを取った後で、実行してください。";
const char kReassign[] = "科目コードの付け替え";
const char kReassignNote[] = "伝票の科目コードを別のコードに付け替えます。";
const char kIrreversible[] = "1、2、3、5 は実行後に元に戻せません。";
const char* const kNumbers[] = {"１", "２", "３", "４", "５"};

QLabel* label(QWidget* parent, const char* objectName, const QString& text, bool warning = false) {
    auto* shown = new QLabel(text, parent);
    shown->setObjectName(QString::fromLatin1(objectName));
    shown->setWordWrap(true);
    if (warning) shown->setStyleSheet(QStringLiteral("color: #c00000;"));
    return shown;
}

}  // namespace

QString JournalMaintenanceDialog::caption() { return QString::fromUtf8(kCaption); }

JournalMaintenanceDialog::JournalMaintenanceDialog(JournalMaintenanceService& maintenance,
                                                   JournalCsvService& csvExchange, QWidget* parent)
    : QDialog(parent), maintenance_(maintenance), csv_(csvExchange) {
    setObjectName(QStringLiteral("Input_Work2"));
    const QString unitName = maintenance_.unitName();
    setWindowTitle(unitName.isEmpty() ? caption() : unitName);
    resize(620, 460);
    auto* layout = new QVBoxLayout(this);
    auto* title = label(this, "LabelTitle", caption());
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(label(this, "LabelIrreversible", QString::fromUtf8(kIrreversible), true));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    grid->setVerticalSpacing(10);
    const char* names[] = {kRenumber, kRebuild, kDelete, kCsv, kReassign};
    const std::function<void()> clicks[] = {[this] { renumberVouchers(); }, [this] { reorganizeLearnedLists(); },
                                            [this] { deleteVouchers(); }, [this] { openCsvExchange(); },
                                            [this] { openAccountReassignment(); }};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kNumbers[i]), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->setAutoDefault(false);
        button->setFixedWidth(44);
        connect(button, &QPushButton::clicked, this, [this, click = clicks[i]] { ErrorBoundary::run(this, click); });
        grid->addWidget(button, i, 0, Qt::AlignTop);
        auto* name = new QLabel(QString::fromUtf8(names[i]), this);
        name->setObjectName(QStringLiteral("LabelName%1").arg(i + 1));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        grid->addWidget(name, i, 1, Qt::AlignTop);
    }

    grid->addWidget(label(this, "Label1", QString::fromUtf8(kRenumberNote)), 0, 2);
    grid->addWidget(label(this, "Label2", QString::fromUtf8(kRebuildNote)), 1, 2);

    auto* deletion = new QVBoxLayout;
    deletion->addWidget(label(this, "Label3", QString::fromUtf8(kDeleteNote)));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QString::fromUtf8(kRange), this));
    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("Edit1"));
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* edit : {from_, to_}) {
        edit->setFixedWidth(90);
        edit->setAlignment(Qt::AlignRight);
    }
    range->addWidget(from_);
    range->addWidget(new QLabel(QString::fromUtf8(kRangeTo), this));
    range->addWidget(to_);
    range->addStretch(1);
    deletion->addLayout(range);
    deletion->addWidget(label(this, "Label4", QString::fromUtf8(kDeleteWarning), true));
    grid->addLayout(deletion, 2, 2);

    auto* csv = new QVBoxLayout;
    csv->addWidget(label(this, "Label5", QString::fromUtf8(kCsvHint)));
    csv->addWidget(label(this, "Label6", QString::fromUtf8(kCsvWarning), true));
    grid->addLayout(csv, 3, 2);
    grid->addWidget(label(this, "Label7", QString::fromUtf8(kReassignNote)), 4, 2);
    layout->addLayout(grid);
    layout->addStretch(1);

    findChild<QPushButton*>(QStringLiteral("Button3"))->setToolTip(QString::fromUtf8(kDeleteNote));
    findChild<QPushButton*>(QStringLiteral("Button4"))->setToolTip(QString::fromUtf8(kCsvHint));
    installEnterAsTab(this);
}

void JournalMaintenanceDialog::renumberVouchers() {
    if (!Dialogs::ask(this, QString::fromUtf8(kRenumberQuestion), Icon::Information)) return;
    Outcome outcome;
    {
        JournalProgressDialog progress(this, QString::fromUtf8(kRenumber));
        outcome = maintenance_.renumberByDate(progress.callback());
    }
    Dialogs::show(this, outcome);
    if (outcome.ok()) accept();
}

void JournalMaintenanceDialog::reorganizeLearnedLists() {
    if (!Dialogs::ask(this, QString::fromUtf8(kRebuildLearnedQuestion), Icon::Information)) return;
    Outcome outcome;
    {
        JournalProgressDialog progress(this, QString::fromUtf8(kRebuild));
        outcome = maintenance_.rebuildLearnedLists(progress.callback());
    }
    Dialogs::show(this, outcome);
    if (outcome.ok()) accept();
}

void JournalMaintenanceDialog::deleteVouchers() {
    if (!Dialogs::ask(this, QString::fromUtf8(kDeleteRangeQuestion), Icon::Information)) return;
    Outcome refusal;
    const std::optional<VoucherRange> range = parseVoucherRange(from_->text(), to_->text(), &refusal);
    if (!range) {
        Dialogs::show(this, refusal);
        return;
    }
    RangeDeletion deletion;
    {
        JournalProgressDialog progress(this, QString::fromUtf8(kDelete));
        deletion = maintenance_.deleteVoucherRange(*range, progress.callback());
    }
    Dialogs::show(this, deletion.outcome);
    if (deletion.outcome.ok()) accept();
}

void JournalMaintenanceDialog::openCsvExchange() {
    JournalCsvDialog csv(csv_, this);
    Modal::run(csv);
}

void JournalMaintenanceDialog::openAccountReassignment() {
    ReassignAccountDialog reassign(maintenance_, this);
    Modal::run(reassign);
    accept();
}

}  // namespace mdr::ui
