#include "ui/journal/JournalCsvDialog.h"

#include "journal/JournalCsv.h"
#include "ui/journal/JournalProgressDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "ＣＳＶ出力・入力";
const char kWarning1[] = "この処理を実行すると、入力データは書き換わりますので、十分テストした後で活用してください。";
const char kWarning2[] = "  データのバックアップを取ってから実行してください。";
const char kFrom[] = "始点伝票番号";
const char kTo[] = "終点伝票番号";
const char kExport[] = "CSV出力";
const char kImport[] = "ＣＳＶ入力";
const char kImportHint[] = "ＣＳＶファイルを読込みます。";
// Replacing the whole journal is destructive: asked first, like every bulk deletion.
const char kReplaceAllQuestion[] = "現在の仕訳をすべて削除して、読込データで置き換えます。よろしいですか？";
const char kModeTitle[] = "選　　択";
const char kSaveFilter[] = "ファイル (*.CSV *.csv)";
const char kOpenFilter[] = "CSV (*.CSV *.csv)";

JournalCsvDialog::FileChooser& fileChooser() {
    static JournalCsvDialog::FileChooser chooser;
    return chooser;
}

QLabel* warning(QWidget* parent, const char* objectName, const char* text) {
    auto* shown = new QLabel(QString::fromUtf8(text), parent);
    shown->setObjectName(QString::fromLatin1(objectName));
    shown->setWordWrap(true);
    shown->setStyleSheet(QStringLiteral("color: #c00000;"));
    return shown;
}

QPushButton* button(QWidget* parent, const char* objectName, const char* text) {
    auto* made = new QPushButton(QString::fromUtf8(text), parent);
    made->setObjectName(QString::fromLatin1(objectName));
    made->setAutoDefault(false);
    made->setMinimumWidth(110);
    return made;
}

}  // namespace

QString JournalCsvDialog::caption() { return QString::fromUtf8(kCaption); }

void JournalCsvDialog::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

JournalCsvDialog::JournalCsvDialog(JournalCsvService& csv, QWidget* parent) : QDialog(parent), csv_(csv) {
    setObjectName(QStringLiteral("CSV_Out"));
    setWindowTitle(caption());
    resize(520, 380);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning(this, "Label1", kWarning1));
    layout->addWidget(warning(this, "Label2", kWarning2));

    auto* exportBox = new QGroupBox(QString::fromUtf8(kExport), this);
    exportBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* range = new QGridLayout(exportBox);
    from_ = new QLineEdit(QStringLiteral("0"), exportBox);
    from_->setObjectName(QStringLiteral("Edit1"));
    to_ = new QLineEdit(QStringLiteral("9999"), exportBox);
    to_->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* edit : {from_, to_}) {
        edit->setFixedWidth(90);
        edit->setAlignment(Qt::AlignRight);
    }
    range->addWidget(new QLabel(QString::fromUtf8(kFrom), exportBox), 0, 0);
    range->addWidget(from_, 0, 1);
    range->addWidget(new QLabel(QString::fromUtf8(kTo), exportBox), 1, 0);
    range->addWidget(to_, 1, 1);
    QPushButton* exportButton = button(exportBox, "Button1", kExport);
    range->addWidget(exportButton, 0, 2, 2, 1, Qt::AlignVCenter);
    range->setColumnStretch(3, 1);
    layout->addWidget(exportBox);

    auto* importBox = new QGroupBox(QString::fromUtf8(kImport), this);
    importBox->setObjectName(QStringLiteral("GroupBox2"));
    auto* importLayout = new QHBoxLayout(importBox);
    auto* modeBox = new QGroupBox(QString::fromUtf8(kModeTitle), importBox);
    modeBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* modeLayout = new QVBoxLayout(modeBox);
    modes_ = new QButtonGroup(modeBox);
    for (int i = 0; i < 3; ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(kCsvImportModeTexts[i]), modeBox);
        choice->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        modes_->addButton(choice, i);
        modeLayout->addWidget(choice);
    }
    modes_->button(static_cast<int>(CsvImportMode::AddOnly))->setChecked(true);
    importLayout->addWidget(modeBox, 1);
    QPushButton* importButton = button(importBox, "Button2", kImport);
    importButton->setToolTip(QString::fromUtf8(kImportHint));
    importLayout->addWidget(importButton, 0, Qt::AlignVCenter);
    layout->addWidget(importBox);
    layout->addStretch(1);

    connect(exportButton, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { exportCsv(); }); });
    connect(importButton, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { importCsv(); }); });
    installEnterAsTab(this);  // Enter in the first number moves to the second
}

QString JournalCsvDialog::chooseFile(bool save) const {
    const QString suggested =
        QDir(csv_.folder())
            .filePath(QStringLiteral("%1.%2").arg(QLatin1String(kCsvDefaultName), QLatin1String(kCsvExtension)));
    auto* self = const_cast<JournalCsvDialog*>(this);
    if (fileChooser()) return fileChooser()(self, save, suggested);
    QFileDialog dialog(self);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromUtf8(save ? kSaveFilter : kOpenFilter));
    dialog.setDefaultSuffix(QLatin1String(kCsvExtension));
    // The overwrite question is the system's own, asked after the choice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void JournalCsvDialog::exportCsv() {
    Outcome refusal;
    const std::optional<VoucherRange> range = parseVoucherRange(from_->text(), to_->text(), &refusal);
    if (!range) {
        Dialogs::show(this, refusal);
        return;
    }
    const QString file = chooseFile(true);
    if (file.isEmpty()) return;
    if (const QString question = csvOverwriteQuestion(file);
        !question.isEmpty() && !Dialogs::ask(this, question, Icon::Warning))
        return;
    CsvExport result;
    {
        JournalProgressDialog progress(this, QString::fromUtf8(kExport));
        result = csv_.exportCsv(*range, file, progress.callback());
    }
    Dialogs::show(this, result.outcome);
    if (result.outcome.ok()) accept();
}

void JournalCsvDialog::importCsv() {
    const auto mode = static_cast<CsvImportMode>(std::max(0, modes_->checkedId()));
    const QString file = chooseFile(false);
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    if (mode == CsvImportMode::ReplaceAll && !Dialogs::ask(this, QString::fromUtf8(kReplaceAllQuestion), Icon::Warning))
        return;
    CsvImport result;
    {
        JournalProgressDialog progress(this, QString::fromUtf8(kImport));
        result = csv_.importCsv(file, mode, progress.callback());
    }
    if (!result.conversionNotice.isEmpty()) Dialogs::inform(this, result.conversionNotice);
    Dialogs::show(this, result.outcome);
    if (result.outcome.ok()) accept();
}

}  // namespace mdr::ui
