#include "ui/reports/PeriodDialog.h"

#include "engine/AggregationPeriodService.h"
#include "ui/widgets/ButtonRow.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PeriodFields.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "集計期間";
const char kAdjustmentCaption[] = "整理伝票の扱い";
const char* const kAdjustmentItems[] = {"含める", "整理伝票は除く", "整理伝票のみ"};
const char kRun[] = "実    行";
const char kCancel[] = "キャンセル";
const char kComputing[] = "集計しています…";

constexpr int kProgressSteps = 1000;
}  // namespace

PeriodDialog::PeriodDialog(AggregationPeriodService& periods, bool showAdjustmentChoice, QWidget* parent)
    : QDialog(parent), periods_(periods) {
    setObjectName(QStringLiteral("kikan1B"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);

    period_ = new PeriodFields(this);
    layout->addWidget(period_);
    period_->spin(5)->installEventFilter(this);

    adjustmentBox_ = new QGroupBox(QString::fromUtf8(kAdjustmentCaption), this);
    adjustmentBox_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* boxLayout = new QVBoxLayout(adjustmentBox_);
    adjustment_ = new QButtonGroup(adjustmentBox_);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kAdjustmentItems[i]), adjustmentBox_);
        adjustment_->addButton(button, i);
        boxLayout->addWidget(button);
    }
    layout->addWidget(adjustmentBox_);
    adjustmentBox_->setVisible(showAdjustmentChoice);

    run_ = makeFootButton(this, QStringLiteral("BitBtn1"), QString::fromUtf8(kRun));
    cancel_ = makeFootButton(this, QStringLiteral("BitBtn2"), QString::fromUtf8(kCancel));
    layout->addLayout(makeButtonRow({run_, cancel_}));
    connect(run_, &QPushButton::clicked, this, [this] { ErrorBoundary::run(this, [this] { runAggregation(); }); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    installEnterAsTab(this);
}

QSpinBox* PeriodDialog::spin(int index) const { return period_->spin(index); }

QDate PeriodDialog::firstDay() const { return period_->from(); }

QDate PeriodDialog::lastDay() const { return period_->to(); }

void PeriodDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ErrorBoundary::run(this, [this] { loadStoredPeriod(); });
}

void PeriodDialog::loadStoredPeriod() {
    const AggregationPeriod period = periods_.open(QDate::currentDate());
    period_->setPeriod(period.from, period.to);
    if (QAbstractButton* button = adjustment_->button(periods_.adjustmentMode())) button->setChecked(true);
    period_->spin(0)->setFocus();
    period_->spin(0)->selectAll();
}

// Leaving the last day's field for another field of the dialog (not when the window itself
// loses the focus, to a message box for example).
bool PeriodDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == period_->spin(5) && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            lastDayExit();
    }
    return QDialog::eventFilter(watched, event);
}

void PeriodDialog::lastDayExit() {
    const Outcome outcome = checkPeriod(firstDay(), lastDay());
    if (!outcome.ok()) Dialogs::error(this, outcome.message);
}

void PeriodDialog::runAggregation() {
    Outcome outcome;
    {
        BusyCursor busy;
        QProgressDialog progressDialog(QString::fromUtf8(kComputing), QString(), 0, kProgressSteps, this);
        progressDialog.setWindowModality(Qt::WindowModal);
        progressDialog.setMinimumDuration(500);
        progressDialog.setAutoClose(false);
        progressDialog.setAutoReset(false);
        const auto progress = [&](qint64 done, qint64 total) {
            if (total > 0) progressDialog.setValue(static_cast<int>(done * kProgressSteps / total));
        };
        outcome = periods_.run(firstDay(), lastDay(), std::max(0, adjustment_->checkedId()), progress);
    }
    if (!outcome.ok()) {
        // An invalid date, or a computation that failed and left the previous balances: the
        // caller must not go on to its report.
        Dialogs::show(this, outcome);
        done(ResultNo);
        return;
    }
    accept();
}

}  // namespace mdr::ui
