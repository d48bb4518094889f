#include "ui/reports/IndexLabelDialog.h"

#include "print/reports/LedgerPrinter.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/PrintPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "Index";
const char kSheet[] = "コクヨ　タックインデックス（大）A4　４２面　に対応しています。";
const char kSheetCodes[] = "(コクヨ KPC-T691B , KPC-T691R)";
const char* const kGroups[] = {"資産科目", "負債科目", "収入科目", "支出科目"};
const char kAllAccounts[] = "全ての科目";
const char kUsedOnly[] = "使用科目のみ";
const char kFontSize[] = "フォント数";
const char kRun[] = "実　　行";
const char kClose[] = "閉じる";
}  // namespace

IndexLabelDialog::IndexLabelDialog(const print::LedgerPrinter& printer, QWidget* parent)
    : QDialog(parent), printer_(printer) {
    setObjectName(QStringLiteral("Index"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(kSheet), this));
    layout->addWidget(new QLabel(QString::fromUtf8(kSheetCodes), this));

    auto* groups = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        groups_[i] = new QCheckBox(QString::fromUtf8(kGroups[i]), this);
        groups_[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        groups_[i]->setChecked(true);
        groups->addWidget(groups_[i]);
    }
    layout->addLayout(groups);

    auto* accountsBox = new QGroupBox(this);
    accountsBox->setObjectName(QStringLiteral("accountsBox"));
    auto* accountsLayout = new QHBoxLayout(accountsBox);
    accounts_ = new QButtonGroup(accountsBox);
    const char* const items[] = {kAllAccounts, kUsedOnly};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(items[i]), accountsBox);
        accounts_->addButton(item, i);
        accountsLayout->addWidget(item);
    }
    accounts_->button(1)->setChecked(true);
    layout->addWidget(accountsBox);

    auto* font = new QHBoxLayout;
    font->addWidget(new QLabel(QString::fromUtf8(kFontSize), this));
    fontSize_ = new QLineEdit(QString::number(kIndexDefaultFontSize), this);
    fontSize_->setObjectName(QStringLiteral("fontSize"));
    fontSize_->setFixedWidth(60);
    font->addWidget(fontSize_);
    font->addStretch();
    layout->addLayout(font);

    auto* row = new QHBoxLayout;
    row->addStretch();
    run_ = new QPushButton(QString::fromUtf8(kRun), this);
    run_->setObjectName(QStringLiteral("runButton"));
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* button : {run_, close}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    connect(run_, &QPushButton::clicked, this, [this] { startPrint(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(row);
}

void IndexLabelDialog::startPrint() {
    const std::optional<double> size = indexFontSize(fontSize_->text());
    if (!size) {
        Dialogs::warn(this, QString::fromUtf8(kIndexFontNotNumber));
        return;
    }
    IndexLabelChoices choices;
    choices.assets = groups_[0]->isChecked();
    choices.liabilities = groups_[1]->isChecked();
    choices.income = groups_[2]->isChecked();
    choices.expenses = groups_[3]->isChecked();
    choices.usedOnly = accounts_->checkedId() == 1;
    showPrintPreview(this, [&] { return printer_.indexLabels(choices, *size); });
}

}  // namespace mdr::ui
