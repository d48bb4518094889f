#include "ui/reports/LedgerPrintDialog.h"

#include "print/reports/LedgerPrinter.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/AnySubAccountPicker.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/PrintPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "総勘定元帳の印刷";
const char kRangeCaption[] = "印刷範囲の選択";
const char* const kRangeItems[] = {"画面に表示されている科目を印刷する。", "範囲指定印刷（勘定科目）",
                                   "範囲指定印刷（補助科目）", "すべて印刷（勘定科目）", "すべて印刷（補助科目）"};
const char kFirstButton[] = "印刷開始科目";
const char kLastButton[] = "印刷終了科目";
const char kWithoutLinesCaption[] = "範囲期間内に取引のない科目";
const char kPageNumbersCaption[] = "ページ番号";
const char kPrintIt[] = "印刷する";
const char kSkipIt[] = "印刷しない";
const char kTwoSided[] = "両面印刷時科目改頁";
const char kPrint[] = "印　　刷";
const char kCancel[] = "キャンセル";

QGroupBox* choiceBox(QWidget* parent, const char* objectName, const char* caption, QButtonGroup*& group) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QHBoxLayout(box);
    group = new QButtonGroup(box);
    const char* const items[] = {kPrintIt, kSkipIt};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(items[i]), box);
        group->addButton(item, i);
        layout->addWidget(item);
    }
    group->button(0)->setChecked(true);
    return box;
}
}  // namespace

LedgerPrintDialog::LedgerPrintDialog(const print::LedgerPrinter& printer, PickerQueries pickers,
                                     print::LedgerPrintChoices screen, QWidget* parent)
    : QDialog(parent), printer_(printer), pickers_(pickers), choices_(std::move(screen)) {
    setObjectName(QStringLiteral("motocyou_P"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);

    auto* rangeBox = new QGroupBox(QString::fromUtf8(kRangeCaption), this);
    rangeBox->setObjectName(QStringLiteral("rangeBox"));
    auto* rangeLayout = new QVBoxLayout(rangeBox);
    range_ = new QButtonGroup(rangeBox);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(kRangeItems[i]), rangeBox);
        range_->addButton(item, i);
        rangeLayout->addWidget(item);
    }
    range_->button(0)->setChecked(true);
    connect(range_, &QButtonGroup::idClicked, this, [this] { showRangeControls(); });
    layout->addWidget(rangeBox);

    boundsBox_ = new QGroupBox(this);
    boundsBox_->setObjectName(QStringLiteral("boundsBox"));
    auto* bounds = new QGridLayout(boundsBox_);
    firstBound_ = new QLabel(boundsBox_);
    lastBound_ = new QLabel(boundsBox_);
    firstBound_->setObjectName(QStringLiteral("firstBound"));
    lastBound_->setObjectName(QStringLiteral("lastBound"));
    const std::pair<const char*, const char*> boundButtons[] = {{"firstButton", kFirstButton},
                                                                {"lastButton", kLastButton}};
    for (int i = 0; i < 2; ++i) {
        auto* pick = new QPushButton(QString::fromUtf8(boundButtons[i].second), boundsBox_);
        pick->setObjectName(QString::fromLatin1(boundButtons[i].first));
        pick->setAutoDefault(false);
        buttons_[pick->objectName()] = pick;
        const bool first = i == 0;
        connect(pick, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this, first] { pickBound(first); }));
        bounds->addWidget(pick, i, 0);
        bounds->addWidget(first ? firstBound_ : lastBound_, i, 1);
    }
    bounds->setColumnMinimumWidth(1, 240);
    layout->addWidget(boundsBox_);

    withoutLinesBox_ = choiceBox(this, "withoutLinesBox", kWithoutLinesCaption, withoutLines_);
    layout->addWidget(withoutLinesBox_);
    layout->addWidget(choiceBox(this, "pageNumbersBox", kPageNumbersCaption, pageNumbers_));
    twoSided_ = new QCheckBox(QString::fromUtf8(kTwoSided), this);
    twoSided_->setObjectName(QStringLiteral("twoSided"));
    layout->addWidget(twoSided_);

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* print = new QPushButton(QString::fromUtf8(kPrint), this);
    print->setObjectName(QStringLiteral("printButton"));
    auto* cancel = new QPushButton(QString::fromUtf8(kCancel), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {print, cancel}) {
        button->setAutoDefault(false);
        buttons_[button->objectName()] = button;
        row->addWidget(button);
    }
    connect(print, &QPushButton::clicked, this, [this] { startPrint(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(row);
    showRangeControls();
}

QPushButton* LedgerPrintDialog::button(const QString& objectName) const {
    auto found = buttons_.find(objectName);
    return found == buttons_.end() ? nullptr : found->second;
}

void LedgerPrintDialog::showRangeControls() {
    const int item = range_->checkedId();
    boundsBox_->setVisible(item == 1 || item == 2);
    withoutLinesBox_->setVisible(item != 0);
    // Bounds picked for the other kind of range do not carry over.
    const bool subAccounts = item == 2;
    if (!choices_.firstAccount.isEmpty() && subAccounts != !choices_.firstSubCode.isEmpty()) {
        choices_.firstAccount.clear();
        choices_.firstSubCode.clear();
        firstBound_->clear();
    }
    if (!choices_.lastAccount.isEmpty() && subAccounts != !choices_.lastSubCode.isEmpty()) {
        choices_.lastAccount.clear();
        choices_.lastSubCode.clear();
        lastBound_->clear();
    }
    adjustSize();
}

void LedgerPrintDialog::setBound(bool first, const QString& accountCode, const QString& subCode, const QString& name) {
    (first ? choices_.firstAccount : choices_.lastAccount) = accountCode;
    (first ? choices_.firstSubCode : choices_.lastSubCode) = subCode;
    const QString code = subCode.isEmpty() ? accountCode : accountCode + QLatin1Char('-') + subCode;
    (first ? firstBound_ : lastBound_)->setText(code + QStringLiteral("　") + name.trimmed());
}

void LedgerPrintDialog::pickBound(bool first) {
    if (range_->checkedId() == 2) {
        AnySubAccountPicker picker(pickers_, this);
        if (const std::optional<SubAccountChoice> choice = picker.pick())
            setBound(first, choice->accountCode, choice->subCode, choice->subName);
        return;
    }
    AccountPicker picker(pickers_, this);
    const QString& near = first ? choices_.firstAccount : choices_.lastAccount;
    if (const std::optional<AccountChoice> choice = picker.pick(near.isEmpty() ? QStringLiteral("00000") : near))
        setBound(first, choice->code, {}, choice->name);
}

print::LedgerPrintChoices LedgerPrintDialog::choices() const {
    print::LedgerPrintChoices choices = choices_;
    choices.range = static_cast<print::LedgerPrintRange>(range_->checkedId());
    choices.printWithoutLines = withoutLines_->checkedId() == 0;
    choices.pageNumbers = pageNumbers_->checkedId() == 0;
    choices.twoSided = twoSided_->isChecked();
    return choices;
}

void LedgerPrintDialog::startPrint() {
    const print::LedgerPrintChoices chosen = choices();
    showPrintPreview(this, [&] { return printer_.ledger(chosen); });
}

}  // namespace mdr::ui
