#include "ui/reports/SubAccountSummaryScreen.h"

#include "print/reports/BookPrinter.h"
#include "reports/BookReader.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PrintPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "補助科目集計";
const char kPrint[] = "印      刷";
const char kExport[] = "エクセル出力";
const char kClose[] = "閉じる";
const int kWidths[] = {80, 190, 120, 120, 120, 120};
}  // namespace

SubAccountSummaryScreen::SubAccountSummaryScreen(const BookReader& books, const print::BookPrinter& printer,
                                                 const QString& accountCode, const QString& accountName,
                                                 QWidget* parent)
    : QDialog(parent), books_(books), printer_(printer), accountCode_(accountCode) {
    setObjectName(QStringLiteral("shisanhyou2"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(860, 520);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    heading_ = new QLabel(accountName, this);
    heading_->setObjectName(QStringLiteral("heading"));
    QFont large = heading_->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    large.setBold(true);
    heading_->setFont(large);
    top->addWidget(heading_);
    top->addStretch();
    print_ = new QPushButton(QString::fromUtf8(kPrint), this);
    print_->setObjectName(QStringLiteral("printButton"));
    export_ = new QPushButton(QString::fromUtf8(kExport), this);
    export_->setObjectName(QStringLiteral("exportButton"));
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* button : {print_, export_, close}) {
        button->setAutoDefault(false);
        top->addWidget(button);
    }
    connect(print_, &QPushButton::clicked, this, &SubAccountSummaryScreen::printClick);
    connect(export_, &QPushButton::clicked, this, &SubAccountSummaryScreen::exportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(top);

    grid_ = new ReportGrid(this);
    grid_->setObjectName(QStringLiteral("grid"));
    QVector<GridColumn> columns;
    const QStringList captions = subAccountSummaryCaptions();
    for (int i = 0; i < captions.size(); ++i) columns.push_back({captions.at(i), kWidths[i], i >= 2});
    grid_->setColumns(columns);
    layout->addWidget(grid_, 1);
    footer_ = new GridFooter(grid_, this);
    layout->addWidget(footer_);

    ErrorBoundary::run(this, [this] {
        const std::vector<SubAccountSummaryRow> rows = books_.subAccountSummaryRows(accountCode_);
        QVector<QStringList> texts;
        for (const SubAccountSummaryRow& row : rows) texts.push_back(subAccountSummaryTexts(row));
        grid_->setRows(texts);
        footer_->setTexts(subAccountSummaryFooter(rows));
    });
}

void SubAccountSummaryScreen::printClick() {
    showPrintPreview(this, [this] { return printer_.subAccountSummary(accountCode_, heading_->text()); });
}

void SubAccountSummaryScreen::exportClick() { exportGridToExcel(this, grid_, QString::fromUtf8(kCaption)); }

}  // namespace mdr::ui
