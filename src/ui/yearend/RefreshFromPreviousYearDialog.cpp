#include "ui/yearend/RefreshFromPreviousYearDialog.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "繰越金・前年実績のみを更新";
const char kField[] = "前年度会計のデータパス名";
const char kExample[] = "例　相対パス名の場合は　2025\\";
const char kFilter[] = "SQLite (*.db *.db3)";

RefreshFromPreviousYearDialog::FileChooser& fileChooser() {
    static RefreshFromPreviousYearDialog::FileChooser chooser;
    return chooser;
}

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(objectName));
    made->setAutoDefault(false);
    made->setMinimumWidth(90);
    return made;
}

}  // namespace

void RefreshFromPreviousYearDialog::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

RefreshFromPreviousYearDialog::RefreshFromPreviousYearDialog(RefreshFromPreviousYear& service, QWidget* parent)
    : QDialog(parent), refresh_(service) {
    setObjectName(QStringLiteral("TShinnendoB"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(620, 300);
    auto* layout = new QVBoxLayout(this);

    auto* notice = new QLabel(QString::fromUtf8(kRefreshNotice), this);
    notice->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(notice);

    auto* fieldCaption = new QLabel(QString::fromUtf8(kField), this);
    fieldCaption->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(fieldCaption);
    auto* fieldRow = new QHBoxLayout;
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("Edit1"));
    QPushButton* browse = button(this, "Button2", QStringLiteral("参照"));
    fieldRow->addWidget(folder_, 1);
    fieldRow->addWidget(browse);
    layout->addLayout(fieldRow);
    auto* example = new QLabel(QString::fromUtf8(kExample), this);
    example->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(example);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* run = button(this, "Button1", QStringLiteral("実　　行"));
    QPushButton* close = button(this, "BitBtn1", QStringLiteral("閉じる"));
    buttons->addWidget(run);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { chooseFile(); }));
    connect(run, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { refresh(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void RefreshFromPreviousYearDialog::chooseFile() {
    const QString chosen =
        fileChooser() ? fileChooser()(this, folder_->text())
                      : QFileDialog::getOpenFileName(this, QString(), folder_->text(), QString::fromUtf8(kFilter));
    // The chosen database file is taken as it is.
    if (!chosen.isEmpty()) folder_->setText(chosen);
}

void RefreshFromPreviousYearDialog::refresh() {
    if (folder_->text().trimmed().isEmpty()) {
        Dialogs::inform(this, QString::fromUtf8(kRefreshNoPath));
        return;
    }
    Outcome outcome;
    {
        BusyCursor busy;
        outcome = refresh_.run(folder_->text());
    }
    Dialogs::show(this, outcome);
    accept();
}

}  // namespace mdr::ui
