/*
 * Copies the current data folder into a folder named from a chosen base folder and the current
 * time, using BackupService. The base edit drives the read-only target field through
 * recomputeTarget, which runs on every base change and each time the target gains focus. execute
 * passes both texts, along with a progress dialog's callback, to backup_.run. Every close stores
 * the base folder so it is proposed next time.
 */
#include "ui/maintenance/BackupDialog.h"

#include "maintenance/BackupService.h"
#include "ui/journal/JournalProgressDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "データのバックアップ";
const char kScope[] = "保存の対象は、保存元パス名に示されるデータフォルダのみです。";
const char kSourceLabel[] = "保存元パス名";
const char kBaseLabel[] = "保存先";
const char kBrowse[] = "参照";
const char kChooserTitle[] = "保存先のフォルダ選択";
const char kExecute[] = "実　　行";
const char kCancel[] = "キャンセル";
const char* const kExampleLines[] = {
    "例）　D:\\会計データ2005年\\",
    "　Dドライブの「会計データ2005年」のフォルダの中にコピーします。",
    "　保存先にデータフォルダが無い場合は自動的に作成します。",
    "  【注意】",
    "　　　[\\]マークは、半角文字です。",
    "　　　保存メディアは、HD、MO、DVD-RAM、ＵＳＢメモリー等 にしてください。",
    "　　　CD-RW ,DVD-RWは使用できません。",
};
const char kWholeProgram1[] = "Windows操作で、会計ソフトのフォルダを、コピーすると、";
const char kWholeProgram2[] = "プログラムと一緒にデータもバックアップコピーされます。";
const char kRestore[] = "元に戻すときは、保存先の中のデータフォルダを「会計の登録メニュー」で会計として登録します。";

// A function-local static holds an optional replacement for the folder picker; while it is empty,
// QFileDialog is used. A chooser set through setFolderChooser applies to every BackupDialog,
// including ones already open.
BackupDialog::FolderChooser& folderChooser() {
    static BackupDialog::FolderChooser chooser;
    return chooser;
}

QLabel* text(QWidget* parent, const char* objectName, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

}  // namespace

void BackupDialog::setFolderChooser(FolderChooser chooser) { folderChooser() = std::move(chooser); }

BackupDialog::BackupDialog(BackupService& backup, QWidget* parent) : QDialog(parent), backup_(backup) {
    setObjectName(QStringLiteral("dataBackUpB"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(640, 440);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text(this, "Label1", kScope));

    auto* paths = new QGridLayout;
    // The source folder and the stored base are read from the service when the dialog is built.
    // Only the base can be edited.
    source_ = new QLineEdit(backup_.sourceFolder(), this);
    source_->setObjectName(QStringLiteral("Edit1"));
    source_->setReadOnly(true);
    paths->addWidget(text(this, "Label2", kSourceLabel), 0, 0);
    paths->addWidget(source_, 0, 1);
    base_ = new QLineEdit(backup_.storedBaseFolder(), this);
    base_->setObjectName(QStringLiteral("Edit2"));
    auto* browse = new QPushButton(QString::fromUtf8(kBrowse), this);
    browse->setObjectName(QStringLiteral("Button1"));
    browse->setAutoDefault(false);
    paths->addWidget(text(this, "Label3", kBaseLabel), 1, 0);
    paths->addWidget(base_, 1, 1);
    paths->addWidget(browse, 1, 2);
    target_ = new QLineEdit(this);
    target_->setObjectName(QStringLiteral("Edit3"));
    target_->setReadOnly(true);
    target_->setStyleSheet(QStringLiteral("background: yellow;"));
    // The event filter refreshes the target when it gains focus, so the time-based part of the
    // name follows the clock.
    target_->installEventFilter(this);
    paths->addWidget(target_, 2, 1);
    paths->setColumnStretch(1, 1);
    layout->addLayout(paths);

    int line = 0;
    for (const char* example : kExampleLines)
        layout->addWidget(text(this, QStringLiteral("LabelExample%1").arg(++line).toLatin1().constData(), example));
    layout->addWidget(text(this, "Label4", kWholeProgram1));
    layout->addWidget(text(this, "Label5", kWholeProgram2));
    QLabel* restore = text(this, "LabelRestore", kRestore);
    restore->setStyleSheet(QStringLiteral("color: #000080;"));
    layout->addWidget(restore);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    execute_ = new QPushButton(QString::fromUtf8(kExecute), this);
    execute_->setObjectName(QStringLiteral("BitBtn1"));
    auto* cancel = new QPushButton(QString::fromUtf8(kCancel), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* button : {execute_, cancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(base_, &QLineEdit::textChanged, this, &BackupDialog::recomputeTarget);
    connect(browse, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { chooseBaseFolder(); }));
    connect(execute_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { execute(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The target is filled once here, because textChanged fires only on later edits.
    recomputeTarget();
    base_->setFocus();
}

bool BackupDialog::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed, so focus handling goes on as usual.
    if (watched == target_ && event->type() == QEvent::FocusIn) recomputeTarget();
    return QDialog::eventFilter(watched, event);
}

void BackupDialog::recomputeTarget() {
    target_->setText(BackupService::targetFolder(base_->text(), QDateTime::currentDateTime()));
}

void BackupDialog::chooseBaseFolder() {
    // A chooser that has been set receives the current base text, while the native dialog always
    // starts at the root. An empty result, such as a cancelled choice, keeps the current base.
    const QString chosen = folderChooser() ? folderChooser()(this, base_->text())
                                           : QFileDialog::getExistingDirectory(this, QString::fromUtf8(kChooserTitle),
                                                                               QStringLiteral("/"));
    if (!chosen.isEmpty()) base_->setText(chosen);
}

void BackupDialog::execute() {
    BackupResult result;
    {
        // The progress dialog exists only inside this block, so it is gone before the outcome
        // message appears.
        JournalProgressDialog progress(this, QString::fromUtf8(kCaption));
        // The target passed here is the text last shown, not a freshly computed name.
        result = backup_.run(base_->text(), target_->text(), progress.callback());
    }
    Dialogs::show(this, result.outcome);
    // On failure the dialog stays open for another try. On success the execute button is disabled
    // before accept.
    if (!result.outcome.ok()) return;
    execute_->setEnabled(false);
    accept();
}

void BackupDialog::done(int result) {
    // The base folder is proposed again next time, whether the copy ran or not.
    ErrorBoundary::run(this, [this] { backup_.storeBaseFolder(base_->text()); });
    QDialog::done(result);
}

}  // namespace mdr::ui
