#include "ui/journal/VoucherPrintDialog.h"

#include "engine/AggregationPeriodService.h"
#include "print/reports/JournalPrinter.h"
#include "reports/JournalPrintChoices.h"
#include "ui/widgets/ButtonRow.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PeriodFields.h"
#include "ui/widgets/PrintPreview.h"

#include "ui/widgets/ErrorBoundary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "印刷する伝票番号の範囲";
const char kFormCaption[] = "選　　　　択";
const char* const kFormItems[] = {"１伝票印刷／ページ（　７行フォーム）", "２伝票印刷／ページ（　７行フォーム）",
                                  "１伝票印刷／ページ（　20行フォーム）", "A5用紙への印刷", "B5用紙への印刷"};
const char kOrderCaption[] = "整列順";
const char* const kOrderItems[] = {"日付順", "伝票番号順"};
const char kPeriodCaption[] = "期間範囲";
const char kNumberCaption[] = "伝票番号範囲";
const char kNumberBetween[] = "～";
const char kReceiptCaption[] = "領収書表示";
const char* const kReceiptItems[] = {"あり", "なし"};
const char kKindsCaption[] = "入出金振替別表示";
const char* const kKindsItems[] = {"なし", "あり"};
const char kRun[] = "実　　行";
const char kClose[] = "閉じる";
constexpr int kNumberWidth = 50;  // Regist.S1, S2

QGroupBox* radioGroup(QWidget* parent, const char* objectName, const char* caption, const char* const* items, int count,
                      QButtonGroup*& group, bool across = false) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    QBoxLayout* layout = across ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(items[i]), box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

void check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

int checked(const QButtonGroup* group) { return std::max(0, group->checkedId()); }

}  // namespace

VoucherPrintDialog::VoucherPrintDialog(const AggregationPeriodService& periods, JournalPrintSettings& settings,
                                       const print::JournalPrinter& printer, QWidget* parent)
    : QDialog(parent), periods_(periods), settings_(settings), printer_(printer) {
    setObjectName(QStringLiteral("Input3PForm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(radioGroup(this, "RadioGroup1", kFormCaption, kFormItems, kVoucherFormCount, form_));
    layout->addWidget(radioGroup(this, "RadioGroup2", kOrderCaption, kOrderItems, 2, order_, true));

    periodBox_ = new QGroupBox(QString::fromUtf8(kPeriodCaption), this);
    periodBox_->setObjectName(QStringLiteral("GroupBox1"));
    auto* periodLayout = new QVBoxLayout(periodBox_);
    period_ = new PeriodFields(periodBox_);
    periodLayout->addWidget(period_);
    layout->addWidget(periodBox_);

    numberBox_ = new QGroupBox(QString::fromUtf8(kNumberCaption), this);
    numberBox_->setObjectName(QStringLiteral("GroupBox2"));
    auto* numberLayout = new QHBoxLayout(numberBox_);
    fromNumber_ = new QLineEdit(numberBox_);
    fromNumber_->setObjectName(QStringLiteral("Edit1"));
    toNumber_ = new QLineEdit(numberBox_);
    toNumber_->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* edit : {fromNumber_, toNumber_}) {
        edit->setMaxLength(kNumberWidth);
        edit->setAlignment(Qt::AlignRight);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    numberLayout->addWidget(fromNumber_);
    numberLayout->addWidget(new QLabel(QString::fromUtf8(kNumberBetween), numberBox_));
    numberLayout->addWidget(toNumber_);
    layout->addWidget(numberBox_);

    receiptBox_ = radioGroup(this, "RadioGroup3", kReceiptCaption, kReceiptItems, 2, receipt_, true);
    layout->addWidget(receiptBox_);
    layout->addWidget(radioGroup(this, "RadioGroup4", kKindsCaption, kKindsItems, 2, kinds_, true));

    run_ = makeFootButton(this, QStringLiteral("BitBtn1"), QString::fromUtf8(kRun));
    auto* close = makeFootButton(this, QStringLiteral("BitBtn2"), QString::fromUtf8(kClose));
    layout->addLayout(makeButtonRow({run_, close}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(run_, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { printVouchers(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(form_, &QButtonGroup::idClicked, this, [this] { updateVisibility(); });
    connect(order_, &QButtonGroup::idClicked, this, [this] { updateVisibility(); });
    installEnterAsTab(this);
}

void VoucherPrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) loadChoices();
}

void VoucherPrintDialog::loadChoices() {
    const AggregationPeriod stored = periods_.open(QDate::currentDate());
    period_->setPeriod(stored.from, stored.to);
    const JournalPrintChoices choices = settings_.choices();
    check(form_, choices.form);
    check(order_, choices.order);
    check(receipt_, choices.receipt);
    check(kinds_, choices.kinds);
    fromNumber_->setText(choices.fromNumber);
    toNumber_->setText(choices.toNumber);
    updateVisibility();
}

// "整列順" shows the period or the number range; "領収書表示" belongs to the 20-row form.
void VoucherPrintDialog::updateVisibility() {
    const bool byNumber = checked(order_) == 1;
    periodBox_->setVisible(!byNumber);
    numberBox_->setVisible(byNumber);
    receiptBox_->setVisible(checked(form_) == kFormA4Twenty);
}

JournalPrintChoices VoucherPrintDialog::currentChoices() const {
    JournalPrintChoices choices = settings_.choices();
    choices.form = checked(form_);
    choices.order = checked(order_);
    choices.receipt = checked(receipt_);
    choices.kinds = checked(kinds_);
    choices.fromNumber = fromNumber_->text();
    choices.toNumber = toNumber_->text();
    return choices;
}

void VoucherPrintDialog::printVouchers() {
    print::VoucherPrintRequest request;
    request.choices = currentChoices();
    request.from = period_->from();
    request.to = period_->to();
    showPrintPreview(
        this, [&] { return printer_.vouchers(request); }, &shown_);
}

// Closing keeps the period in Head (when it is a date) and the choices in Regist.
void VoucherPrintDialog::done(int result) {
    const QDate from = period_->from(), to = period_->to();
    if (from.isValid() && to.isValid()) settings_.storePrintPeriod(from, to);
    settings_.storeVoucherChoices(currentChoices());
    QDialog::done(result);
}

}  // namespace mdr::ui
