#include "ui/reports/PeriodDialog.h"

#include "engine/Period.h"
#include "store/Workspace.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Modal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "集計期間";
const char kFrom[] = "自";
const char kTo[] = "至";
const char kYear[] = "年";
const char kMonth[] = "月";
const char kDay[] = "日";
const char kAdjustmentCaption[] = "整理伝票の扱い";
const char* const kAdjustmentItems[] = {"含める", "整理伝票は除く", "整理伝票のみ"};
const char kRun[] = "実    行";
const char kCancel[] = "キャンセル";
const char kComputing[] = "集計しています…";

constexpr int kProgressSteps = 1000;

// The busy cursor for as long as the computation runs.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
}  // namespace

PeriodDialog::PeriodDialog(Workspace& workspace, bool showAdjustmentChoice, QWidget* parent)
    : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("kikan1B"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QVBoxLayout(this);

    auto* dates = new QGridLayout;
    const char* const rowLabels[] = {kFrom, kTo};
    const char* const unitLabels[] = {kYear, kMonth, kDay};
    const int ranges[3][2] = {{kPeriodFirstYear, kPeriodLastYear}, {1, 12}, {1, 31}};
    for (int row = 0; row < 2; ++row) {
        dates->addWidget(new QLabel(QString::fromUtf8(rowLabels[row]), this), row, 0);
        for (int part = 0; part < 3; ++part) {
            auto* spin = new QSpinBox(this);
            const int index = row * 3 + part;
            spin->setObjectName(QStringLiteral("SpinEdit%1").arg(index + 1));
            spin->setRange(ranges[part][0], ranges[part][1]);
            spin->setAlignment(Qt::AlignRight);
            spin->setAttribute(Qt::WA_InputMethodEnabled, false);
            spins_[index] = spin;
            dates->addWidget(spin, row, 1 + part * 2);
            dates->addWidget(new QLabel(QString::fromUtf8(unitLabels[part]), this), row, 2 + part * 2);
        }
    }
    layout->addLayout(dates);
    spins_[5]->installEventFilter(this);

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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    run_ = new QPushButton(QString::fromUtf8(kRun), this);
    run_->setObjectName(QStringLiteral("BitBtn1"));
    run_->setAutoDefault(false);
    cancel_ = new QPushButton(QString::fromUtf8(kCancel), this);
    cancel_->setObjectName(QStringLiteral("BitBtn2"));
    cancel_->setAutoDefault(false);
    buttons->addWidget(run_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(run_, &QPushButton::clicked, this, &PeriodDialog::BitBtn1Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    installEnterAsTab(this);
}

QDate PeriodDialog::firstDay() const { return periodDate(spins_[0]->value(), spins_[1]->value(), spins_[2]->value()); }

QDate PeriodDialog::lastDay() const { return periodDate(spins_[3]->value(), spins_[4]->value(), spins_[5]->value()); }

void PeriodDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

void PeriodDialog::FormActivate() {
    const AggregationPeriod period = openAggregationPeriod(workspace_.unit, workspace_.state, QDate::currentDate());
    const QDate dates[] = {period.from, period.to};
    for (int row = 0; row < 2; ++row) {
        spins_[row * 3]->setValue(dates[row].year());
        spins_[row * 3 + 1]->setValue(dates[row].month());
        spins_[row * 3 + 2]->setValue(dates[row].day());
    }
    if (QAbstractButton* button = adjustment_->button(workspace_.state.adjustmentMode)) button->setChecked(true);
    spins_[0]->setFocus();
    spins_[0]->selectAll();
}

// Leaving the last day's field for another field of the dialog (not when the window itself
// loses the focus, to a message box for example).
bool PeriodDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spins_[5] && event->type() == QEvent::FocusOut) {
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

void PeriodDialog::BitBtn1Click() {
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
        outcome = runAggregationPeriod(workspace_.unit, workspace_.state, firstDay(), lastDay(),
                                       std::max(0, adjustment_->checkedId()), progress);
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
