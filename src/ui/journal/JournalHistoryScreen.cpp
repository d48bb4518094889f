/*
 * A history dialog that lists voucher correction and deletion records, filtered by recorded date
 * range, voucher number and operation, and can print them, export the grid to Excel and run a
 * chain verification. The constructor builds the criteria row and a read-only table backed by a
 * QStandardItemModel, wires the buttons, then searches at once. filter() turns the current
 * criteria into a HistoryFilter. search() and print() both pass that filter to the history
 * service. search() keeps the result in records_ and rebuilds the model, while print() queries
 * again for the preview.
 */
#include "ui/journal/JournalHistoryScreen.h"

#include "print/reports/JournalHistoryReport.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/PrintPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kTitle[] = "訂正・削除履歴";
const char kPeriod[] = "記録日";
const char kRangeMark[] = "～";
const char kVoucher[] = "伝票番号";
const char kOperation[] = "処理";
const char kAnyOperation[] = "すべて";
const char kSearch[] = "検　索";
const char kPrint[] = "印　刷";
const char kExcel[] = "エクセル出力";
const char kVerify[] = "改ざん検査";
const char kClose[] = "閉じる";
const char kLate[] = "遅延";
// kColumns and kColumnWidths are read with the same column index up to the model's column count,
// which comes from std::size(kColumns), so both arrays must keep the same eight entries in the
// same order.
const char* const kColumns[] = {"記録", "日時", "処理", "伝票", "区分", "遅延", "訂正前", "訂正後"};
// The operation column holds the longest operation name ("CSV取込（全件置換）") whole.
constexpr int kColumnWidths[] = {45, 150, 170, 45, 45, 40, 345, 345};

}  // namespace

JournalHistoryScreen::JournalHistoryScreen(const JournalHistoryService& history, std::optional<qint64> voucher,
                                           QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("JournalHistory"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(1200, 700);
    auto* layout = new QVBoxLayout(this);

    auto* criteria = new QHBoxLayout;
    auto caption = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    // The default range runs from one month back to today; addMonths clamps the day, so on the
    // 31st the start falls on the previous month's last day.
    from_ = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    from_->setObjectName(QStringLiteral("EditFrom"));
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName(QStringLiteral("EditTo"));
    for (QDateEdit* date : {from_, to_}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    voucher_ = new QLineEdit(this);
    voucher_->setObjectName(QStringLiteral("EditVoucher"));
    voucher_->setFixedWidth(90);
    // Only digits are accepted, at most nine, and empty is allowed, so the field can be cleared
    // and toLongLong stays within qint64.
    voucher_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), voucher_));
    if (voucher) voucher_->setText(QString::number(*voucher));
    operation_ = new QComboBox(this);
    operation_->setObjectName(QStringLiteral("ComboOperation"));
    // The first entry carries an empty string as its data; the others show the operation's label
    // but carry the operation name, which filter() reads back through currentData().
    operation_->addItem(QString::fromUtf8(kAnyOperation), QString());
    for (const QString& name : historyOperations()) operation_->addItem(historyOperationLabel(name), name);
    criteria->addWidget(caption(kPeriod));
    criteria->addWidget(from_);
    criteria->addWidget(caption(kRangeMark));
    criteria->addWidget(to_);
    criteria->addSpacing(12);
    criteria->addWidget(caption(kVoucher));
    criteria->addWidget(voucher_);
    criteria->addSpacing(12);
    criteria->addWidget(caption(kOperation));
    criteria->addWidget(operation_);
    criteria->addStretch(1);
    auto button = [this, criteria](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        criteria->addWidget(b);
        return b;
    };
    QPushButton* search = button("BtnSearch", kSearch);
    QPushButton* print = button("BtnPrint", kPrint);
    QPushButton* excel = button("BtnExcel", kExcel);
    QPushButton* verify = button("BtnVerify", kVerify);
    QPushButton* close = button("BtnClose", kClose);
    layout->addLayout(criteria);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("GridHistory"));
    model_ = new QStandardItemModel(0, static_cast<int>(std::size(kColumns)), this);
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColumns[c]));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    for (int c = 0; c < model_->columnCount(); ++c) grid_->setColumnWidth(c, kColumnWidths[c]);
    layout->addWidget(grid_, 1);

    // Search, print and verify run through ErrorBoundary::guard; the Excel export is connected
    // directly.
    connect(search, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { this->search(); }));
    connect(print, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { this->print(); }));
    connect(excel, &QPushButton::clicked, this, [this] { exportGridToExcel(this, grid_, QString::fromUtf8(kTitle)); });
    connect(verify, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { verifyChain(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The last month's records show at once; with a voucher given, its whole history.
    if (voucher) from_->setDate(QDate(2000, 1, 1));
    ErrorBoundary::run(this, [this] { this->search(); });
}

// The validator leaves only digits or nothing, so toLongLong fails only on an empty field, and
// then filter.voucher stays unset. For example, "0042" becomes 42.
HistoryFilter JournalHistoryScreen::filter() const {
    HistoryFilter filter;
    filter.from = from_->date();
    filter.to = to_->date();
    bool ok = false;
    const qint64 number = voucher_->text().trimmed().toLongLong(&ok);
    if (ok) filter.voucher = number;
    filter.operation = operation_->currentData().toString();
    return filter;
}

void JournalHistoryScreen::search() {
    BusyCursor busy;
    records_ = history_.records(filter());
    // Old rows are removed before appending, so repeated searches never accumulate rows.
    model_->removeRows(0, model_->rowCount());
    for (const HistoryRecord& record : records_) {
        QList<QStandardItem*> row;
        // cell appends to the row captured by reference, so the calls below must stay in kColumns
        // order. AlignTop keeps short cells level with the multi-line before and after cells.
        auto cell = [&](const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
            auto* item = new QStandardItem(text);
            item->setTextAlignment(alignment | Qt::AlignTop);
            row << item;
        };
        cell(QString::number(record.id), Qt::AlignRight);
        cell(record.at);
        cell(historyOperationLabel(record.operation));
        cell(record.voucher ? QString::number(*record.voucher) : QString(), Qt::AlignRight);
        cell(historyKindLabel(record.kind), Qt::AlignHCenter);
        cell(record.late ? QString::fromUtf8(kLate) : QString(), Qt::AlignHCenter);
        // Each image description becomes one text line. With word wrap off, lines break only at
        // these newlines, and resizeRowsToContents then makes each row as tall as its longest
        // list.
        cell(describeHistoryImages(record.before).join(QLatin1Char('\n')));
        cell(describeHistoryImages(record.after).join(QLatin1Char('\n')));
        model_->appendRow(row);
    }
    grid_->resizeRowsToContents();
    // The first row is selected only when the search returned something.
    if (!records_.empty()) grid_->setCurrentIndex(model_->index(0, 0));
}

void JournalHistoryScreen::print() {
    // The records are fetched again with the current criteria rather than taken from records_, so
    // criteria changed since the last search apply to the printout.
    const std::vector<HistoryRecord> records = history_.records(filter());
    const ReportHeading heading = history_.heading();
    showPrintPreview(this, [&] { return print::runJournalHistoryPrint(heading, records); });
}

void JournalHistoryScreen::verifyChain() {
    // The immediately invoked lambda limits BusyCursor to the verify call, so the normal cursor is
    // back before a message box opens.
    const HistoryVerification check = [this] {
        BusyCursor busy;
        return history_.verify();
    }();
    // The else branch dereferences firstBroken, so verify() must set it whenever whole() is false.
    if (check.whole())
        Dialogs::inform(this, QString::fromUtf8(kHistoryWhole).arg(check.records));
    else
        Dialogs::error(this, QString::fromUtf8(kHistoryBroken).arg(*check.firstBroken));
}

}  // namespace mdr::ui
