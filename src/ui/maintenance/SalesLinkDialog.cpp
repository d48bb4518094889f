#include "ui/maintenance/SalesLinkDialog.h"

#include "maintenance/SalesLink.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "ケヤキ販売管理システムとの連携";
const char kFolderLabel[] = "「ケヤキ販売管理システム」のフォルダ";
const char kBrowse[] = "参照";
const char kChooserTitle[] = "保存先のフォルダ選択";
const char kCompanyLabel[] = "会社区分マスターの選択";
const char kModeLabel[] = "読込方法の選択";
const char kNormal[] = "通常";
const char kUnconditional[] = "無条件追加読込";
const char kExecute[] = "実    行";
const char kClose[] = "閉じる";
const char kDone[] = "連携処理完了";
const char* const kInstructions[] = {
    "「通常」は、まだ取り込んでいない仕訳と、販売管理で修正・削除された仕訳を反映します。",
    "「無条件追加読込」は、対象の仕訳をすべて新しい伝票として追加するので、伝票が重複します。",
    "実行する前に、必ず日付・時刻付きのバックアップを取ってください。",
};

SalesLinkDialog::FolderChooser& folderChooser() {
    static SalesLinkDialog::FolderChooser chooser;
    return chooser;
}

QLabel* label(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(objectName);
    return l;
}

QPushButton* button(QWidget* parent, const char* objectName, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void SalesLinkDialog::setFolderChooser(FolderChooser chooser) { folderChooser() = std::move(chooser); }

SalesLinkDialog::SalesLinkDialog(const SalesLink& link, QString programFileName, QWidget* parent)
    : QDialog(parent), link_(link), programFileName_(std::move(programFileName)) {
    setObjectName(QStringLiteral("KykCnct"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(620, 560);
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(label(this, QStringLiteral("Label1"), QString::fromUtf8(kFolderLabel)));
    auto* folderRow = new QHBoxLayout;
    folder_ = new QLineEdit(link_.storedFolder(), this);
    folder_->setObjectName(QStringLiteral("Edit1"));
    QPushButton* browse = button(this, "Button1", kBrowse);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    layout->addWidget(label(this, QStringLiteral("Label2"), QString::fromUtf8(kCompanyLabel)));
    companies_ = new QListWidget(this);
    companies_->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(companies_, 1);

    auto* modes = new QGroupBox(QString::fromUtf8(kModeLabel), this);
    modes->setObjectName(QStringLiteral("RadioGroup1"));
    auto* modeLayout = new QHBoxLayout(modes);
    normal_ = new QRadioButton(QString::fromUtf8(kNormal), modes);
    normal_->setObjectName(QStringLiteral("RadioItem0"));
    normal_->setChecked(true);
    auto* unconditional = new QRadioButton(QString::fromUtf8(kUnconditional), modes);
    unconditional->setObjectName(QStringLiteral("RadioItem1"));
    modeLayout->addWidget(normal_);
    modeLayout->addWidget(unconditional);
    layout->addWidget(modes);

    int line = 0;
    for (const char* text : kInstructions)
        layout->addWidget(label(this, QStringLiteral("LabelNote%1").arg(++line), QString::fromUtf8(text)));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setValue(0);
    layout->addWidget(progress_);

    donePanel_ = new QGroupBox(QString::fromUtf8(kDone), this);
    donePanel_->setObjectName(QStringLiteral("Panel1"));
    auto* doneLayout = new QHBoxLayout(donePanel_);
    deleted_ = label(donePanel_, QStringLiteral("Label3"), {});
    entered_ = label(donePanel_, QStringLiteral("Label4"), {});
    corrected_ = label(donePanel_, QStringLiteral("Label5"), {});
    for (QLabel* l : {deleted_, entered_, corrected_}) doneLayout->addWidget(l);
    donePanel_->setVisible(false);
    layout->addWidget(donePanel_);

    auto* buttons = new QHBoxLayout;
    QPushButton* execute = button(this, "BitBtn1", kExecute);
    QPushButton* close = button(this, "BitBtn2", kClose);
    buttons->addStretch(1);
    for (QPushButton* b : {execute, close}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(folder_, &QLineEdit::textChanged, this, [this] { reloadCompanies(); });
    connect(browse, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { chooseFolder(); }));
    connect(execute, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { this->execute(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    reloadCompanies();
}

QString SalesLinkDialog::countsText() const {
    return QStringList{deleted_->text(), entered_->text(), corrected_->text()}.join(QLatin1Char('|'));
}

void SalesLinkDialog::reloadCompanies() {
    companies_->clear();
    codes_.clear();
    for (const SalesCompany& company : link_.companies(folder_->text())) {
        companies_->addItem(company.name);
        codes_ << company.code;
    }
    if (companies_->count() > 0) companies_->setCurrentRow(0);
}

void SalesLinkDialog::chooseFolder() {
    const QString chosen =
        folderChooser() ? folderChooser()(this, folder_->text())
                        : QFileDialog::getExistingDirectory(this, QString::fromUtf8(kChooserTitle), folder_->text());
    if (!chosen.isEmpty()) folder_->setText(chosen);
}

void SalesLinkDialog::execute() {
    if (SalesLink::accessRefused(folder_->text(), programFileName_)) {
        Dialogs::warn(this, QString::fromUtf8(kSalesLinkAccessRefused));
        return;
    }
    if (!Dialogs::ask(this, QString::fromUtf8(kSalesLinkQuestion), Icon::Question)) return;
    const int row = companies_->currentRow();
    const QString code = row >= 0 && row < codes_.size() ? codes_[row] : QString();
    SalesLinkResult result;
    {
        BusyCursor busy;
        result = link_.run(folder_->text(), code,
                           normal_->isChecked() ? SalesLink::Mode::Normal : SalesLink::Mode::Unconditional,
                           [this](int done, int total) {
                               progress_->setMaximum(total);
                               progress_->setValue(done);
                           });
    }
    if (result.outcome.kind != Outcome::Kind::Error) {
        deleted_->setText(QStringLiteral("削除仕訳 %1件").arg(result.counts.deleted, 3));
        entered_->setText(QStringLiteral("入力仕訳 %1件").arg(result.counts.entered, 3));
        corrected_->setText(QStringLiteral("修正仕訳 %1件").arg(result.counts.corrected, 3));
        donePanel_->setVisible(true);
    }
    Dialogs::show(this, result.outcome);
}

void SalesLinkDialog::done(int result) {
    ErrorBoundary::run(this, [this] { link_.storeFolder(folder_->text()); });
    QDialog::done(result);
}

}  // namespace mdr::ui
