#include "ui/reports/SettlementReportScreen.h"

#include "print/reports/SettlementReportPrinter.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/PrintPreview.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "決算報告書の印刷";
const char kPeriodNumber[] = "会計期数";
const char kAppropriation[] = "利益処分額";
const char kDividends[] = "配当金";
const char kBonuses[] = "役員賞与";
const char kReserve[] = "任意積立金";
const char kNote[] = "注記１";
const char kDate[] = "日　付";
const char kCompany[] = "会社名";
const char kCover[] = "表紙印刷";
const char kBalanceSheet[] = "貸借対照表";
const char kIncome[] = "損益計算書";
const char kManufacturing[] = "製造原価計算書";
const char kAppropriationButton[] = "利益処分計算書";
const char kClose[] = "閉じる";

QString amountText(const std::optional<Money>& amount) { return amount ? amount->format(false) : QString(); }

std::optional<Money> typedAmount(const QLineEdit* edit) {
    QString text = edit->text().trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) return std::nullopt;
    return Money::parse(text);
}
}  // namespace

SettlementReportScreen::SettlementReportScreen(SettlementReport& report, const print::SettlementReportPrinter& printer,
                                               QWidget* parent)
    : QDialog(parent), report_(report), printer_(printer) {
    setObjectName(QStringLiteral("kessanhokoku"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(760, 560);
    auto* layout = new QHBoxLayout(this);

    auto* fields = new QVBoxLayout;
    auto* head = new QFormLayout;
    companyName_ = new QLabel(this);
    companyName_->setObjectName(QStringLiteral("companyName"));
    companyName_->setFrameShape(QFrame::Panel);
    companyName_->setFrameShadow(QFrame::Sunken);
    head->addRow(QString::fromUtf8(kCompany), companyName_);
    periodNumber_ = new QLineEdit(this);
    periodNumber_->setObjectName(QStringLiteral("periodNumber"));
    periodNumber_->setMaximumWidth(80);
    periodNumber_->setAlignment(Qt::AlignRight);
    head->addRow(QString::fromUtf8(kPeriodNumber), periodNumber_);
    reportDate_ = new QDateEdit(QDate::currentDate(), this);
    reportDate_->setObjectName(QStringLiteral("reportDate"));
    reportDate_->setCalendarPopup(true);
    reportDate_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    head->addRow(QString::fromUtf8(kDate), reportDate_);
    fields->addLayout(head);

    auto* amounts = new QGroupBox(QString::fromUtf8(kAppropriation), this);
    auto* amountLayout = new QFormLayout(amounts);
    auto amountField = [this, amountLayout](const char* objectName, const char* caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(objectName));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(160);
        amountLayout->addRow(QString::fromUtf8(caption), edit);
        return edit;
    };
    dividends_ = amountField("dividends", kDividends);
    bonuses_ = amountField("bonuses", kBonuses);
    reserve_ = amountField("reserve", kReserve);
    fields->addWidget(amounts);

    fields->addWidget(new QLabel(QString::fromUtf8(kNote), this));
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("note"));
    fields->addWidget(note_, 1);
    layout->addLayout(fields, 1);

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> documents[] = {{"coverButton", kCover},
                                                             {"balanceSheetButton", kBalanceSheet},
                                                             {"incomeButton", kIncome},
                                                             {"manufacturingButton", kManufacturing},
                                                             {"appropriationButton", kAppropriationButton}};
    const print::SettlementDocument kinds[] = {
        print::SettlementDocument::Cover, print::SettlementDocument::BalanceSheet,
        print::SettlementDocument::IncomeStatement, print::SettlementDocument::ManufacturingCost,
        print::SettlementDocument::Appropriation};
    for (int i = 0; i < 5; ++i) {
        QPushButton* button = addButton(documents[i].first, documents[i].second);
        const print::SettlementDocument document = kinds[i];
        connect(button, &QPushButton::clicked, this, [this, document] { printDocument(document); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    QPushButton* close = addButton("closeButton", kClose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    for (QLineEdit* edit : {periodNumber_, dividends_, bonuses_, reserve_}) edit->installEventFilter(this);
    setTabOrder(periodNumber_, note_);
    setTabOrder(note_, dividends_);
    setTabOrder(dividends_, bonuses_);
    setTabOrder(bonuses_, reserve_);
    setTabOrder(reserve_, reportDate_);
}

QPushButton* SettlementReportScreen::addButton(const char* objectName, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumSize(150, 34);
    return button;
}

void SettlementReportScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    ErrorBoundary::run(this, [this] { load(); });
    periodNumber_->setFocus();
}

void SettlementReportScreen::load() {
    companyName_->setText(report_.companyName());
    const SettlementValues stored = report_.values();
    periodNumber_->setText(stored.periodNumber ? QString::number(*stored.periodNumber) : QString());
    dividends_->setText(amountText(stored.dividends));
    bonuses_->setText(amountText(stored.bonuses));
    reserve_->setText(amountText(stored.reserve));
    note_->setPlainText(report_.note());
}

SettlementValues SettlementReportScreen::values() const {
    SettlementValues values;
    bool ok = false;
    const int period = periodNumber_->text().trimmed().toInt(&ok);
    if (ok) values.periodNumber = period;
    values.dividends = typedAmount(dividends_);
    values.bonuses = typedAmount(bonuses_);
    values.reserve = typedAmount(reserve_);
    return values;
}

void SettlementReportScreen::save() {
    report_.store(values());
    const Outcome written = report_.storeNote(note_->toPlainText());
    if (!written.ok()) Dialogs::error(this, written.message);
}

bool SettlementReportScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = watched == periodNumber_ ? static_cast<QWidget*>(note_)
                            : watched == dividends_  ? bonuses_
                            : watched == bonuses_    ? reserve_
                            : watched == reserve_    ? static_cast<QWidget*>(reportDate_)
                                                     : nullptr;
            if (next) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettlementReportScreen::printDocument(print::SettlementDocument document) {
    // The documents read the Head values as the fields hold them.
    if (!ErrorBoundary::run(this, [this] { report_.store(values()); })) return;
    const QDate date = reportDate_->date();
    const QString note = note_->toPlainText();
    showPrintPreview(this, [this, document, date, note] { return printer_.print(document, date, note); });
}

void SettlementReportScreen::done(int result) {
    if (activated_) ErrorBoundary::run(this, [this] { save(); });
    QDialog::done(result);
}

}  // namespace mdr::ui
