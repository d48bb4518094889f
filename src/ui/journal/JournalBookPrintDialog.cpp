#include "ui/journal/JournalBookPrintDialog.h"

#include "engine/AggregationPeriodService.h"
#include "engine/Period.h"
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
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "仕訳日記帳の集計期間";
const char kPageBreakCaption[] = "改ページの選択";
const char* const kPageBreakItems[] = {"日次改ページ", "連続印刷"};
const char kRun[] = "実　　行";
const char kClose[] = "閉じる";
constexpr int kStartDay = 2, kEndDay = 5;  // spin fields of the two days

}  // namespace

JournalBookPrintDialog::JournalBookPrintDialog(const AggregationPeriodService& periods, JournalPrintSettings& settings,
                                               const print::JournalPrinter& printer, QWidget* parent)
    : QDialog(parent), periods_(periods), settings_(settings), printer_(printer) {
    setObjectName(QStringLiteral("input3PForm2"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);
    period_ = new PeriodFields(this);
    layout->addWidget(period_);

    auto* box = new QGroupBox(QString::fromUtf8(kPageBreakCaption), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* boxLayout = new QHBoxLayout(box);
    pageBreak_ = new QButtonGroup(box);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kPageBreakItems[i]), box);
        pageBreak_->addButton(button, i);
        boxLayout->addWidget(button);
    }
    layout->addWidget(box);

    run_ = makeFootButton(this, QStringLiteral("BitBtn1"), QString::fromUtf8(kRun));
    auto* close = makeFootButton(this, QStringLiteral("BitBtn2"), QString::fromUtf8(kClose));
    layout->addLayout(makeButtonRow({run_, close}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(run_, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { printJournalBook(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    for (int index : {kStartDay, kEndDay}) period_->spin(index)->installEventFilter(this);
    installEnterAsTab(this);
}

void JournalBookPrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) loadChoices();
}

void JournalBookPrintDialog::loadChoices() {
    const AggregationPeriod stored = periods_.open(QDate::currentDate());
    period_->setPeriod(stored.from, stored.to);
    const JournalPrintChoices choices = settings_.choices();
    if (QAbstractButton* button = pageBreak_->button(choices.pageBreak)) button->setChecked(true);
    period_->spin(0)->setFocus();
}

// Leaving a day field for another field of the dialog checks both dates (not when the window
// itself loses the focus, to a message box for example).
bool JournalBookPrintDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == period_->spin(kStartDay) || watched == period_->spin(kEndDay))) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            dayExit();
    }
    return QDialog::eventFilter(watched, event);
}

void JournalBookPrintDialog::dayExit() {
    const Outcome outcome = checkPeriod(period_->from(), period_->to());
    if (!outcome.ok()) Dialogs::error(this, outcome.message);
}

void JournalBookPrintDialog::printJournalBook() {
    showPrintPreview(
        this,
        [this] { return printer_.journalBook(period_->from(), period_->to(), std::max(0, pageBreak_->checkedId())); },
        &shown_);
}

void JournalBookPrintDialog::done(int result) {
    settings_.storeJournalBookChoice(std::max(0, pageBreak_->checkedId()));
    QDialog::done(result);
}

}  // namespace mdr::ui
