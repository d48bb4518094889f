#include "ui/reports/LedgerScreen.h"

#include "engine/AggregationPeriodService.h"
#include "print/reports/LedgerPrinter.h"
#include "reports/LedgerService.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/AnySubAccountPicker.h"
#include "ui/reports/IndexLabelDialog.h"
#include "ui/reports/LedgerPrintDialog.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "総勘定元帳";
const char kAccountButton[] = "科目選択";
const char kSubAccountButton[] = "補助科目";
const char kPeriodButton[] = "期間変更";
const char kPrintButton[] = "印　　刷";
const char kCorrectButton[] = "伝票の訂正";
const char kExportButton[] = "エクセル出力";
const char kIndexButton[] = "インデックス";
const char kIndexHint[] = "インデックスのタックシール印刷";
const char kClose[] = "閉じる";
const char kPeriodBetween[] = "～";
const char kPeriodNote[] = "日付を変更した場合は「期間変更」ボタンを押して、再計算をしてください。";
const char kLineCount[] = "件数";
const char kCumulativeTotals[] = "累計合計";
const char kNoAccount[] = "00000";
const char kDateDisplay[] = "yyyy/MM/dd";

constexpr unsigned kSummaryBackground = 15597010;
const QColor kSummaryText(Qt::red);
const int kColumnWidths[] = {70, 44, 90, 50, 130, 230, 170, 110, 110, 120};
}  // namespace

LedgerScreen::LedgerScreen(LedgerService& ledgers, const print::LedgerPrinter& printer,
                           AggregationPeriodService& periods, PickerQueries pickers,
                           std::function<void(int)> correctVoucher, QWidget* parent)
    : QDialog(parent),
      ledgers_(ledgers),
      printer_(printer),
      periods_(periods),
      pickers_(pickers),
      correctVoucher_(std::move(correctVoucher)) {
    setObjectName(QStringLiteral("motocyou"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1200, 800);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto readOnly = [this](const char* name, int width) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(width);
        return edit;
    };
    periodFrom_ = readOnly("periodFrom", 96);
    periodTo_ = readOnly("periodTo", 96);
    periodFrom_->setAlignment(Qt::AlignCenter);
    periodTo_->setAlignment(Qt::AlignCenter);
    accountName_ = readOnly("accountName", 150);
    subAccountName_ = readOnly("subAccountName", 130);
    top->addWidget(periodFrom_);
    top->addWidget(new QLabel(QString::fromUtf8(kPeriodBetween), this));
    top->addWidget(periodTo_);
    top->addSpacing(8);
    top->addWidget(accountName_);
    top->addWidget(subAccountName_);
    top->addSpacing(8);
    top->addWidget(addButton("accountButton", kAccountButton, &LedgerScreen::chooseAccount));
    top->addWidget(addButton("subAccountButton", kSubAccountButton, &LedgerScreen::chooseSubAccount));
    top->addWidget(addButton("periodButton", kPeriodButton, &LedgerScreen::changePeriod));
    top->addWidget(addButton("printButton", kPrintButton, &LedgerScreen::printLedger));
    top->addWidget(addButton("correctButton", kCorrectButton, &LedgerScreen::correctCurrentVoucher));
    top->addWidget(addButton("exportButton", kExportButton, &LedgerScreen::exportList));
    QPushButton* index = addButton("indexButton", kIndexButton, &LedgerScreen::printIndexLabels);
    index->setToolTip(QString::fromUtf8(kIndexHint));
    top->addWidget(index);
    top->addStretch();
    QPushButton* close = addButton("closeButton", kClose, nullptr);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    layout->addLayout(top);

    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QString::fromUtf8(kLineCount), this));
    lineCount_ = new QLabel(this);
    lineCount_->setObjectName(QStringLiteral("lineCount"));
    lineCount_->setFrameShape(QFrame::Panel);
    lineCount_->setFrameShadow(QFrame::Sunken);
    lineCount_->setMinimumWidth(70);
    lineCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    second->addWidget(lineCount_);
    second->addSpacing(12);
    const std::pair<const char*, const char*> moves[] = {
        {"firstButton", "|◀"}, {"priorButton", "◀"}, {"nextButton", "▶"}, {"lastButton", "▶|"}};
    for (const auto& [name, caption] : moves) {
        auto* move = addButton(name, caption, nullptr);
        move->setFixedWidth(36);
        second->addWidget(move);
    }
    connect(buttons_.at(QStringLiteral("firstButton")), &QPushButton::clicked, this, [this] { moveTo(0); });
    connect(buttons_.at(QStringLiteral("priorButton")), &QPushButton::clicked, this,
            [this] { moveTo(grid_->currentRow() - 1); });
    connect(buttons_.at(QStringLiteral("nextButton")), &QPushButton::clicked, this,
            [this] { moveTo(grid_->currentRow() + 1); });
    connect(buttons_.at(QStringLiteral("lastButton")), &QPushButton::clicked, this,
            [this] { moveTo(grid_->rowCount() - 1); });
    second->addSpacing(16);
    auto* note = new QLabel(QString::fromUtf8(kPeriodNote), this);
    note->setObjectName(QStringLiteral("periodNote"));
    second->addWidget(note);
    second->addStretch();
    // "累計合計": kept hidden; every build gives it the period's sums and the final balance.
    cumulativeTotals_ = new QFrame(this);
    cumulativeTotals_->setObjectName(QStringLiteral("cumulativeTotals"));
    auto* totals = new QHBoxLayout(cumulativeTotals_);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->addWidget(new QLabel(QString::fromUtf8(kCumulativeTotals), cumulativeTotals_));
    for (const char* name : {"cumulativeDebit", "cumulativeCredit", "cumulativeBalance"}) {
        auto* figure = new QLabel(cumulativeTotals_);
        figure->setObjectName(QString::fromLatin1(name));
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(figure);
    }
    cumulativeTotals_->hide();
    second->addWidget(cumulativeTotals_);
    layout->addLayout(second);

    grid_ = new ReportGrid(this);
    grid_->setObjectName(QStringLiteral("grid"));
    QVector<GridColumn> columns;
    const QStringList captions = ledgerCaptions();
    for (int i = 0; i < captions.size(); ++i) columns.push_back({captions[i], kColumnWidths[i], i == 0 || i >= 7});
    grid_->setColumns(columns);
    grid_->setStyleSheet(
        QStringLiteral("QTableWidget { selection-background-color: yellow; selection-color: black; }"));
    layout->addWidget(grid_, 1);
}

QPushButton* LedgerScreen::addButton(const char* objectName, const char* caption, void (LedgerScreen::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    if (handler)
        connect(button, &QPushButton::clicked, this,
                ErrorBoundary::guard(this, [this, handler] { (this->*handler)(); }));
    buttons_[button->objectName()] = button;
    return button;
}

QPushButton* LedgerScreen::button(const QString& objectName) const {
    auto found = buttons_.find(objectName);
    return found == buttons_.end() ? nullptr : found->second;
}

void LedgerScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    setWindowTitle(ledgers_.unitName().isEmpty() ? QString::fromUtf8(kCaption) : ledgers_.unitName());
    chooseAccount();
}

void LedgerScreen::chooseAccount() {
    AccountPicker picker(pickers_, this);
    const std::optional<AccountChoice> choice =
        picker.pick(request_.accountCode.isEmpty() ? QString::fromLatin1(kNoAccount) : request_.accountCode);
    if (!choice) return;
    LedgerRequest request;
    request.accountCode = choice->code;
    subName_.clear();
    showListing(request);
}

void LedgerScreen::chooseSubAccount() {
    AnySubAccountPicker picker(pickers_, this);
    const std::optional<SubAccountChoice> choice = picker.pick(request_.accountCode, request_.subCode);
    if (!choice) return;
    LedgerRequest request;
    request.kind = LedgerKind::SubAccount;
    request.accountCode = choice->accountCode;
    request.subCode = choice->subCode;
    subName_ = choice->subName;
    showListing(request);
}

void LedgerScreen::showListing(const LedgerRequest& request) {
    request_ = request;
    if (request.kind == LedgerKind::Account) subName_.clear();
    ErrorBoundary::run(this, [this] {
        BusyCursor busy;
        if (request_.kind == LedgerKind::Account) {
            accountName_->setText(ledgers_.accountName(request_.accountCode).trimmed());
            subAccountName_->clear();
        } else {
            accountName_->clear();
            subAccountName_->setText(subName_);
        }
        rebuild();
    });
}

void LedgerScreen::rebuild() {
    const LedgerRules rules = ledgers_.rules();
    periodFrom_->setText(rules.from.toString(QString::fromLatin1(kDateDisplay)));
    periodTo_->setText(rules.to.toString(QString::fromLatin1(kDateDisplay)));
    ledger_ = ledgers_.build(request_);
    rows_ = ledger_.allRows();
    QVector<QStringList> texts;
    texts.reserve(static_cast<qsizetype>(rows_.size()));
    for (const Ledger::RowRef& ref : rows_) texts.push_back(ref.group->rowTexts(*ref.row));
    grid_->setRows(texts);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (!rows_[i].row->isVoucherLine()) grid_->paintRow(i, kSummaryText, windowsColor(kSummaryBackground));
    lineCount_->setText(QString::number(ledger_.lineCount()));
    const LedgerGroup* last = ledger_.groups.empty() ? nullptr : &ledger_.groups.back();
    const std::pair<const char*, Money> figures[] = {{"cumulativeDebit", last ? last->debitTotal : Money()},
                                                     {"cumulativeCredit", last ? last->creditTotal : Money()},
                                                     {"cumulativeBalance", last ? last->closing : Money()}};
    for (const auto& [name, amount] : figures)
        cumulativeTotals_->findChild<QLabel*>(QString::fromLatin1(name))->setText(cumulativeTotalText(amount));
}

void LedgerScreen::moveTo(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
}

void LedgerScreen::changePeriod() {
    PeriodDialog period(periods_, /*showAdjustmentChoice=*/false, this);
    if (Modal::run(period) != QDialog::Accepted) return;
    chooseAccount();
}

void LedgerScreen::printLedger() {
    print::LedgerPrintChoices choices;
    choices.screen = request_;
    choices.screenSubName = subName_;
    LedgerPrintDialog dialog(printer_, pickers_, choices, this);
    Modal::run(dialog);
}

void LedgerScreen::correctCurrentVoucher() {
    const int current = grid_->currentRow();
    if (current < 0 || current >= static_cast<int>(rows_.size()) || !rows_[current].row->isVoucherLine()) return;
    const int voucherNo = rows_[current].row->voucherNo;
    // The entry screen opens modally over the ledger (hiding a dialog would end its own modal run).
    ErrorBoundary::run(this, [&] { correctVoucher_(voucherNo); });
    LedgerRequest request;
    request.accountCode = request_.accountCode;
    showListing(request);
    moveTo(std::min(current, grid_->rowCount() - 1));
}

void LedgerScreen::exportList() { exportGridToExcel(this, grid_, QString::fromUtf8(kCaption)); }

void LedgerScreen::printIndexLabels() {
    IndexLabelDialog dialog(printer_, this);
    Modal::run(dialog);
}

}  // namespace mdr::ui
