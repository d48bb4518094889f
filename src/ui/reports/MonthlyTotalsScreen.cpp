#include "ui/reports/MonthlyTotalsScreen.h"

#include "print/reports/MonthlyChart.h"
#include "print/reports/MonthlyTotalsReport.h"
#include "ui/reports/MonthlyChartView.h"
#include "ui/reports/MonthlyTotalsPrintDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "tukibetu";
const char kScreenName[] = "月別集計";
const char kViewCaption[] = "";
const char kZeroCaption[] = "0円印刷";
const char kZeroShow[] = "する";
const char kZeroHide[] = "しない";
const char kPrint[] = "印　　刷";
const char kExport[] = "エクセル出力";
const char kClose[] = "閉じる";
const char kChartTabCaption[] = "グラフ";
const char kSaveChart[] = "画像保存";
const char kChartTitle[] = "月別集計　グラフ";
const char kPngFilter[] = "PNG (*.png)";

constexpr unsigned kHeadingBackground = 15597010;  // light blue

int columnWidth(int column) {
    if (column == 0) return 44;
    if (column == 1) return 160;
    return 76;
}
}  // namespace

MonthlyTotalsScreen::MonthlyTotalsScreen(MonthlyTotals& totals, MonthlyPrintSettings& printSettings,
                                         const print::MonthlyTotalsPrinter& printer, QWidget* parent)
    : QDialog(parent), totals_(totals), printSettings_(printSettings), printer_(printer) {
    setObjectName(QStringLiteral("tukibetu"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1280, 800);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto radioGroup = [this, top](const char* objectName, const char* caption, std::initializer_list<QString> items) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Box"));
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(8, 2, 8, 2);
        auto* group = new QButtonGroup(box);
        group->setObjectName(QString::fromLatin1(objectName));
        int id = 0;
        for (const QString& item : items) {
            auto* button = new QRadioButton(item, box);
            group->addButton(button, id++);
            boxLayout->addWidget(button);
        }
        group->button(0)->setChecked(true);
        top->addWidget(box);
        return group;
    };
    viewChoice_ = radioGroup("viewChoice", kViewCaption,
                             {monthlyViewText(MonthlyView::Movement), monthlyViewText(MonthlyView::Cumulative)});
    connect(viewChoice_, &QButtonGroup::idClicked, this, [this] { recompute(); });
    zeroChoice_ = radioGroup("zeroChoice", kZeroCaption, {QString::fromUtf8(kZeroShow), QString::fromUtf8(kZeroHide)});
    connect(zeroChoice_, &QButtonGroup::idClicked, this, [this] { ErrorBoundary::run(this, [this] { reload(); }); });
    top->addSpacing(12);
    top->addWidget(addButton(this, "printButton", kPrint, &MonthlyTotalsScreen::printClick));
    top->addWidget(addButton(this, "exportButton", kExport, &MonthlyTotalsScreen::exportClick));
    top->addStretch();
    QPushButton* close = addButton(this, "closeButton", kClose, nullptr);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    for (int tab = 0; tab < kMonthlyStatementCount; ++tab) {
        auto* grid = new ReportGrid(tabs_);
        grid->setObjectName(QStringLiteral("grid%1").arg(tab + 1));
        grids_[tab] = grid;
        tabs_->addTab(grid, monthlyStatementName(monthlyStatementAt(tab)));
    }
    auto* chartPage = new QWidget(tabs_);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chart_ = new MonthlyChartView(chartPage);
    chart_->setObjectName(QStringLiteral("chart"));
    chartLayout->addWidget(chart_, 1);
    auto* chartButtons = new QHBoxLayout;
    chartButtons->addStretch();
    chartButtons->addWidget(addButton(chartPage, "saveChartButton", kSaveChart, &MonthlyTotalsScreen::saveChartClick));
    chartLayout->addLayout(chartButtons);
    tabs_->addTab(chartPage, QString::fromUtf8(kChartTabCaption));
    layout->addWidget(tabs_, 1);
}

QPushButton* MonthlyTotalsScreen::addButton(QWidget* parent, const char* objectName, const char* caption,
                                            void (MonthlyTotalsScreen::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    if (handler) connect(button, &QPushButton::clicked, this, handler);
    buttons_[button->objectName()] = button;
    return button;
}

QPushButton* MonthlyTotalsScreen::button(const QString& objectName) const {
    auto found = buttons_.find(objectName);
    return found == buttons_.end() ? nullptr : found->second;
}

MonthlyView MonthlyTotalsScreen::view() const {
    return viewChoice_->checkedId() == 1 ? MonthlyView::Cumulative : MonthlyView::Movement;
}

void MonthlyTotalsScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        recompute();
        tabs_->setCurrentIndex(0);
        grids_[0]->setFocus();
    }
}

void MonthlyTotalsScreen::recompute() {
    ErrorBoundary::run(this, [this] {
        BusyCursor busy;
        totals_.compute(view());
        reload();
    });
}

void MonthlyTotalsScreen::reload() {
    const bool hideZero = zeroChoice_->checkedId() == 1;
    QVector<GridColumn> columns{{QStringLiteral("code"), columnWidth(0), false},
                                {QStringLiteral("科目名"), columnWidth(1), false, true}};
    for (const QString& caption : totals_.captions()) columns.push_back({caption, columnWidth(2), true});
    columns.push_back({QString::fromUtf8(kMonthlyTotalCaption), columnWidth(2) + 12, true});
    for (int tab = 0; tab < kMonthlyStatementCount; ++tab) {
        rows_[tab] = totals_.rows(monthlyStatementAt(tab), hideZero);
        QVector<QStringList> texts;
        for (const MonthlyRow& row : rows_[tab]) texts.push_back(monthlyTexts(row));
        ReportGrid* grid = grids_[tab];
        grid->setColumns(columns);
        grid->setRows(texts);
        // A chart without a manufacturing section has no use for its tab.
        if (monthlyStatementAt(tab) == MonthlyStatement::ManufacturingCost && !hideZero)
            tabs_->setTabVisible(tab, !rows_[tab].empty());
        for (int i = 0; i < static_cast<int>(rows_[tab].size()); ++i)
            if (!rows_[tab][i].isPostingAccount()) grid->paintRow(i, Qt::black, windowsColor(kHeadingBackground));
    }
    chart_->setData(totals_.chartData(view()));
}

void MonthlyTotalsScreen::printClick() {
    const int tab = tabs_->currentIndex();
    if (tab == kChartTab) {
        print::previewMonthlyChart(this, chart_->data(), QString::fromUtf8(kChartTitle), Modal::run);
        return;
    }
    MonthlyTotalsPrintDialog dialog(printSettings_, printer_, view(), monthlyStatementAt(tab), this);
    Modal::run(dialog);
}

void MonthlyTotalsScreen::exportClick() {
    const int tab = tabs_->currentIndex();
    // The manufacturing statement and the chart have no export.
    if (tab != static_cast<int>(MonthlyStatement::BalanceSheet) &&
        tab != static_cast<int>(MonthlyStatement::IncomeStatement))
        return;
    exportGridToExcel(this, grids_[tab], QString::fromUtf8(kScreenName));
}

void MonthlyTotalsScreen::saveChartClick() {
    QFileDialog dialog(this, QString::fromUtf8(kSaveChart));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(kPngFilter));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(QString::fromUtf8(kScreenName) + QStringLiteral(".png"));
    if (Modal::run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    ErrorBoundary::run(this, [&] {
        const Outcome saved = print::saveMonthlyChart(file, chart_->data());
        if (!saved.ok()) Dialogs::show(this, saved);
    });
}

}  // namespace mdr::ui
