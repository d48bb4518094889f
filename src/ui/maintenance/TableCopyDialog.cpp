#include "ui/maintenance/TableCopyDialog.h"

#include "maintenance/TableCopyService.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "データファイルコピー";
const char kSourceBox[] = "コピー元のデータベースを指定";
const char kBrowse[] = "参照";
const char kShow[] = "表示";
const char kCopy[] = "実行";
const char kClose[] = "閉じる";
const char kFilter[] = "database (*.DB *.DB3 *.db *.db3)";

TableCopyDialog::FileChooser& fileChooser() {
    static TableCopyDialog::FileChooser chooser;
    return chooser;
}

QPushButton* button(QWidget* parent, const char* objectName, const char* caption) {
    auto* made = new QPushButton(QString::fromUtf8(caption), parent);
    made->setObjectName(QString::fromLatin1(objectName));
    made->setAutoDefault(false);
    made->setMinimumWidth(90);
    return made;
}

}  // namespace

void TableCopyDialog::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

TableCopyDialog::TableCopyDialog(TableCopyService& tableCopy, QWidget* parent)
    : QDialog(parent), tableCopy_(tableCopy) {
    setObjectName(QStringLiteral("TblCopy"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);

    auto* sourceBox = new QGroupBox(QString::fromUtf8(kSourceBox), this);
    sourceBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* sourceLayout = new QHBoxLayout(sourceBox);
    file_ = new QLineEdit(sourceBox);
    file_->setObjectName(QStringLiteral("Edit1"));
    QPushButton* browse = button(sourceBox, "Button3", kBrowse);
    QPushButton* show = button(sourceBox, "Button1", kShow);
    sourceLayout->addWidget(file_, 1);
    sourceLayout->addWidget(browse);
    sourceLayout->addWidget(show);
    layout->addWidget(sourceBox);

    tables_ = new QListWidget(this);
    tables_->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(tables_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* copy = button(this, "Button2", kCopy);
    QPushButton* close = button(this, "Button4", kClose);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { chooseFile(); }));
    connect(show, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { showTables(); }));
    connect(copy, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { copyTable(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TableCopyDialog::chooseFile() {
    const QString chosen =
        fileChooser() ? fileChooser()(this, file_->text())
                      : QFileDialog::getOpenFileName(this, QString(), file_->text(), QString::fromUtf8(kFilter));
    if (!chosen.isEmpty()) file_->setText(chosen);
}

void TableCopyDialog::showTables() {
    tables_->clear();
    listedFile_.clear();
    const QStringList names = tableCopy_.tablesOf(file_->text());
    tables_->addItems(names);
    listedFile_ = file_->text();
}

void TableCopyDialog::copyTable() {
    QListWidgetItem* chosen = tables_->currentItem();
    const QString table = chosen && chosen->isSelected() ? chosen->text() : QString();
    if (table.isEmpty()) {
        Dialogs::inform(this, QString::fromUtf8(kChooseTable));
        return;
    }
    if (!Dialogs::ask(this, QString::fromUtf8(kTableCopyQuestion).arg(table), Icon::Question)) return;
    Outcome outcome;
    {
        BusyCursor busy;
        outcome = tableCopy_.copyTable(listedFile_, table);
    }
    Dialogs::show(this, outcome);
}

}  // namespace mdr::ui
