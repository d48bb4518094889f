#include "ui/maintenance/RepairDialog.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "破損ファイルの修復";
const char kQuestion[] =
    "現在、把握しているデータファイルの破損で修復可能な作業を実行します。\n"
    "この処理を行う前に必ずデータフォルダのバックアップを取ってから実行してください。\n"
    "この処理でも復旧しない場合は、障害が生じる前にバックアップをしたデータファイルで復旧させてください。\n"
    "この処理を実行する場合は 【はい】 中断する場合は 【いいえ】 を選んでください。　　";
const char kClose[] = "閉じる";
}  // namespace

RepairDialog::RepairDialog(RepairService& repair, QWidget* parent) : QDialog(parent), repair_(repair) {
    setObjectName(QStringLiteral("ReIndex"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(560, 240);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(summary_);
    checks_ = new QListWidget(this);
    checks_->setObjectName(QStringLiteral("ListBox1"));
    checks_->setWordWrap(true);
    layout->addWidget(checks_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setMinimumWidth(110);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

bool RepairDialog::execute() {
    QWidget* owner = parentWidget() ? parentWidget() : this;
    if (!Dialogs::ask(owner, QString::fromUtf8(kQuestion), Icon::Warning)) return false;
    RepairResult result;
    {
        BusyCursor busy;
        result = repair_.run();
    }
    summary_->setText(QString::fromUtf8(kRepairDone));
    checks_->clear();
    for (const IntegrityReport& report : result.reports) {
        auto* item = new QListWidgetItem(report.plainWords(), checks_);
        if (!report.sound()) item->setForeground(Qt::red);
    }
    return true;
}

}  // namespace mdr::ui
