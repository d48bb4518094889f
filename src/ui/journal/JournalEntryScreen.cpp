#include "ui/journal/JournalEntryScreen.h"

#include "accounts/LearnedLists.h"
#include "common/TextRoutines.h"
#include "engine/AggregationPeriodService.h"
#include "journal/EntryLines.h"
#include "journal/JournalCheck.h"
#include "journal/JournalCsv.h"
#include "journal/JournalLines.h"
#include "journal/JournalSearch.h"
#include "print/reports/JournalPrinter.h"
#include "reports/JournalPrintChoices.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "tax/TaxCategories.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/journal/EntryGrid.h"
#include "ui/journal/JournalBookPrintDialog.h"
#include "ui/journal/JournalCheckPage.h"
#include "ui/journal/JournalHistoryScreen.h"
#include "ui/journal/JournalListPage.h"
#include "ui/journal/JournalMaintenanceDialog.h"
#include "ui/journal/JournalSearchPage.h"
#include "ui/journal/JournalTableModels.h"
#include "ui/journal/VoucherPrintDialog.h"
#include "ui/journal/VoucherTemplatesDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Shell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mdr::ui {

namespace {

const char kCaption[] = "伝票入力";
const char kNewEntryMode[] = "新規登録モード";
const char kCorrectionMode[] = "訂正モード";
const char kProblem[] = "問題が発生！！";
const char kYearTooLarge[] = "このシステムでは入力できませんのでバージョンアップして下さい。";
const char kMonthWrong[] = "もう一度,入れ直してください。";
const char kCopyQuestion[] = "この伝票を新規データとして複写します。";
const char kPageHint[] = "カーソルポインタを移動させて、「伝票入力」画面に切り替えると、その伝票の編集が出来ます。";

// Header.
const char kAux[] = "補助作業";
const char kAuxHint[] = "伝票番号のﾘﾅﾝﾊﾞﾘﾝｸﾞなど";
const char kTemplateStore[] = "雛型登録";
const char kTemplateStoreHint[] = "画面の振替伝票を雛型として登録します。";
const char kTemplateRead[] = "雛型読出";
const char kTemplateReadHint[] = "登録した振替仕訳の雛型を読み込みます。";
const char kVoucherPrint[] = "仕訳伝票印刷";
const char kVoucherPrintHint[] = "仕訳伝票を印刷します。";
const char kJournalPrint[] = "仕訳日記帳印刷";
const char kJournalPrintHint[] = "仕訳日記帳を印刷します。";
const char kVideo[] = "操作説明";
const char kClose[] = "閉じる";
const char kHistory[] = "訂正・削除履歴";
const char kVideoKey[] = "Web/VideoJournalEntry";

// Pages.
const char kEntryTab[] = "伝票入力";
const char kListTab[] = "仕訳一覧表";
const char kSearchTab[] = "仕訳検索";
const char kCheckTab[] = "仕訳点検";

// Entry page.
const char kSNoLabel[] = "伝票番号";
const char kCountLabel[] = "伝票総数";
const char kYearLabel[] = "年";
const char kMonthLabel[] = "月";
const char kDayLabel[] = "日";
const char kAdjustment[] = "決算整理伝票";
const char kLearnDescriptions[] = "入力した摘要を学習する";
const char kLearnDescriptionsHint[] = "書き込んだ伝票の摘要を、その科目の組み合わせの摘要の一覧に加えます。";
const char kLearnDescriptionsKey[] = "Entry/LearnTypedDescriptions";
const char kNewEntry[] = "新規登録ﾓｰﾄﾞ(F5)";
const char kNewEntryHint[] = "新規登録のモードになります。";
const char kCopy[] = "伝票複写";
const char kCopyHint[] = "部門間の伝票移動をします。";
const char kWrite[] = "書込（F7)";
const char kWriteHint[] = "画面のデータを書き込みます。";
const char kDeleteVoucher[] = "伝票削除";
const char kInsertLine[] = "行挿入";
const char kDeleteLine[] = "行削除";
const char kRevert[] = "編集前に戻す";
const char kSearchNumber[] = "伝票番号検索";
const char kSearchNumberHint[] = "伝票番号を入れてEnterを押してください。";

const QColor kNewEntryColour(255, 255, 0);  // clYellow
const QColor kCorrectionColour(255, 0, 0);  // clRed
const QColor kPageModeColour(224, 224, 224);
const QColor kNoticeColour(0, 0, 255);

constexpr int kMaxYear = 3000;

}  // namespace

QString JournalEntryScreen::newEntryModeText() { return QString::fromUtf8(kNewEntryMode); }
QString JournalEntryScreen::correctionModeText() { return QString::fromUtf8(kCorrectionMode); }

JournalEntryScreen::JournalEntryScreen(Workspace& workspace, EntryMode mode, QWidget* parent)
    : QDialog(parent), workspace_(workspace), entry_(workspace), browser_(workspace) {
    setObjectName(QStringLiteral("Input3"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
    entry_.mode = mode;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(buildHeader());

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(buildEntryPage(), QString::fromUtf8(kEntryTab));
    listPage_ = new JournalListPage(browser_, this);
    searchPage_ = new JournalSearchPage(browser_, PickerQueries(workspace), workspace.state.accountCodeLength, this);
    checkPage_ = new JournalCheckPage(browser_, this);
    pages_->addTab(listPage_, QString::fromUtf8(kListTab));
    pages_->addTab(searchPage_, QString::fromUtf8(kSearchTab));
    pages_->addTab(checkPage_, QString::fromUtf8(kCheckTab));
    auto choose = [this](std::optional<int> sno) { entry_.selectedVoucherNo = sno; };
    connect(listPage_, &JournalListPage::voucherSelected, this, choose);
    connect(searchPage_, &JournalSearchPage::voucherSelected, this, choose);
    connect(checkPage_, &JournalCheckPage::voucherSelected, this, choose);
    connect(listPage_, &JournalListPage::dateClicked, this, [this](QDate date) {
        entry_.dateFields = EntryDateFields::of(date);
        yearEdit_->setText(entry_.dateFields.year);
        monthEdit_->setText(entry_.dateFields.month);
        dayEdit_->setText(entry_.dateFields.day);
    });
    listPage_->entryDate = [this] {
        return QDate(yearEdit_->text().toInt(), monthEdit_->text().toInt(), dayEdit_->text().toInt());
    };
    layout->addWidget(pages_, 1);
    connect(pages_, &QTabWidget::currentChanged, this,
            ErrorBoundary::guard(this, [this](int page) { pageChanged(page); }));

    qApp->installEventFilter(this);
}

JournalEntryScreen::~JournalEntryScreen() { qApp->removeEventFilter(this); }

// --- building ------------------------------------------------------------------------------

QWidget* JournalEntryScreen::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto* navigator = new QWidget(header);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(navigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    const struct {
        const char* name;
        const char* glyph;
        const char* tip;
        VoucherEntry::Navigate button;
    } buttons[] = {{"nbFirst", "|◀", "最初", VoucherEntry::Navigate::First},
                   {"nbPrior", "◀", "前へ", VoucherEntry::Navigate::Prior},
                   {"nbNext", "▶", "次へ", VoucherEntry::Navigate::Next},
                   {"nbLast", "▶|", "最後", VoucherEntry::Navigate::Last}};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(navigator);
        button->setObjectName(QString::fromLatin1(buttons[i].name));
        button->setText(QString::fromUtf8(buttons[i].glyph));
        button->setToolTip(QString::fromUtf8(buttons[i].tip));
        button->setMinimumSize(34, 26);
        button->setFocusPolicy(Qt::NoFocus);
        navigatorLayout->addWidget(button);
        const VoucherEntry::Navigate which = buttons[i].button;
        connect(button, &QToolButton::clicked, this,
                ErrorBoundary::guard(this, [this, which] { navigatorClick(which); }));
        navigator_[i] = button;
    }
    row->addWidget(navigator);

    modeLabel_ = new QLabel(header);
    modeLabel_->setObjectName(QStringLiteral("ModeLabel"));
    modeLabel_->setAlignment(Qt::AlignCenter);
    modeLabel_->setMinimumWidth(150);
    modeLabel_->setFixedHeight(26);
    modeLabel_->setAutoFillBackground(true);
    QFont modeFont = modeLabel_->font();
    modeFont.setBold(true);
    modeFont.setPointSizeF(modeFont.pointSizeF() * 1.15);
    modeLabel_->setFont(modeFont);
    row->addWidget(modeLabel_);

    auxButton_ = makeJournalPageButton(header, "BtnAux", kAux, kAuxHint);
    connect(auxButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { auxCommand(); }));
    templateButton_ = makeJournalPageButton(header, "BtnTemplate", kTemplateRead, kTemplateReadHint);
    connect(templateButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { templateCommand(); }));
    voucherPrintButton_ = makeJournalPageButton(header, "BtnVoucherPrint", kVoucherPrint, kVoucherPrintHint);
    connect(voucherPrintButton_, &QPushButton::clicked, this,
            ErrorBoundary::guard(this, [this] { printCommand(false); }));
    journalPrintButton_ = makeJournalPageButton(header, "BtnJournalPrint", kJournalPrint, kJournalPrintHint);
    connect(journalPrintButton_, &QPushButton::clicked, this,
            ErrorBoundary::guard(this, [this] { printCommand(true); }));
    for (QPushButton* button : {auxButton_, templateButton_, voucherPrintButton_, journalPrintButton_})
        row->addWidget(button);

    pageHint_ = new QLabel(QString::fromUtf8(kPageHint), header);
    pageHint_->setObjectName(QStringLiteral("PageHint"));
    pageHint_->setStyleSheet(QStringLiteral("color: #000080;"));
    pageHint_->hide();
    row->addWidget(pageHint_);
    row->addStretch(1);

    QPushButton* history = makeJournalPageButton(header, "BtnHistory", kHistory);
    connect(history, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] {
                const JournalHistoryService service(workspace_);
                JournalHistoryScreen screen(service,
                                            entry_.mode == EntryMode::Correction
                                                ? std::optional<qint64>(entry_.currentVoucherNo)
                                                : std::nullopt,
                                            this);
                Modal::run(screen);
            }));
    row->addWidget(history);
    QPushButton* video = makeJournalPageButton(header, "BtnVideo", kVideo);
    connect(video, &QPushButton::clicked, this, [this] {
        Shell::open(ProgramSettings(workspace_.state.programDir).helpAddress(QString::fromLatin1(kVideoKey)));
    });
    row->addWidget(video);
    QPushButton* close = makeJournalPageButton(header, "BtnClose", kClose);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    return header;
}

QWidget* JournalEntryScreen::buildEntryPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    entryPage_ = page;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto label = [page](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), page);
        return l;
    };
    auto edit = [page](const char* name, int width, int maxLength) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(width);
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        return e;
    };

    // First row: number, count, date, adjustment voucher, the voucher commands.
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(label(kSNoLabel));
    snoEdit_ = edit("EditSNo", 64, 0);
    snoEdit_->setReadOnly(true);
    snoEdit_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(snoEdit_);
    top->addSpacing(6);
    top->addWidget(label(kCountLabel));
    countEdit_ = edit("EditCount", 64, 0);
    countEdit_->setReadOnly(true);
    countEdit_->setFocusPolicy(Qt::ClickFocus);
    top->addWidget(countEdit_);
    top->addSpacing(14);
    const QRegularExpression digits4(QStringLiteral("[0-9]{0,4}"));
    const QRegularExpression digits2(QStringLiteral("[0-9]{0,2}"));
    yearEdit_ = edit("EditYear", 52, 4);
    yearEdit_->setValidator(new QRegularExpressionValidator(digits4, yearEdit_));
    monthEdit_ = edit("EditMonth", 34, 2);
    monthEdit_->setValidator(new QRegularExpressionValidator(digits2, monthEdit_));
    dayEdit_ = edit("EditDay", 34, 2);
    dayEdit_->setValidator(new QRegularExpressionValidator(digits2, dayEdit_));
    for (QLineEdit* e : {yearEdit_, monthEdit_, dayEdit_}) {
        QFont font = e->font();
        font.setPointSizeF(font.pointSizeF() * 1.2);
        font.setBold(true);
        e->setFont(font);
    }
    top->addWidget(yearEdit_);
    top->addWidget(label(kYearLabel));
    top->addWidget(monthEdit_);
    top->addWidget(label(kMonthLabel));
    top->addWidget(dayEdit_);
    top->addWidget(label(kDayLabel));
    top->addSpacing(14);
    adjustment_ = new QCheckBox(QString::fromUtf8(kAdjustment), page);
    adjustment_->setObjectName(QStringLiteral("CheckBox1"));
    connect(adjustment_, &QCheckBox::clicked, this, [this] { focusDay(); });
    top->addWidget(adjustment_);
    top->addSpacing(8);
    auto* learn = new QCheckBox(QString::fromUtf8(kLearnDescriptions), page);
    learn->setObjectName(QStringLiteral("LearnDescriptions"));
    learn->setToolTip(QString::fromUtf8(kLearnDescriptionsHint));
    learn->setFocusPolicy(Qt::ClickFocus);
    entry_.learnTypedDescriptions =
        ProgramSettings(workspace_.state.programDir).value(QString::fromLatin1(kLearnDescriptionsKey)) ==
        QLatin1String("1");
    learn->setChecked(entry_.learnTypedDescriptions);
    connect(learn, &QCheckBox::toggled, this, ErrorBoundary::guard(this, [this](bool on) {
                entry_.learnTypedDescriptions = on;
                ProgramSettings(workspace_.state.programDir)
                    .setValue(QString::fromLatin1(kLearnDescriptionsKey),
                              on ? QStringLiteral("1") : QStringLiteral("0"));
            }));
    top->addWidget(learn);
    top->addSpacing(14);

    newEntryButton_ = makeJournalPageButton(page, "BtnNewEntry", kNewEntry, kNewEntryHint);
    connect(newEntryButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { newEntryCommand(); }));
    copyButton_ = makeJournalPageButton(page, "BtnCopy", kCopy, kCopyHint);
    connect(copyButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { copyCommand(); }));
    writeButton_ = makeJournalPageButton(page, "BtnWrite", kWrite, kWriteHint);
    QFont writeFont = writeButton_->font();
    writeFont.setBold(true);
    writeButton_->setFont(writeFont);
    connect(writeButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { writeCommand(); }));
    deleteButton_ = makeJournalPageButton(page, "BtnDelete", kDeleteVoucher);
    connect(deleteButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { deleteCommand(); }));
    revertButton_ = makeJournalPageButton(page, "BtnRevert", kRevert);
    connect(revertButton_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { revertCommand(); }));
    for (QPushButton* b : {writeButton_, newEntryButton_, copyButton_, revertButton_, deleteButton_}) top->addWidget(b);
    top->addStretch(1);
    layout->addLayout(top);

    // Second row: lines, the number search and the notice of a write.
    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    QPushButton* insertLine = makeJournalPageButton(page, "BtnInsertLine", kInsertLine);
    QPushButton* deleteLine = makeJournalPageButton(page, "BtnDeleteLine", kDeleteLine);
    second->addWidget(insertLine);
    second->addWidget(deleteLine);
    second->addSpacing(20);
    second->addWidget(label(kSearchNumber));
    searchNumber_ = edit("EditSearchNo", 70, 9);
    searchNumber_->setToolTip(QString::fromUtf8(kSearchNumberHint));
    searchNumber_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), searchNumber_));
    second->addWidget(searchNumber_);
    second->addSpacing(20);
    notice_ = new QLabel(QString::fromUtf8(kWrittenNotice), page);
    notice_->setObjectName(QStringLiteral("WrittenNotice"));
    QFont noticeFont = notice_->font();
    noticeFont.setBold(true);
    notice_->setFont(noticeFont);
    QPalette noticePalette = notice_->palette();
    noticePalette.setColor(QPalette::WindowText, kNoticeColour);
    notice_->setPalette(noticePalette);
    notice_->hide();
    second->addWidget(notice_);
    second->addStretch(1);
    layout->addLayout(second);

    // The grid and the note of the tax categories beside it.
    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    grid_ = new EntryGrid(workspace_, entry_, page);
    grid_->setVoucherDate(
        [this] { return QDate(yearEdit_->text().toInt(), monthEdit_->text().toInt(), dayEdit_->text().toInt()); });
    body->addWidget(grid_, 0, Qt::AlignTop);
    taxHelp_ = new QGroupBox(page);
    taxHelp_->setObjectName(QStringLiteral("TaxHelp"));
    auto* helpLayout = new QVBoxLayout(taxHelp_);
    helpLayout->setContentsMargins(6, 4, 6, 4);
    taxHelpText_ = new QLabel(taxHelp_);
    taxHelpText_->setObjectName(QStringLiteral("TaxHelpText"));
    taxHelpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Small enough to stand beside the grid on a screen 1280 pixels wide.
    QFont helpFont = taxHelpText_->font();
    helpFont.setPointSizeF(helpFont.pointSizeF() * 0.85);
    taxHelpText_->setFont(helpFont);
    helpLayout->addWidget(taxHelpText_);
    helpLayout->addStretch(1);
    body->addWidget(taxHelp_, 0, Qt::AlignTop);
    body->addStretch(1);
    layout->addLayout(body, 1);

    connect(insertLine, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { grid_->insertLine(); }));
    connect(deleteLine, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { grid_->deleteLine(); }));
    connect(grid_, &EntryGrid::upFromFirstLine, this, &JournalEntryScreen::focusDay);
    QWidget::setTabOrder(yearEdit_, monthEdit_);
    QWidget::setTabOrder(monthEdit_, dayEdit_);
    QWidget::setTabOrder(dayEdit_, grid_->field(0, EntryGrid::LCode));
    return page;
}

// --- showing -------------------------------------------------------------------------------

void JournalEntryScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    prepareEntryPage();
    if (!firstActivation_) return;
    firstActivation_ = false;
    try {
        if (!browser_.journalReady()) throw std::runtime_error("no journal");
        setWindowTitle(workspace_.state.unitName);
        entry_.firstActivation();
        entry_.selectedVoucherNo.reset();  // taken: a later return to this page keeps what is shown
    } catch (const std::exception&) {
        Dialogs::error(this, QString::fromUtf8(kProblem));
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    const TaxHelpList help = taxHelpList(workspace_.state.taxMode);
    taxHelp_->setVisible(!help.heading.isEmpty());
    taxHelpText_->setText((QStringList{help.heading} + help.lines).join(QLatin1Char('\n')));
    grid_->setTaxMode(workspace_.state.taxMode);
    showVoucher();
    windowActivated();
    QTimer::singleShot(0, this, &JournalEntryScreen::fitGridToWidth);
}

void JournalEntryScreen::prepareEntryPage() {
    entry_.prepareEntryTables();
    listPage_->resetDates(entry_.today());
    pages_->setCurrentIndex(kEntryPage);
    int screenHeight = 768;
    if (QScreen* s = screen()) screenHeight = s->geometry().height();
    const int lines = static_cast<int>(std::lround((screenHeight - 339) / double(EntryGrid::kLineHeight)));
    grid_->setVisibleLines(std::clamp(lines, 1, EntryGrid::kLines));
}

void JournalEntryScreen::windowActivated() {
    // A picker opened from the search page does not undo the dates typed there.
    if (pages_->currentIndex() != kSearchPage) resetSearchDates();
}

void JournalEntryScreen::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Measured once the layouts have taken the new size.
    QTimer::singleShot(0, this, &JournalEntryScreen::fitGridToWidth);
}

void JournalEntryScreen::fitGridToWidth() {
    if (!entryPage_ || !grid_) return;
    constexpr int kMargins = 4 + 4 + 8 + 12;  // page margins, spacing before the note, slack
    const int note = taxHelp_->isVisible() ? taxHelp_->sizeHint().width() : 0;
    grid_->widenDescriptions(entryPage_->width() - kMargins - note - grid_->designedWidth());
}

void JournalEntryScreen::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_) windowActivated();
}

void JournalEntryScreen::resetSearchDates() { searchPage_->resetDates(workspace_.state.fiscalStart, entry_.today()); }

void JournalEntryScreen::applyMode() {
    const bool newEntry = entry_.mode == EntryMode::NewVoucher;
    modeLabel_->setText(newEntry ? newEntryModeText() : correctionModeText());
    QPalette palette = modeLabel_->palette();
    palette.setColor(QPalette::Window, newEntry ? kNewEntryColour : kCorrectionColour);
    palette.setColor(QPalette::WindowText, newEntry ? QColor(Qt::black) : QColor(Qt::white));
    modeLabel_->setPalette(palette);
    templateButton_->setText(QString::fromUtf8(newEntry ? kTemplateRead : kTemplateStore));
    templateButton_->setToolTip(QString::fromUtf8(newEntry ? kTemplateReadHint : kTemplateStoreHint));
    for (QPushButton* button : {copyButton_, revertButton_, deleteButton_, newEntryButton_})
        button->setVisible(!newEntry);
}

void JournalEntryScreen::showVoucher(bool focusDayField) {
    grid_->load();
    snoEdit_->setText(QString::number(entry_.currentVoucherNo));
    countEdit_->setText(QString::number(entry_.list().count()));
    yearEdit_->setText(entry_.dateFields.year);
    monthEdit_->setText(entry_.dateFields.month);
    dayEdit_->setText(entry_.dateFields.day);
    adjustment_->setChecked(entry_.adjustmentVoucher);
    applyMode();
    grid_->showTotals();
    if (focusDayField && pages_->currentIndex() == kEntryPage) focusDay();
}

void JournalEntryScreen::focusDay() {
    grid_->leaveCurrentField();
    dayEdit_->setFocus(Qt::OtherFocusReason);
    dayEdit_->selectAll();
}

void JournalEntryScreen::takeDateFields() {
    entry_.dateFields = {yearEdit_->text().trimmed(), monthEdit_->text().trimmed(), dayEdit_->text().trimmed()};
    entry_.adjustmentVoucher = adjustment_->isChecked();
}

void JournalEntryScreen::showNotice() {
    notice_->show();
    QTimer::singleShot(kWrittenNoticeMs, notice_, &QWidget::hide);
}

// --- commands ------------------------------------------------------------------------------

void JournalEntryScreen::newEntryCommand() {
    entry_.selectedVoucherNo.reset();
    if (pages_->currentIndex() != kEntryPage) pages_->setCurrentIndex(kEntryPage);
    entry_.startNewEntry();
    listPage_->forget();  // the list runs its period list again on the next visit
    showVoucher();
}

void JournalEntryScreen::writeCommand() {
    if (pages_->currentIndex() != kEntryPage) return;
    writeButton_->setEnabled(false);
    focusDay();  // an edit still open in the grid goes into its line
    grid_->postCurrentLine();
    if (!checkYear() || !checkMonth()) {
        writeButton_->setEnabled(true);
        return;
    }
    takeDateFields();
    const PutOutcome outcome = entry_.writeVoucher();
    for (const QString& message : outcome.earlierErrors) Dialogs::error(this, message);
    if (outcome.written) showNotice();
    Dialogs::show(this, outcome);
    showVoucher();
    writeButton_->setEnabled(true);
}

void JournalEntryScreen::pageMove(bool forward) {
    entry_.moveByPage(forward);
    showVoucher();
}

void JournalEntryScreen::navigatorClick(VoucherEntry::Navigate button) {
    if (pages_->currentIndex() != kEntryPage) {
        navigatePage(button);
        return;
    }
    entry_.navigate(button);
    showVoucher();
}

void JournalEntryScreen::navigatePage(VoucherEntry::Navigate button) {
    QTableView* table = pages_->currentIndex() == kListPage     ? listPage_->table()
                        : pages_->currentIndex() == kSearchPage ? searchPage_->table()
                                                                : checkPage_->table();
    const int rows = table->model()->rowCount();
    if (rows == 0) return;
    int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
    switch (button) {
        case VoucherEntry::Navigate::First:
            row = 0;
            break;
        case VoucherEntry::Navigate::Prior:
            row = std::max(0, row - 1);
            break;
        case VoucherEntry::Navigate::Next:
            row = std::min(rows - 1, row + 1);
            break;
        case VoucherEntry::Navigate::Last:
            row = rows - 1;
            break;
    }
    table->setCurrentIndex(table->model()->index(row, 0));
    if (table == checkPage_->table()) {
        if (const std::optional<int> sno = checkPage_->voucherAt(row)) entry_.selectedVoucherNo = sno;
    }
}

void JournalEntryScreen::searchNumberCommand() {
    bool ok = false;
    const int sno = searchNumber_->text().trimmed().toInt(&ok);
    if (!ok) return;
    entry_.searchNumber(sno);
    showVoucher();
}

void JournalEntryScreen::copyCommand() {
    grid_->postCurrentLine();
    if (!Dialogs::ask(this, QString::fromUtf8(kCopyQuestion), Icon::Information)) return;
    takeDateFields();
    entry_.copyAsNew();
    snoEdit_->setText(QString::number(entry_.currentVoucherNo));
    applyMode();
    focusDay();
}

void JournalEntryScreen::revertCommand() {
    entry_.loadVoucher();
    showVoucher();
}

void JournalEntryScreen::deleteCommand() {
    if (!Dialogs::ask(this, QString::fromUtf8(kDeleteQuestion), Icon::Warning)) return;
    Dialogs::show(this, entry_.deleteVoucher());
    showVoucher();
}

void JournalEntryScreen::templateCommand() {
    grid_->leaveCurrentField();
    grid_->postCurrentLine();
    VoucherTemplatesDialog dialog(workspace_, entry_, this);
    Modal::run(dialog);
    if (dialog.templateChosen() == 1 && entry_.mode == EntryMode::NewVoucher) {
        // The template's lines, from the first line on.
        entry_.refillEntryTable();
        grid_->load();
        grid_->showTotals();
    }
    focusDay();
}

void JournalEntryScreen::auxCommand() {
    grid_->leaveCurrentField();
    grid_->postCurrentLine();
    JournalMaintenanceService maintenance(workspace_);
    JournalCsvService csv(workspace_);
    JournalMaintenanceDialog dialog(maintenance, csv, this);
    Modal::run(dialog);
    QDir::setCurrent(workspace_.state.programDir);
    // The journal may have been renumbered, cut or reassigned: count the vouchers again, go to
    // the last one and load what the mode asks for.
    entry_.list().refresh();
    entry_.loadVoucher();
    showVoucher();
}

void JournalEntryScreen::printCommand(bool journalBook) {
    grid_->leaveCurrentField();
    grid_->postCurrentLine();
    const AggregationPeriodService periods(workspace_);
    JournalPrintSettings settings(workspace_);
    const print::JournalPrinter printer(workspace_);
    if (journalBook) {
        JournalBookPrintDialog dialog(periods, settings, printer, this);
        Modal::run(dialog);
    } else {
        VoucherPrintDialog dialog(periods, settings, printer, this);
        Modal::run(dialog);
    }
    QDir::setCurrent(workspace_.state.programDir);
    focusDay();
}

// --- pages ---------------------------------------------------------------------------------

void JournalEntryScreen::headerButtonsForPage(int page) {
    const bool entryPage = page == kEntryPage;
    for (QPushButton* button : {auxButton_, templateButton_, voucherPrintButton_, journalPrintButton_})
        button->setVisible(entryPage);
    pageHint_->setVisible(!entryPage);
    if (entryPage) return;
    // The other pages register nothing: the label names what the page does, on a plain ground.
    modeLabel_->setText(pages_->tabText(page));
    QPalette palette = modeLabel_->palette();
    palette.setColor(QPalette::Window, kPageModeColour);
    palette.setColor(QPalette::WindowText, QColor(Qt::black));
    modeLabel_->setPalette(palette);
}

void JournalEntryScreen::pageChanged(int page) {
    if (currentPage_ == kEntryPage && page != kEntryPage) {
        grid_->leaveCurrentField();
        grid_->postCurrentLine();
        takeDateFields();
        entryPageMode_ = entry_.mode;
    }
    currentPage_ = page;
    headerButtonsForPage(page);
    if (page == kEntryPage) {
        if (const std::optional<int> sno = entry_.selectedVoucherNo) {
            entry_.selectedVoucherNo.reset();  // taken: a later return keeps the edits on screen
            entry_.openForCorrection(*sno);
            showVoucher();
        } else {
            // Nothing chosen: the voucher on screen, in the mode it had.
            entry_.mode = entryPageMode_;
            applyMode();
            focusDay();
        }
        return;
    }
    entry_.mode = EntryMode::Correction;
    switch (page) {
        case kListPage:
            entry_.selectedVoucherNo.reset();
            listPage_->entered();
            break;
        case kSearchPage:
            searchPage_->table()->setFocus();
            break;
        case kCheckPage:
            checkPage_->table()->setFocus();
            break;
        default:
            break;
    }
}

// --- keys ----------------------------------------------------------------------------------

bool JournalEntryScreen::checkYear() {
    if (yearEdit_->text().trimmed().toInt() <= kMaxYear) return true;
    Dialogs::warn(this, QString::fromUtf8(kYearTooLarge));
    yearEdit_->clear();
    yearEdit_->setFocus(Qt::OtherFocusReason);
    return false;
}

bool JournalEntryScreen::checkMonth() {
    const int month = monthEdit_->text().trimmed().toInt();
    if (month >= 1 && month <= 12) return true;
    Dialogs::warn(this, QString::fromUtf8(kMonthWrong));
    monthEdit_->clear();
    monthEdit_->setFocus(Qt::OtherFocusReason);
    return false;
}

bool JournalEntryScreen::dateFieldKey(QLineEdit* edit, QKeyEvent* key) {
    const int k = key->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    auto go = [](QLineEdit* next) {
        next->setFocus(Qt::OtherFocusReason);
        next->selectAll();
    };
    if (edit == yearEdit_) {
        if ((enter && !edit->text().isEmpty()) || k == Qt::Key_Down) go(monthEdit_);
        return enter || k == Qt::Key_Up || k == Qt::Key_Down;
    }
    if (edit == monthEdit_) {
        if ((enter && !edit->text().isEmpty()) || k == Qt::Key_Down)
            go(dayEdit_);
        else if (k == Qt::Key_Up)
            go(yearEdit_);
        return enter || k == Qt::Key_Up || k == Qt::Key_Down;
    }
    // day
    if (enter || k == Qt::Key_Down) {
        grid_->focusField(grid_->currentLine(), EntryGrid::LCode);
        return true;
    }
    if (k == Qt::Key_Up) {
        go(monthEdit_);
        return true;
    }
    return false;
}

bool JournalEntryScreen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible()) return false;

    if (type == QEvent::FocusIn) {
        if (watched == countEdit_ && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, &JournalEntryScreen::focusDay);
        return false;
    }
    if (type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        // Checked once the focus has settled, one check pending per field.
        if (watched == yearEdit_ && !yearCheckPending_) {
            yearCheckPending_ = true;
            QTimer::singleShot(0, this, [this] {
                yearCheckPending_ = false;
                checkYear();
            });
        }
        if (watched == monthEdit_ && !monthCheckPending_) {
            monthCheckPending_ = true;
            QTimer::singleShot(0, this, [this] {
                monthCheckPending_ = false;
                checkMonth();
            });
        }
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focus = QApplication::focusWidget();
    if (watched != focus && !(focus == nullptr && watched == this)) return false;  // the same key, passed on

    // Learned-list rows left half-written are removed on every key.
    if (!ErrorBoundary::run(this, [this] { browser_.dropHalfWrittenLearnedRows(); })) return true;

    switch (key->key()) {
        case Qt::Key_F5:
            ErrorBoundary::run(this, [this] { newEntryCommand(); });
            return true;
        case Qt::Key_F7:
            ErrorBoundary::run(this, [this] { writeCommand(); });
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (pages_->currentIndex() != kEntryPage) return false;  // the lists page as usual
            ErrorBoundary::run(this, [this, key] { pageMove(key->key() == Qt::Key_PageDown); });
            return true;
        default:
            break;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return false;
    if (edit == yearEdit_ || edit == monthEdit_ || edit == dayEdit_) return dateFieldKey(edit, key);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter) return false;
    if (edit == searchNumber_) {
        ErrorBoundary::run(this, [this] { searchNumberCommand(); });
        return true;
    }
    return false;
}

}  // namespace mdr::ui
