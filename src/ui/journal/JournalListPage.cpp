#include "ui/journal/JournalListPage.h"

#include "journal/JournalBrowser.h"
#include "ui/journal/JournalTableModels.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kTitle[] = "仕訳一覧表";
const char kPeriod[] = "期間集計";
const char kAllLines[] = "すべての一覧表";
const char kByNumber[] = "伝票番号";
const char kByDate[] = "日　付";
const char kExcel[] = "エクセル出力";
const char kRangeMark[] = "～";

}  // namespace

JournalListPage::JournalListPage(const JournalBrowser& browser, QWidget* parent) : QWidget(parent), browser_(browser) {
    setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("DateTimePicker1"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* date : {from_, to_}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    top->addWidget(from_);
    top->addWidget(new QLabel(QString::fromUtf8(kRangeMark), this));
    top->addWidget(to_);
    QPushButton* period = makeJournalPageButton(this, "BtnPeriod", kPeriod);
    connect(period, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { listPeriod(); }));
    top->addWidget(period);
    top->addSpacing(20);

    auto* order = new QGroupBox(QString::fromUtf8(kAllLines), this);
    order->setObjectName(QStringLiteral("RadioGroup1"));
    auto* orderLayout = new QHBoxLayout(order);
    orderLayout->setContentsMargins(6, 2, 6, 2);
    order_ = new QButtonGroup(order);
    order_->setExclusive(true);
    auto* byNumber = new QRadioButton(QString::fromUtf8(kByNumber), order);
    byNumber->setObjectName(QStringLiteral("RadioByNumber"));
    auto* byDate = new QRadioButton(QString::fromUtf8(kByDate), order);
    byDate->setObjectName(QStringLiteral("RadioByDate"));
    order_->addButton(byNumber, 0);
    order_->addButton(byDate, 1);
    orderLayout->addWidget(byNumber);
    orderLayout->addWidget(byDate);
    connect(order_, &QButtonGroup::idClicked, this, ErrorBoundary::guard(this, [this](int id) { listAll(id); }));
    top->addWidget(order);
    top->addSpacing(20);
    QPushButton* excel = makeJournalPageButton(this, "BtnListExcel", kExcel);
    top->addWidget(excel);
    top->addStretch(1);
    layout->addLayout(top);

    grid_ = makeJournalTable(this, "DBGrid1");
    model_ = new JournalLinesModel(this);
    grid_->setModel(model_);
    for (int c = 0; c < model_->columnCount(); ++c) grid_->setColumnWidth(c, JournalLinesModel::columnWidth(c));
    layout->addWidget(grid_, 1);
    connect(excel, &QPushButton::clicked, this, [this] { exportGridToExcel(this, grid_, QString::fromUtf8(kTitle)); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowSelected(current.row()); });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (const JournalLine* line = model_->line(index.row())) emit dateClicked(line->hizuke);
    });
}

void JournalListPage::resetDates(QDate today) {
    from_->setDate(today);
    to_->setDate(today);
}

void JournalListPage::uncheckOrder() {
    order_->setExclusive(false);
    for (QAbstractButton* button : order_->buttons()) button->setChecked(false);
    order_->setExclusive(true);
}

void JournalListPage::forget() {
    uncheckOrder();
    model_->setLines({});
}

void JournalListPage::entered() {
    if (order_->checkedId() == -1) ErrorBoundary::run(this, [this] { listPeriod(); });
    grid_->setFocus();
    rowSelected(grid_->currentIndex().row());
}

void JournalListPage::rowSelected(int row) {
    if (const JournalLine* line = model_->line(row))
        emit voucherSelected(line->SNo);
    else if (model_->rowCount() == 0)
        emit voucherSelected(std::nullopt);
}

void JournalListPage::listPeriod() {
    model_->setLines(browser_.linesBetween(from_->date(), to_->date()));
    uncheckOrder();
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    rowSelected(grid_->currentIndex().row());
}

void JournalListPage::listAll(int order) {
    int sno = 0, subNo = 0;
    if (const JournalLine* line = model_->line(grid_->currentIndex().row())) {
        sno = line->SNo;
        subNo = line->Sub_No;
    }
    model_->setLines(browser_.allLines(order == 1));
    if (QAbstractButton* button = order_->button(order)) button->setChecked(true);
    int row = model_->find(sno, subNo);
    if (row < 0 && entryDate) row = model_->findDate(entryDate());
    if (row < 0) row = model_->rowCount() - 1;
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
    rowSelected(row);
}

}  // namespace mdr::ui
