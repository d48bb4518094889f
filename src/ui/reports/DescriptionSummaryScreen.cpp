#include "ui/reports/DescriptionSummaryScreen.h"

#include "common/TextRoutines.h"
#include "print/reports/BookPrinter.h"
#include "print/reports/SummaryReports.h"
#include "reports/BookReader.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/PrintPreview.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "摘要名による集計";
const char kZeroCaption[] = "残高合計0円";
const char kZeroShow[] = "表示する";
const char kZeroHide[] = "表示しない";
const char kPrint[] = "印      刷";
const char kDetailPrint[] = "仕訳明細印刷";
const char kExport[] = "エクセル出力";
const char kClose[] = "閉じる";
const int kWidths[] = {260, 56, 116, 116, 116, 116};

}  // namespace

DescriptionSummaryScreen::DescriptionSummaryScreen(BookReader& books, const print::BookPrinter& printer,
                                                   const QString& accountCode, const QString& accountName,
                                                   QWidget* parent)
    : QDialog(parent), books_(books), printer_(printer), key_(accountCode) {
    setObjectName(QStringLiteral("shisanhyou3"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(920, 560);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    heading_ = new QLabel(removeSpaces(accountName), this);
    heading_->setObjectName(QStringLiteral("heading"));
    QFont large = heading_->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    large.setBold(true);
    heading_->setFont(large);
    top->addWidget(heading_);
    top->addStretch();

    auto* zeroBox = new QGroupBox(QString::fromUtf8(kZeroCaption), this);
    zeroBox->setObjectName(QStringLiteral("zeroBox"));
    auto* zeroLayout = new QHBoxLayout(zeroBox);
    zeroLayout->setContentsMargins(8, 2, 8, 2);
    zeroChoice_ = new QButtonGroup(zeroBox);
    const char* const items[] = {kZeroShow, kZeroHide};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(items[i]), zeroBox);
        zeroChoice_->addButton(item, i);
        zeroLayout->addWidget(item);
    }
    zeroChoice_->button(0)->setChecked(true);
    connect(zeroChoice_, &QButtonGroup::idClicked, this, [this] { ErrorBoundary::run(this, [this] { reload(); }); });
    top->addWidget(zeroBox);

    print_ = new QPushButton(QString::fromUtf8(kPrint), this);
    print_->setObjectName(QStringLiteral("printButton"));
    detail_ = new QPushButton(QString::fromUtf8(kDetailPrint), this);
    detail_->setObjectName(QStringLiteral("detailButton"));
    export_ = new QPushButton(QString::fromUtf8(kExport), this);
    export_->setObjectName(QStringLiteral("exportButton"));
    auto* close = new QPushButton(QString::fromUtf8(kClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* button : {print_, detail_, export_, close}) {
        button->setAutoDefault(false);
        top->addWidget(button);
    }
    connect(print_, &QPushButton::clicked, this, &DescriptionSummaryScreen::printClick);
    connect(detail_, &QPushButton::clicked, this, &DescriptionSummaryScreen::detailClick);
    connect(export_, &QPushButton::clicked, this, &DescriptionSummaryScreen::exportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(top);

    grid_ = new ReportGrid(this);
    grid_->setObjectName(QStringLiteral("grid"));
    QVector<GridColumn> columns;
    const QStringList captions = descriptionSummaryCaptions();
    for (int i = 0; i < captions.size(); ++i) columns.push_back({captions.at(i), kWidths[i], i >= 1});
    grid_->setColumns(columns);
    layout->addWidget(grid_, 1);
    footer_ = new GridFooter(grid_, this);
    layout->addWidget(footer_);
}

void DescriptionSummaryScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        loadSummary();
    }
}

void DescriptionSummaryScreen::loadSummary() {
    ErrorBoundary::run(this, [this] {
        // The first opening after a computation also builds the description totals of every
        // account, which takes a while on a large journal.
        BusyCursor busy;
        books_.buildDescriptionDetails(key_);
        reload();
    });
}

void DescriptionSummaryScreen::reload() {
    rows_ = books_.descriptionSummaryRows(key_, zeroChoice_->checkedId() == 1);
    QVector<QStringList> texts;
    for (const DescriptionSummaryRow& row : rows_) texts.push_back(descriptionSummaryTexts(row));
    grid_->setRows(texts);
    footer_->setTexts(descriptionSummaryFooter(rows_));
}

void DescriptionSummaryScreen::printClick() {
    showPrintPreview(
        this, [this] { return printer_.descriptionSummary(key_, heading_->text(), zeroChoice_->checkedId() == 1); });
}

void DescriptionSummaryScreen::detailClick() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const QString description = rows_[row].description;
    showPrintPreview(this, [&] { return printer_.descriptionDetail(description); });
}

void DescriptionSummaryScreen::exportClick() { exportGridToExcel(this, grid_, QString::fromUtf8(kCaption)); }

}  // namespace mdr::ui
