#include "ui/maintenance/ConversionDialog.h"

#include "maintenance/PreviousReleaseConversion.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "ミドリ４のデータをミドリ５に変換";
const char kHeading[] = "データ変換　　ミドリ４　⇒　ミドリ５";
const char kFolderLabel[] = "青色申告ミドリ４のデータフォルダ";
const char kBrowse[] = "参照";
const char kChooserTitle[] = "ミドリ４のデータフォルダ選択";
const char kConvert[] = "変換実行";
const char kClose[] = "閉じる";

ConversionDialog::FolderChooser& folderChooser() {
    static ConversionDialog::FolderChooser chooser;
    return chooser;
}

QPushButton* button(QWidget* parent, const char* objectName, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void ConversionDialog::setFolderChooser(FolderChooser chooser) { folderChooser() = std::move(chooser); }

ConversionDialog::ConversionDialog(const PreviousReleaseConversion& conversion, QWidget* parent)
    : QDialog(parent), conversion_(conversion) {
    setObjectName(QStringLiteral("conversionDialog"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QString::fromUtf8(kHeading), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont large = heading->font();
    large.setPointSize(large.pointSize() + 4);
    large.setBold(true);
    heading->setFont(large);
    layout->addWidget(heading);

    auto* label = new QLabel(QString::fromUtf8(kFolderLabel), this);
    label->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(label);
    auto* folderRow = new QHBoxLayout;
    folder_ = new QLineEdit(this);  // empty whenever the screen opens
    folder_->setObjectName(QStringLiteral("Edit1"));
    QPushButton* browse = button(this, "Button1", kBrowse);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    tables_ = new QListWidget(this);
    tables_->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(tables_, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* convert = button(this, "Button2", kConvert);
    QPushButton* close = button(this, "BitBtn1", kClose);
    buttons->addStretch(1);
    for (QPushButton* b : {convert, close}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { chooseFolder(); }));
    connect(convert, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { this->convert(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    folder_->setFocus();
}

void ConversionDialog::chooseFolder() {
    const QString chosen =
        folderChooser() ? folderChooser()(this, folder_->text())
                        : QFileDialog::getExistingDirectory(this, QString::fromUtf8(kChooserTitle), folder_->text());
    if (!chosen.isEmpty()) folder_->setText(chosen);
}

void ConversionDialog::convert() {
    tables_->clear();
    ConversionResult result;
    {
        BusyCursor busy;
        result = conversion_.run(folder_->text(), [this](const QStringList& files) {
            tables_->addItems(files);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    // Each file's line says what became of it.
    if (tables_->count() == result.tables.size())
        for (int i = 0; i < result.tables.size(); ++i) tables_->item(i)->setText(result.tables[i].line());
    Dialogs::show(this, result.outcome);
    if (result.outcome.ok() && !result.anyFailed()) accept();
}

}  // namespace mdr::ui
