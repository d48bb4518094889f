#include "ui/journal/JournalSearchPage.h"

#include "common/Money.h"
#include "common/TextRoutines.h"
#include "journal/JournalBrowser.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/journal/JournalTableModels.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kTitle[] = "仕訳検索";
const char kDebitCode[] = "借方コード";
const char kCreditCode[] = "貸方コード";
const char kDescription[] = "摘要名";
const char kAmountRange[] = "金額範囲";
const char kDateRange[] = "期間範囲";
const char kRun[] = "実　行";
const char kExcel[] = "エクセル出力";
const char kRangeMark[] = "～";
const char kAmountHint[] = "検索する金額を入れてください。";
const char kCounterparty[] = "取引先";
const char kCounterpartyHint[] = "摘要の中を全角・半角、ひらがな・カタカナの区別なく探します。";

}  // namespace

JournalSearchPage::JournalSearchPage(const JournalBrowser& browser, PickerQueries pickerQueries, int accountCodeLength,
                                     QWidget* parent)
    : QWidget(parent), browser_(browser), pickerQueries_(pickerQueries), accountCodeLength_(accountCodeLength) {
    setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(3);
    auto codeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(70);
        e->setMaxLength(5);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        return e;
    };
    auto nameLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(160);
        return l;
    };
    auto amountEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(110);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,13}")), e));
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        return e;
    };
    debitCode_ = codeEdit("EditDebitCode");
    debitName_ = nameLabel("LabelDebitName");
    creditCode_ = codeEdit("EditCreditCode");
    creditName_ = nameLabel("LabelCreditName");
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("EditDescription"));
    description_->setFixedWidth(280);
    counterparty_ = new QLineEdit(this);
    counterparty_->setObjectName(QStringLiteral("EditCounterparty"));
    counterparty_->setFixedWidth(280);
    amountFrom_ = amountEdit("EditAmountFrom");
    amountTo_ = amountEdit("EditAmountTo");
    from_ = new QDateEdit(this);
    from_->setObjectName(QStringLiteral("DateTimePicker3"));
    to_ = new QDateEdit(this);
    to_->setObjectName(QStringLiteral("DateTimePicker4"));
    for (QDateEdit* date : {from_, to_}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    auto caption = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    form->addWidget(caption(kDebitCode), 0, 0);
    form->addWidget(debitCode_, 0, 1);
    form->addWidget(debitName_, 0, 2, 1, 3);
    form->addWidget(caption(kCreditCode), 1, 0);
    form->addWidget(creditCode_, 1, 1);
    form->addWidget(creditName_, 1, 2, 1, 3);
    form->addWidget(caption(kDescription), 2, 0);
    form->addWidget(description_, 2, 1, 1, 4);
    form->addWidget(caption(kCounterparty), 3, 0);
    auto* counterparty = new QHBoxLayout;
    counterparty->addWidget(counterparty_);
    counterparty->addWidget(caption(kCounterpartyHint));
    counterparty->addStretch(1);
    form->addLayout(counterparty, 3, 1, 1, 4);
    form->addWidget(caption(kAmountRange), 4, 0);
    auto* amounts = new QHBoxLayout;
    amounts->addWidget(amountFrom_);
    amounts->addWidget(caption(kRangeMark));
    amounts->addWidget(amountTo_);
    amounts->addWidget(caption(kAmountHint));
    amounts->addStretch(1);
    form->addLayout(amounts, 4, 1, 1, 4);
    form->addWidget(caption(kDateRange), 5, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(from_);
    dates->addWidget(caption(kRangeMark));
    dates->addWidget(to_);
    dates->addStretch(1);
    form->addLayout(dates, 5, 1, 1, 4);
    QPushButton* run = makeJournalPageButton(this, "BtnSearch", kRun);
    QPushButton* excel = makeJournalPageButton(this, "BtnSearchExcel", kExcel);
    form->addWidget(run, 6, 1);
    form->addWidget(excel, 6, 2, Qt::AlignLeft);
    form->setColumnStretch(5, 1);
    layout->addLayout(form);

    grid_ = makeJournalTable(this, "DBGrid2");
    model_ = new JournalLinesModel(this);
    grid_->setModel(model_);
    for (int c = 0; c < model_->columnCount(); ++c) grid_->setColumnWidth(c, JournalLinesModel::columnWidth(c));
    layout->addWidget(grid_, 1);
    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("SearchFooter"));
    footer_->setFrameShape(QFrame::Panel);
    footer_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(footer_);

    connect(run, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { search(); }));
    connect(excel, &QPushButton::clicked, this, [this] { exportGridToExcel(this, grid_, QString::fromUtf8(kTitle)); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (const JournalLine* line = model_->line(current.row())) emit voucherSelected(line->SNo);
    });
    for (QLineEdit* edit : {debitCode_, creditCode_, description_, counterparty_, amountFrom_})
        edit->installEventFilter(this);
}

void JournalSearchPage::resetDates(QDate fiscalStart, QDate today) {
    from_->setDate(fiscalStart.isValid() ? fiscalStart : today);
    to_->setDate(today);
}

void JournalSearchPage::search() {
    JournalSearchCriteria criteria;
    criteria.debitCode = debitCode_->text().trimmed();
    criteria.creditCode = creditCode_->text().trimmed();
    criteria.description = description_->text();
    criteria.amountFrom = Money::parse(amountFrom_->text().trimmed());
    if (amountFrom_->text().trimmed().isEmpty()) criteria.amountFrom.reset();
    criteria.amountTo = Money::parse(amountTo_->text().trimmed());
    if (amountTo_->text().trimmed().isEmpty()) criteria.amountTo.reset();
    // An upper bound alone: every amount up to it.
    if (criteria.amountTo && !criteria.amountFrom) criteria.amountFrom = Money::fromYen(-kMaxAmountYen);
    criteria.counterparty = counterparty_->text();
    criteria.from = from_->date();
    criteria.to = to_->date();
    std::vector<JournalLine> lines = browser_.search(criteria);
    Money debit, credit;
    for (const JournalLine& line : lines) {
        debit += line.Lkingaku.value_or(Money());
        credit += line.Rkingaku.value_or(Money());
    }
    const int count = static_cast<int>(lines.size());
    model_->setLines(std::move(lines));
    footer_->setText(QStringLiteral("  件数 %1　　借方合計 %2　　貸方合計 %3")
                         .arg(QString::number(count), debit.format(false), credit.format(false)));
    if (count > 0) grid_->setCurrentIndex(model_->index(0, 0));
    grid_->setFocus();
}

void JournalSearchPage::codeEntered(QLineEdit* code, QLabel* name, QWidget* next) {
    const QString typed = code->text().trimmed();
    if (typed.isEmpty()) {
        name->clear();
        next->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (typed.size() != accountCodeLength_) {
        if (!accountPicker_) accountPicker_ = new AccountPicker(pickerQueries_, window());
        const std::optional<AccountChoice> choice = accountPicker_->pick(typed);
        window()->activateWindow();
        code->setText(choice ? choice->code : QString());
        name->setText(removeSpaces(choice ? choice->name : QString()));
        code->setFocus(Qt::OtherFocusReason);
        code->selectAll();
        return;
    }
    const std::optional<EntryAccount> account = browser_.account(typed);
    name->setText(account ? removeSpaces(account->name) : QString());
    next->setFocus(Qt::OtherFocusReason);
}

bool JournalSearchPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (watched == debitCode_)
        ErrorBoundary::run(this, [this] { codeEntered(debitCode_, debitName_, creditCode_); });
    else if (watched == creditCode_)
        ErrorBoundary::run(this, [this] { codeEntered(creditCode_, creditName_, description_); });
    else if (watched == description_)
        counterparty_->setFocus(Qt::OtherFocusReason);
    else if (watched == counterparty_)
        amountFrom_->setFocus(Qt::OtherFocusReason);
    else if (watched == amountFrom_)
        amountTo_->setFocus(Qt::OtherFocusReason);
    else
        return false;
    return true;
}

}  // namespace mdr::ui
