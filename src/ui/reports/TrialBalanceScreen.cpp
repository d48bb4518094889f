#include "ui/reports/TrialBalanceScreen.h"

#include "engine/AggregationPeriodService.h"
#include "print/reports/BookPrinter.h"
#include "reports/BookReader.h"
#include "ui/reports/DescriptionSummaryScreen.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/SubAccountSummaryScreen.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PrintPreview.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "試算表";
const char kPeriodButton[] = "集計期間";
const char kPrintA[] = "印　　刷　Ａ";
const char kPrintB[] = "印　　刷　Ｂ";
const char kExport[] = "エクセル出力";
const char kSubAccounts[] = "補助科目集計";
const char kDescriptions[] = "摘要名集計";
const char kClose[] = "閉じる";
const char kDebitTotal[] = "借方合計";
const char kCreditTotal[] = "貸方合計";
const char kDateDisplay[] = "yyyy/MM/dd";

constexpr unsigned kSubAccountBackground = 15269583;  // light green
constexpr unsigned kHeadingBackground = 15597010;     // light blue
const QColor kSubAccountText(Qt::red);

int columnWidth(const TrialBalanceColumn& column) {
    if (column.field == QLatin1String("code")) return 52;
    if (column.field == QStringLiteral("科目名")) return 236;
    if (column.field == QStringLiteral("比")) return 80;
    return 132;
}
}  // namespace

TrialBalanceScreen::TrialBalanceScreen(BookReader& books, const print::BookPrinter& printer,
                                       AggregationPeriodService& periods, QWidget* parent)
    : QDialog(parent), books_(books), printer_(printer), periods_(periods) {
    setObjectName(QStringLiteral("shisanhyou1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1200, 800);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    const PeriodDisplay period = addPeriodDisplay(top, this);
    periodFrom_ = period.from;
    periodTo_ = period.to;
    top->addSpacing(12);
    top->addWidget(addButton("periodButton", kPeriodButton, &TrialBalanceScreen::periodClick));
    top->addWidget(addButton("printAButton", kPrintA, &TrialBalanceScreen::printAClick));
    top->addWidget(addButton("printBButton", kPrintB, &TrialBalanceScreen::printBClick));
    top->addWidget(addButton("exportButton", kExport, &TrialBalanceScreen::exportClick));
    top->addWidget(addButton("subAccountButton", kSubAccounts, &TrialBalanceScreen::subAccountClick));
    top->addWidget(addButton("descriptionButton", kDescriptions, &TrialBalanceScreen::descriptionClick));
    top->addSpacing(12);

    zeroChoice_ = addZeroChoice(top, this, [this] { ErrorBoundary::run(this, [this] { reload(); }); });
    top->addStretch();
    QPushButton* close = addButton("closeButton", kClose, nullptr);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    for (int tab = 0; tab < kTrialBalanceTabCount; ++tab) {
        auto* grid = new ReportGrid(tabs_);
        grid->setObjectName(QStringLiteral("grid%1").arg(tab + 1));
        QVector<GridColumn> columns;
        for (const TrialBalanceColumn& column : trialBalanceColumns(tabAt(tab)))
            columns.push_back(
                {column.caption, columnWidth(column), column.number, column.field == QStringLiteral("科目名")});
        grid->setColumns(columns);
        grids_[tab] = grid;
        tabs_->addTab(grid, tabCaption(tabAt(tab)));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { showTotals(); });
    layout->addWidget(tabs_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    debitTotal_ = new QLabel(this);
    creditTotal_ = new QLabel(this);
    debitTotal_->setObjectName(QStringLiteral("debitTotal"));
    creditTotal_->setObjectName(QStringLiteral("creditTotal"));
    for (auto [caption, value] : {std::pair{kDebitTotal, debitTotal_}, std::pair{kCreditTotal, creditTotal_}}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(170);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        bottom->addWidget(new QLabel(QString::fromUtf8(caption), this));
        bottom->addWidget(value);
        bottom->addSpacing(16);
    }
    layout->addLayout(bottom);
}

QPushButton* TrialBalanceScreen::addButton(const char* objectName, const char* caption,
                                           void (TrialBalanceScreen::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    if (handler) connect(button, &QPushButton::clicked, this, handler);
    buttons_[button->objectName()] = button;
    return button;
}

QPushButton* TrialBalanceScreen::button(const QString& objectName) const {
    auto found = buttons_.find(objectName);
    return found == buttons_.end() ? nullptr : found->second;
}

ReportGrid* TrialBalanceScreen::currentGrid() const { return grids_[tabs_->currentIndex()]; }

void TrialBalanceScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        reloadBalances();
    }
}

void TrialBalanceScreen::reloadBalances() {
    ErrorBoundary::run(this, [this] {
        computeTotals();
        reload();
    });
    tabs_->setCurrentIndex(0);
    showTotals();
    grids_[0]->setFocus();
}

void TrialBalanceScreen::computeTotals() {
    for (int tab = 0; tab < kTrialBalanceTabCount; ++tab) totals_[tab] = books_.trialBalanceTotals(tabAt(tab));
}

void TrialBalanceScreen::reload() {
    const BookHeading heading = books_.heading();
    periodFrom_->setText(heading.from.toString(QString::fromLatin1(kDateDisplay)));
    periodTo_->setText(heading.to.toString(QString::fromLatin1(kDateDisplay)));
    for (int tab = 0; tab < kTrialBalanceTabCount; ++tab) {
        const TrialBalanceTab statement = tabAt(tab);
        rows_[tab] = books_.trialBalanceRows(statement, zeroRows());
        QVector<QStringList> texts;
        for (const TrialBalanceRow& row : rows_[tab]) texts.push_back(trialBalanceTexts(row, statement));
        ReportGrid* grid = grids_[tab];
        grid->setRows(texts);
        // A chart without a manufacturing section has no use for its tab.
        if (statement == TrialBalanceTab::ManufacturingCost && zeroRows() == ZeroRows::Show)
            tabs_->setTabVisible(tab, !rows_[tab].empty());
        for (int i = 0; i < static_cast<int>(rows_[tab].size()); ++i) {
            const TrialBalanceRow& row = rows_[tab][i];
            if (row.hasSubAccounts())
                grid->paintRow(i, kSubAccountText, windowsColor(kSubAccountBackground));
            else if (statement != TrialBalanceTab::ManufacturingCost && row.FlgA.value_or(0) > 2)
                grid->paintRow(i, QColor(), windowsColor(kHeadingBackground));
        }
    }
}

void TrialBalanceScreen::showTotals() {
    const TrialBalanceTotals& totals = totals_[tabs_->currentIndex()];
    debitTotal_->setText(footerAmount(totals.debit));
    creditTotal_->setText(footerAmount(totals.credit));
}

ZeroRows TrialBalanceScreen::zeroRows() const {
    return zeroChoice_->checkedId() == 1 ? ZeroRows::Hide : ZeroRows::Show;
}

TrialBalanceTab TrialBalanceScreen::currentTab() const { return tabAt(tabs_->currentIndex()); }

const TrialBalanceRow* TrialBalanceScreen::currentRow() const {
    const int tab = tabs_->currentIndex();
    const int row = grids_[tab]->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_[tab].size())) return nullptr;
    return &rows_[tab][row];
}

void TrialBalanceScreen::periodClick() {
    PeriodDialog period(periods_, /*showAdjustmentChoice=*/true, this);
    Modal::run(period);
    ErrorBoundary::run(this, [this] {
        computeTotals();
        reload();
    });
    showTotals();
}

void TrialBalanceScreen::printAClick() {
    showPrintPreview(this, [this] { return printer_.trialBalanceA(currentTab(), zeroRows()); });
}

void TrialBalanceScreen::printBClick() {
    showPrintPreview(this, [this] { return printer_.trialBalanceB(currentTab(), zeroRows()); });
}

void TrialBalanceScreen::exportClick() { exportGridToExcel(this, currentGrid(), QString::fromUtf8(kCaption)); }

void TrialBalanceScreen::subAccountClick() {
    const TrialBalanceRow* row = currentRow();
    if (!row || !row->hasSubAccounts()) return;
    SubAccountSummaryScreen summary(books_, printer_, row->code, row->name, this);
    Modal::run(summary);
}

void TrialBalanceScreen::descriptionClick() {
    const TrialBalanceRow* row = currentRow();
    if (!row || !row->isPostingAccount()) return;
    DescriptionSummaryScreen summary(books_, printer_, row->code, row->name, this);
    Modal::run(summary);
}

}  // namespace mdr::ui
