#include "ui/reports/BlueReturnScreen.h"

#include "print/reports/BlueReturnReport.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/PrintPreview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "青色申告決算書";
const char kETax[] = "e-Taxで申告する";
const char kElectronicBooks[] = "優良な電子帳簿で保存している（訂正削除履歴あり）";
const char kLinesTab[] = "決算書の各行";
const char kMappingTab[] = "科目の割当";
const char kAssign[] = "この行に割り当てる";
const char kReset[] = "初期の割当に戻す";
const char kPrint[] = "印　　刷";
const char kClose[] = "閉じる";
const char kNowOn[] = "現在：";
const char kPeriodBetween[] = "～";
const char kDateDisplay[] = "yyyy/MM/dd";

constexpr int kTargetRole = Qt::UserRole;

QString sectionName(BlueReturnSection section) {
    switch (section) {
        case BlueReturnSection::Income:
            return QStringLiteral("損益計算書");
        case BlueReturnSection::Balance:
            return QStringLiteral("貸借対照表");
        case BlueReturnSection::Manufacturing:
            return QStringLiteral("製造原価の計算");
    }
    return {};
}

QString amountText(const std::optional<Money>& amount) { return amount ? amount->format(true) : QString(); }
}  // namespace

BlueReturnScreen::BlueReturnScreen(BlueReturnService& service, const print::BlueReturnPrinter& printer, QWidget* parent)
    : QDialog(parent), service_(service), printer_(printer) {
    setObjectName(QStringLiteral("BlueReturnScreen"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 720);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("heading"));
    top->addWidget(heading_);
    top->addSpacing(16);
    eTax_ = new QCheckBox(QString::fromUtf8(kETax), this);
    eTax_->setObjectName(QStringLiteral("eTaxCheck"));
    electronicBooks_ = new QCheckBox(QString::fromUtf8(kElectronicBooks), this);
    electronicBooks_->setObjectName(QStringLiteral("electronicBooksCheck"));
    for (QCheckBox* check : {eTax_, electronicBooks_}) {
        connect(check, &QCheckBox::clicked, this, ErrorBoundary::guard(this, [this] { saveSettings(); }));
        top->addWidget(check);
    }
    top->addStretch();
    auto* print = new QPushButton(QString::fromUtf8(kPrint), this);
    print->setObjectName(QStringLiteral("printButton"));
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { printForm(); });
    top->addWidget(print);
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    lines_ = new ReportGrid(tabs_);
    lines_->setObjectName(QStringLiteral("linesGrid"));
    lines_->setColumns({{QStringLiteral("頁"), 40, false},
                        {QStringLiteral("番号"), 48, false},
                        {QStringLiteral("項　　目"), 340, false},
                        {QStringLiteral("金額（期首）"), 150, true},
                        {QStringLiteral("仕入（期末）"), 150, true}});
    tabs_->addTab(lines_, QString::fromUtf8(kLinesTab));

    auto* mapping = new QWidget(tabs_);
    auto* mappingLayout = new QHBoxLayout(mapping);
    targets_ = new QListWidget(mapping);
    targets_->setObjectName(QStringLiteral("targetList"));
    for (const BlueReturnTarget& target : blueReturnTargets()) {
        auto* item = new QListWidgetItem(
            sectionName(target.section) + QStringLiteral("　") + QString::fromUtf8(target.caption), targets_);
        item->setData(kTargetRole, QString::fromLatin1(target.key));
    }
    connect(targets_, &QListWidget::currentRowChanged, this,
            ErrorBoundary::guard(this, [this] { showAccountsOfTarget(); }));
    mappingLayout->addWidget(targets_, 2);
    auto* right = new QVBoxLayout;
    accounts_ = new QListWidget(mapping);
    accounts_->setObjectName(QStringLiteral("accountList"));
    right->addWidget(accounts_, 1);
    auto* buttons = new QHBoxLayout;
    auto* assign = new QPushButton(QString::fromUtf8(kAssign), mapping);
    assign->setObjectName(QStringLiteral("assignButton"));
    assign->setAutoDefault(false);
    connect(assign, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { saveTargetAccounts(); }));
    auto* reset = new QPushButton(QString::fromUtf8(kReset), mapping);
    reset->setObjectName(QStringLiteral("resetButton"));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { resetMapping(); }));
    buttons->addWidget(assign);
    buttons->addWidget(reset);
    buttons->addStretch();
    right->addLayout(buttons);
    mappingLayout->addLayout(right, 3);
    tabs_->addTab(mapping, QString::fromUtf8(kMappingTab));
    layout->addWidget(tabs_, 1);
}

void BlueReturnScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    ErrorBoundary::run(this, [this] {
        const BlueReturnSettings settings = service_.settings();
        eTax_->setChecked(settings.eTaxFiling);
        electronicBooks_->setChecked(settings.electronicBooks);
        recompute();
        targets_->setCurrentRow(0);
    });
}

void BlueReturnScreen::recompute() {
    BusyCursor busy;
    form_ = service_.compute();
    accountRows_ = service_.accounts();
    heading_->setText(print::blueReturnYearText(form_.year) + QStringLiteral("　") +
                      form_.from.toString(QString::fromLatin1(kDateDisplay)) + QString::fromUtf8(kPeriodBetween) +
                      form_.to.toString(QString::fromLatin1(kDateDisplay)));
    QVector<QStringList> rows;
    for (const BlueReturnLine& line : form_.lines) {
        const QString number = line.page == 1 ? print::circledNumber(line.number) : QString::number(line.number);
        rows.push_back(
            {QString::number(line.page), number, line.caption, amountText(line.amount), amountText(line.second)});
    }
    lines_->setRows(rows);
}

void BlueReturnScreen::saveSettings() {
    service_.saveSettings({eTax_->isChecked(), electronicBooks_->isChecked()});
    recompute();
}

void BlueReturnScreen::showAccountsOfTarget() {
    accounts_->clear();
    const QListWidgetItem* current = targets_->currentItem();
    if (!current) return;
    const BlueReturnTarget* target = findBlueReturnTarget(current->data(kTargetRole).toString());
    if (!target) return;
    const BlueReturnMapping mapping = service_.mapping();
    for (const BlueReturnAccount& account : accountRows_) {
        if (account.section != target->section) continue;
        const QString now = mapping.value(account.code);
        QString text = account.code + QStringLiteral("　") + blueReturnAccountName(account.name);
        if (const BlueReturnTarget* other = findBlueReturnTarget(now); other && other != target)
            text += QStringLiteral("　（") + QString::fromUtf8(kNowOn) + QString::fromUtf8(other->caption) +
                    QStringLiteral("）");
        auto* item = new QListWidgetItem(text, accounts_);
        item->setData(kTargetRole, account.code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(now == QLatin1String(target->key) ? Qt::Checked : Qt::Unchecked);
    }
}

void BlueReturnScreen::saveTargetAccounts() {
    const QListWidgetItem* current = targets_->currentItem();
    if (!current) return;
    QStringList codes;
    for (int row = 0; row < accounts_->count(); ++row)
        if (accounts_->item(row)->checkState() == Qt::Checked)
            codes << accounts_->item(row)->data(kTargetRole).toString();
    service_.mapAccounts(current->data(kTargetRole).toString(), codes);
    recompute();
    showAccountsOfTarget();
}

void BlueReturnScreen::resetMapping() {
    service_.resetMapping();
    recompute();
    showAccountsOfTarget();
}

void BlueReturnScreen::printForm() {
    std::vector<BlueReturnAccount> unmapped;
    if (!ErrorBoundary::run(this, [&] { unmapped = service_.unmappedAccounts(); })) return;
    if (!unmapped.empty()) {
        QStringList names;
        for (const BlueReturnAccount& account : unmapped)
            names << account.code + QStringLiteral("　") + blueReturnAccountName(account.name);
        if (!Dialogs::ask(
                this, QString::fromUtf8(kBlueReturnUnmappedWarning) + QLatin1Char('\n') + names.join(QLatin1Char('\n')),
                Icon::Warning))
            return;
    }
    showPrintPreview(this, [this] { return printer_.print(form_); });
}

}  // namespace mdr::ui
