#include "ui/reports/StatementsScreen.h"

#include "engine/AggregationPeriodService.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/SettlementReportScreen.h"
#include "ui/reports/StatementsPrintDialog.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "決算書";
const char kPeriodButton[] = "集計期間";
const char kPrint[] = "印　　刷";
const char kExport[] = "エクセル出力";
const char kSettlement[] = "決算報告書";
const char kClose[] = "閉じる";
const char kDateDisplay[] = "yyyy/MM/dd";

constexpr unsigned kHeadingBackground = 15597010;  // light blue

int columnWidth(const StatementColumn& column) {
    if (column.field == QLatin1String("code")) return 52;
    if (column.field == QStringLiteral("科目名")) return 260;
    if (column.field == QStringLiteral("比")) return 80;
    return 140;
}
}  // namespace

StatementsScreen::StatementsScreen(const StatementServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("kessansyo1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1100, 800);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    const PeriodDisplay period = addPeriodDisplay(top, this);
    periodFrom_ = period.from;
    periodTo_ = period.to;
    top->addSpacing(12);
    top->addWidget(addButton("periodButton", kPeriodButton, &StatementsScreen::choosePeriod));
    top->addWidget(addButton("printButton", kPrint, &StatementsScreen::openPrintConditions));
    top->addWidget(addButton("exportButton", kExport, &StatementsScreen::exportCurrentTab));
    top->addWidget(addButton("settlementButton", kSettlement, &StatementsScreen::openSettlementReport));
    top->addSpacing(12);

    zeroChoice_ = addZeroChoice(top, this, [this] { ErrorBoundary::run(this, [this] { reload(); }); });
    top->addStretch();
    QPushButton* close = addButton("closeButton", kClose, nullptr);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    for (int tab = 0; tab < kFinancialStatementCount; ++tab) {
        auto* grid = new ReportGrid(tabs_);
        grid->setObjectName(QStringLiteral("grid%1").arg(tab + 1));
        QVector<GridColumn> columns;
        for (const StatementColumn& column : statementColumns(financialStatementAt(tab)))
            columns.push_back(
                {column.caption, columnWidth(column), column.number, column.field == QStringLiteral("科目名")});
        grid->setColumns(columns);
        grids_[tab] = grid;
        tabs_->addTab(grid, statementTabCaption(financialStatementAt(tab)));
    }
    layout->addWidget(tabs_, 1);
}

QPushButton* StatementsScreen::addButton(const char* objectName, const char* caption,
                                         void (StatementsScreen::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    if (handler) connect(button, &QPushButton::clicked, this, handler);
    return button;
}

void StatementsScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    ErrorBoundary::run(this, [this] { reload(); });
    tabs_->setCurrentIndex(0);
    grids_[0]->setFocus();
}

void StatementsScreen::reload() {
    const StatementPeriod period = services_.book.period();
    periodFrom_->setText(period.from.toString(QString::fromLatin1(kDateDisplay)));
    periodTo_->setText(period.to.toString(QString::fromLatin1(kDateDisplay)));
    for (int tab = 0; tab < kFinancialStatementCount; ++tab) {
        const FinancialStatement statement = financialStatementAt(tab);
        rows_[tab] = services_.book.rows(statement, zeroRows());
        QVector<QStringList> texts;
        for (const StatementRow& row : rows_[tab]) texts.push_back(statementTexts(row, statement));
        ReportGrid* grid = grids_[tab];
        grid->setRows(texts);
        if (statement == FinancialStatement::ManufacturingCost) continue;
        for (int i = 0; i < static_cast<int>(rows_[tab].size()); ++i)
            if (rows_[tab][i].isHeading()) grid->paintRow(i, QColor(), windowsColor(kHeadingBackground));
    }
}

ZeroRows StatementsScreen::zeroRows() const { return zeroChoice_->checkedId() == 1 ? ZeroRows::Hide : ZeroRows::Show; }

void StatementsScreen::choosePeriod() {
    PeriodDialog period(services_.periods, /*showAdjustmentChoice=*/false, this);
    Modal::run(period);
    ErrorBoundary::run(this, [this] { reload(); });
}

void StatementsScreen::openPrintConditions() {
    StatementsPrintDialog conditions(services_.printSettings, services_.printer,
                                     financialStatementAt(tabs_->currentIndex()), this);
    Modal::run(conditions);
    // The conditions split the result lines into kamoku on opening.
    ErrorBoundary::run(this, [this] { reload(); });
}

void StatementsScreen::exportCurrentTab() {
    exportGridToExcel(this, grids_[tabs_->currentIndex()], QString::fromUtf8(kCaption));
}

void StatementsScreen::openSettlementReport() {
    SettlementReportScreen settlement(services_.settlement, services_.settlementPrinter, this);
    Modal::run(settlement);
    ErrorBoundary::run(this, [this] { reload(); });
}

}  // namespace mdr::ui
