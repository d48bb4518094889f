#include "ui/main/MainWindow.h"

#include "common/Download.h"
#include "maintenance/BackupService.h"
#include "maintenance/PreviousReleaseConversion.h"
#include "maintenance/RepairService.h"
#include "maintenance/SalesLink.h"
#include "maintenance/TableCopyService.h"
#include "print/reports/BlueReturnReport.h"
#include "print/reports/MonthlyTotalsReport.h"
#include "print/reports/SettlementReportPrinter.h"
#include "print/reports/StatementReport.h"
#include "print/reports/TaxWorksheetReport.h"
#include "reports/MonthlyTotalsPrintChoices.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "ui/accounts/ChartOfAccountsEditor.h"
#include "ui/accounts/ChartTemplateDialog.h"
#include "ui/accounts/ChartTemplateViewer.h"
#include "ui/journal/JournalEntryScreen.h"
#include "ui/journal/JournalHistoryScreen.h"
#include "ui/main/CompanyNameDialog.h"
#include "ui/main/PasswordDialog.h"
#include "ui/main/UnitRegistryDialog.h"
#include "ui/main/UnitSettingsDialog.h"
#include "ui/maintenance/BackupDialog.h"
#include "ui/maintenance/ConversionDialog.h"
#include "ui/maintenance/RepairDialog.h"
#include "ui/maintenance/SalesLinkDialog.h"
#include "ui/maintenance/TableCopyDialog.h"
#include "ui/reports/BlueReturnScreen.h"
#include "ui/reports/LedgerScreen.h"
#include "ui/reports/MonthlyTotalsScreen.h"
#include "ui/reports/PeriodDialog.h"
#include "ui/reports/StatementsScreen.h"
#include "ui/reports/TrialBalanceScreen.h"
#include "ui/tax/GeneralTaxWorksheetScreen.h"
#include "ui/tax/SimplifiedTaxWorksheetScreen.h"
#include "ui/tax/TaxNotationDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Shell.h"
#include "ui/yearend/NewFiscalYearDialog.h"
#include "ui/yearend/OpeningBalancesScreen.h"
#include "ui/yearend/PreviousYearScreen.h"
#include "ui/yearend/RefreshFromPreviousYearDialog.h"
#include "yearend/NewFiscalYear.h"
#include "yearend/OpeningBalances.h"
#include "yearend/PreviousYearResults.h"
#include "yearend/RefreshFromPreviousYear.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {
const char kCaption[] = "青色申告ミドリ帳簿5";
const char kTitle[] = "青色申告ミドリ帳簿 5";
const char kReleaseText[] = "最新更新日2025年02月19日 ";
const char kGuard[] = "会計が「選択」されていないか、会計の登録がされていません。";
const char kEnvironment[] = "実行できる環境ではありませんので、終了します。";
const char kDataPathBefore[] = "データパス名【";
const char kDataPathAfter[] = "】";
const char kVersionUpQuestion[] = "バージョンアップを実行しますか。";
const char kVersionUpFailed[] = "バージョンアップが正常に出来ませんでした。";
const char kRemoteQuestion[] =
    "リモートメンテナンスが出来ます。\n①　セキュリティーの警告が出たら”許可”を選んでください。\n"
    "②　使用中のIDとパスワードを連絡してください。";
const char kRemoteDownloadFailed[] = "メンテナンスツールが正常に出来ませんでした。";
const char kRemoteStartFailed[] = "リモートメンテナンスが出来ませんでした。";
const char kUpdaterFile[] = "dload.exe";
const char kRemoteToolFile[] = "TeamViewerQS.exe";
const char kNotYet[] = "この画面は準備中です。";
const char kNoUnits[] = "まだ会計がありません。「会計の登録メニュー」で会計を登録してください。";
const char kNoUnitChosen[] = "会計が選択されていません。";
const char kStatusUnit[] = "会計：%1";
const char kStatusYear[] = "年度：%1～%2";
const char kStatusTax[] = "消費税：%1";
const char kStatusFolder[] = "データ：%1";

struct HelpTopic {
    const char* topic;
    const char* pdf;
};
const HelpTopic kHelpTopics[] = {
    {"ソフトの起動と最初に設定する事項", "mdrE5_10syokisettei.pdf"},
    {"勘定科目の設定", "mdrE5_20kamoku.pdf"},
    {"消費税の計算", "mdrE5_30syohizei.pdf"},
    {"繰越金、前年実績の設定", "mdrE5_40kurikoshi.pdf"},
    {"振替仕訳入力", "mdrE5_50shiwake.pdf"},
    {"各種帳票の出力", "mdrE5_60cyohyo.pdf"},
    {"新年度更新処理", "mdrE5_70shinnendo.pdf"},
    {"バックアップコピー", "mdrE5_80backup.pdf"},
};

QString executableFolder() { return QCoreApplication::applicationDirPath(); }
}  // namespace

QString MainWindow::guardMessage() { return QString::fromUtf8(kGuard); }

MainWindow::MainWindow(Workspace& workspace, ProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      workspace_(workspace),
      settings_(settings),
      session_(workspace, settings),
      unitSettings_(workspace, settings),
      templates_(workspace),
      periods_(workspace),
      books_(workspace),
      printer_(workspace),
      ledgers_(workspace),
      ledgerPrinter_(workspace) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QString::fromUtf8(kCaption));
    workspace_.state.selectedUnitIndex = -1;
    resize(900, 640);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildTitlePanel());
    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(buildSetupPage(), QStringLiteral("初期設定メニュー"));
    pages_->addTab(buildMainPage(), QStringLiteral("メインメニュー"));
    pages_->addTab(buildAuxPage(), QStringLiteral("補助作業メニュー"));
    pages_->addTab(buildHelpPage(), QStringLiteral("操作説明書"));
    pages_->setCurrentIndex(1);
    connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::switchPage);
    layout->addWidget(pages_, 1);
    setCentralWidget(central);

    unitStatus_ = new QLabel(this);
    unitStatus_->setObjectName(QStringLiteral("UnitStatus"));
    statusBar()->addWidget(unitStatus_, 1);
    showSelectedUnit();
}

QWidget* MainWindow::buildTitlePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);
    auto* layout = new QHBoxLayout(panel);
    auto* title = new QLabel(QString::fromUtf8(kTitle), panel);
    title->setObjectName(QStringLiteral("Label1"));
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 10);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch();
    auto* right = new QVBoxLayout;
    auto* company = new QLabel(panel);
    company->setObjectName(QStringLiteral("L1"));
    QFont companyFont = company->font();
    companyFont.setPointSize(companyFont.pointSize() + 3);
    company->setFont(companyFont);
    auto* release = new QLabel(panel);
    release->setObjectName(QStringLiteral("L3"));
    right->addWidget(company, 0, Qt::AlignRight);
    right->addWidget(release, 0, Qt::AlignRight);
    layout->addLayout(right);
    labels_[company->objectName()] = company;
    labels_[release->objectName()] = release;
    return panel;
}

QPushButton* MainWindow::addButton(QWidget* parent, const char* objectName, const char* caption, bool screenAvailable,
                                   std::function<void()> handler) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumHeight(40);
    button->setEnabled(screenAvailable);
    if (!screenAvailable) button->setToolTip(QString::fromUtf8(kNotYet));
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { ErrorBoundary::run(this, handler); });
    buttons_[button->objectName()] = button;
    return button;
}

QLabel* MainWindow::addLink(QWidget* parent, const char* objectName, const QString& text, const QString& address) {
    auto* link = new QLabel(text, parent);
    link->setObjectName(QString::fromLatin1(objectName));
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: #0000cc; text-decoration: underline;"));
    link->installEventFilter(this);
    clickAreas_[link] = [link, address] {
        Shell::open(address);
        link->setStyleSheet(QStringLiteral("color: silver; text-decoration: underline;"));
    };
    labels_[link->objectName()] = link;
    return link;
}

QWidget* MainWindow::buildSetupPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    // Each button is guarded, and disabled until its screen exists.
    addButton(page, "Button13", "会計期首", true, [this] { openUnitSettings(); });
    addButton(page, "Button2", "勘定科目変更", true, [this] {
        if (!guard()) return;
        ChartOfAccountsEditor editor(workspace_, settings_, this);
        Modal::run(editor);
    });
    addButton(page, "Button3", "繰越金設定", true, [this] {
        if (!guard()) return;
        OpeningBalances opening(workspace_);
        OpeningBalancesScreen screen(opening, this);
        runScreen(screen);
    });
    addButton(page, "Button5", "前年実績", true, [this] {
        if (!guard()) return;
        PreviousYearResults results(workspace_);
        PreviousYearScreen screen(results, this);
        runScreen(screen);
    });
    addButton(page, "Button6", "消費税設定", true, [this] {
        if (!guard()) return;
        TaxNotationDialog notation(workspace_, this);  // the choice made there is not used here
        Modal::run(notation);
    });
    layout->addWidget(buttons_.at(QStringLiteral("Button13")), 0, 0);
    layout->addWidget(buttons_.at(QStringLiteral("Button2")), 1, 0);
    auto* viewerArea = new QLabel(page);
    viewerArea->setObjectName(QStringLiteral("Label5"));
    viewerArea->setMinimumHeight(12);
    viewerArea->installEventFilter(this);
    clickAreas_[viewerArea] = [this] {
        ChartTemplateViewer viewer(templates_, this);
        Modal::run(viewer);
    };
    labels_[viewerArea->objectName()] = viewerArea;
    layout->addWidget(viewerArea, 2, 0);
    layout->addWidget(buttons_.at(QStringLiteral("Button3")), 3, 0);
    layout->addWidget(buttons_.at(QStringLiteral("Button5")), 4, 0);
    layout->addWidget(buttons_.at(QStringLiteral("Button6")), 5, 0);
    layout->setColumnMinimumWidth(0, 280);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(6, 1);
    return page;
}

QWidget* MainWindow::buildMainPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);

    unitBox_ = new QGroupBox(QStringLiteral("会計の選択"), page);
    unitBox_->setObjectName(QStringLiteral("RadioGroup1"));
    unitLayout_ = new QVBoxLayout(unitBox_);
    units_ = new QButtonGroup(unitBox_);
    connect(units_, &QButtonGroup::idClicked, this, &MainWindow::chooseUnit);
    noUnits_ = new QLabel(QString::fromUtf8(kNoUnits), unitBox_);
    noUnits_->setObjectName(QStringLiteral("NoUnitsHint"));
    noUnits_->setWordWrap(true);
    noUnits_->hide();
    unitLayout_->addWidget(noUnits_);
    unitLayout_->addStretch(1);
    layout->addWidget(unitBox_, 0, 0, 6, 1);

    addButton(page, "Button18", "会計の登録メニュー", true, [this] { openUnitRegistry(); });
    layout->addWidget(buttons_.at(QStringLiteral("Button18")), 6, 0);

    auto* dataPath = new QLabel(page);
    dataPath->setObjectName(QStringLiteral("Label39"));
    labels_[dataPath->objectName()] = dataPath;
    layout->addWidget(dataPath, 7, 0, 1, 3);

    addButton(page, "Button7", "仕訳入力", true, [this] {
        if (!guard()) return;
        JournalEntryScreen entry(workspace_, EntryMode::NewVoucher, this);
        runScreen(entry);
    });
    addButton(page, "Button15", "総勘定元帳", true, [this] {
        if (!guard()) return;
        PeriodDialog period(periods_, /*showAdjustmentChoice=*/false, this);
        if (Modal::run(period) != QDialog::Accepted) return;
        LedgerScreen ledger(
            ledgers_, ledgerPrinter_, periods_, PickerQueries(workspace_),
            [this](int voucherNo) { correctVoucher(voucherNo); }, this);
        runScreen(ledger);
    });
    addButton(page, "Button4", "試  算  表", true, [this] {
        if (!guard()) return;
        PeriodDialog period(periods_, /*showAdjustmentChoice=*/true, this);
        if (Modal::run(period) != QDialog::Accepted) return;
        TrialBalanceScreen trialBalance(books_, printer_, periods_, this);
        runScreen(trialBalance);
    });
    addButton(page, "Button1", "月別集計", true, [this] {
        if (!guard()) return;
        PeriodDialog period(periods_, /*showAdjustmentChoice=*/true, this);
        if (Modal::run(period) != QDialog::Accepted) return;
        MonthlyTotals totals(workspace_);
        MonthlyPrintSettings printSettings(workspace_);
        const print::MonthlyTotalsPrinter printer(workspace_);
        MonthlyTotalsScreen monthly(totals, printSettings, printer, this);
        runScreen(monthly);
    });
    addButton(page, "Button9", "決  算  書", true, [this] {
        if (!guard()) return;
        PeriodDialog period(periods_, /*showAdjustmentChoice=*/false, this);
        if (Modal::run(period) != QDialog::Accepted) return;
        StatementBook book(workspace_);
        StatementPrintSettings printSettings(workspace_);
        const print::StatementPrinter printer(workspace_);
        SettlementReport settlement(workspace_);
        const print::SettlementReportPrinter settlementPrinter(workspace_);
        StatementsScreen statements({book, periods_, printSettings, printer, settlement, settlementPrinter}, this);
        runScreen(statements);
    });
    addButton(page, "blueReturnButton", "青色申告決算書", true, [this] {
        if (!guard()) return;
        PeriodDialog period(periods_, /*showAdjustmentChoice=*/false, this);
        if (Modal::run(period) != QDialog::Accepted) return;
        BlueReturnService service(workspace_);
        const print::BlueReturnPrinter printer(workspace_);
        BlueReturnScreen screen(service, printer, this);
        runScreen(screen);
    });
    addButton(page, "BitBtn2", "消費税計算資料", true, [this] {
        if (!guard()) return;
        const std::optional<TaxWorksheetMethod> method = TaxWorksheetService::methodOf(workspace_.state.taxMode);
        if (!method) return;
        TaxWorksheetService worksheet(workspace_, *method);
        const print::TaxWorksheetPrinter printer(workspace_);
        if (*method == TaxWorksheetMethod::General) {
            GeneralTaxWorksheetScreen screen(worksheet, printer, this);
            runScreen(screen);
        } else {
            SimplifiedTaxWorksheetScreen screen(worksheet, printer, this);
            runScreen(screen);
        }
    });
    addButton(page, "BitBtn5", "バックアップコピー", true, [this] {
        if (!guard()) return;
        BackupService backup(workspace_);
        BackupDialog dialog(backup, this);
        runScreen(dialog);
    });
    addButton(page, "Button11", "ケヤキ販売管理連携", true, [this] {
        if (!guard()) return;
        SalesLink link(workspace_);
        SalesLinkDialog dialog(link, QFileInfo(QApplication::applicationFilePath()).fileName(), this);
        runScreen(dialog);
    });
    addButton(page, "BtnJournalHistory", "訂正・削除履歴", true, [this] {
        if (!guard()) return;
        const JournalHistoryService history(workspace_);
        JournalHistoryScreen screen(history, std::nullopt, this);
        runScreen(screen);
    });
    const char* column1[] = {"Button7", "Button15", "Button4", "Button1"};
    for (int i = 0; i < 4; ++i) layout->addWidget(buttons_.at(QString::fromLatin1(column1[i])), i, 1);
    // The statements and the history stay together at the top of their rows beside the tall
    // help panel.
    auto* statements = new QVBoxLayout;
    for (const char* name : {"Button9", "blueReturnButton", "BtnJournalHistory"})
        statements->addWidget(buttons_.at(QString::fromLatin1(name)));
    statements->addStretch(1);
    layout->addLayout(statements, 4, 1, 2, 1);
    auto* taxMode = new QLabel(page);
    taxMode->setObjectName(QStringLiteral("Label9"));
    auto* taxBasis = new QLabel(page);
    taxBasis->setObjectName(QStringLiteral("Label10"));
    labels_[taxMode->objectName()] = taxMode;
    labels_[taxBasis->objectName()] = taxBasis;
    auto* taxLabels = new QHBoxLayout;
    taxLabels->addWidget(taxMode);
    taxLabels->addWidget(taxBasis);
    layout->addLayout(taxLabels, 0, 2);
    layout->addWidget(buttons_.at(QStringLiteral("BitBtn2")), 1, 2);
    layout->addWidget(buttons_.at(QStringLiteral("BitBtn5")), 2, 2);
    auto* linkCorner = new QGridLayout;
    linkCorner->addWidget(buttons_.at(QStringLiteral("Button11")), 0, 0);
    auto* toggle = new QLabel(page);
    toggle->setObjectName(QStringLiteral("Label6"));
    toggle->setFixedSize(16, 10);
    toggle->installEventFilter(this);
    doubleClickAreas_[toggle] = [this] { toggleDownloadButton(); };
    labels_[toggle->objectName()] = toggle;
    linkCorner->addWidget(toggle, 1, 0, Qt::AlignRight);
    layout->addLayout(linkCorner, 3, 2);

    auto* hp = new QGroupBox(QStringLiteral("操作説明などがあります。"), page);
    hp->setObjectName(QStringLiteral("PanelHP"));
    auto* hpLayout = new QVBoxLayout(hp);
    hpLayout->addWidget(addButton(hp, "BitBtn6", "HPを開く", true, [this] { Shell::open(settings_.productPage()); }));
    hpLayout->addWidget(addButton(hp, "Button12", "バージョンアップ", true, [this] { runVersionUp(); }));
    hpLayout->addWidget(addButton(hp, "BtnREM", "リモートツールの起動", true, [this] { startRemoteMaintenance(); }));
    layout->addWidget(hp, 4, 2, 2, 1);

    addButton(page, "BitBtn1", "閉じる", true, [this] { close(); });
    layout->addWidget(buttons_.at(QStringLiteral("BitBtn1")), 6, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 2);
    return page;
}

QWidget* MainWindow::buildAuxPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    addButton(page, "Button8", "新年度更新処理", true, [this] { openNewFiscalYear(); });
    layout->addWidget(buttons_.at(QStringLiteral("Button8")), 0, 0);
    auto* newYear = new QLabel(QStringLiteral("この処理は、前年度の会計が完全に確定してから実行してください。"), page);
    newYear->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(newYear, 0, 1);
    addButton(page, "Button21", "繰越金・前年実績のみ更新", true, [this] {
        if (!guard()) return;
        RefreshFromPreviousYear refresh(workspace_);
        RefreshFromPreviousYearDialog dialog(refresh, this);
        runScreen(dialog);
    });
    layout->addWidget(buttons_.at(QStringLiteral("Button21")), 1, 0);
    addButton(page, "Button22", "データテーブルのコピー", true, [this] {
        if (!guard()) return;
        TableCopyService tableCopy(workspace_);
        TableCopyDialog dialog(tableCopy, this);
        runScreen(dialog);
    });
    layout->addWidget(buttons_.at(QStringLiteral("Button22")), 2, 0);
    addButton(page, "BitBtn3", "破損ファイルの修復", true, [this] { repairDamagedFiles(); });
    layout->addWidget(buttons_.at(QStringLiteral("BitBtn3")), 3, 0);
    auto* repair = new QLabel(
        QStringLiteral("データが何らかの原因で破損した場合、この処理を実行すると修復される場合もあります。"), page);
    repair->setObjectName(QStringLiteral("Label12"));
    repair->setWordWrap(true);
    layout->addWidget(repair, 3, 1);
    addLink(page, "Label23", QStringLiteral("操作説明"), settings_.video(10));
    layout->addWidget(labels_.at(QStringLiteral("Label23")), 4, 0);
    addButton(page, "Button20", "ミドリ４　⇒　ミドリ５", true, [this] {
        if (!guard()) return;
        PreviousReleaseConversion conversion(workspace_);
        ConversionDialog dialog(conversion, this);
        runScreen(dialog);
    });
    buttons_.at(QStringLiteral("Button20"))->setVisible(false);
    layout->addWidget(buttons_.at(QStringLiteral("Button20")), 5, 0);
    auto* showConversion = new QLabel(page);
    showConversion->setObjectName(QStringLiteral("Label13"));
    showConversion->setFixedSize(24, 16);
    showConversion->installEventFilter(this);
    doubleClickAreas_[showConversion] = [this] { revealConversionButton(); };
    labels_[showConversion->objectName()] = showConversion;
    layout->setRowStretch(6, 1);
    layout->addWidget(showConversion, 7, 2, Qt::AlignRight | Qt::AlignBottom);
    layout->setColumnMinimumWidth(0, 280);
    layout->setColumnStretch(1, 1);
    return page;
}

QWidget* MainWindow::buildHelpPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    layout->setVerticalSpacing(12);
    layout->setHorizontalSpacing(40);
    layout->addWidget(new QLabel(QStringLiteral("YouTube動画説明"), page), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("ゆっくり見たい場合は"), page), 0, 1);
    int row = 1;
    for (const HelpTopic& topic : kHelpTopics) {
        QByteArray topicName = QStringLiteral("LabelTopic%1").arg(row).toLatin1();
        QByteArray pdfName = QStringLiteral("LabelPDF%1").arg(row).toLatin1();
        layout->addWidget(addLink(page, topicName.constData(), QString::fromUtf8(topic.topic), settings_.video(row)),
                          row, 0);
        layout->addWidget(addLink(page, pdfName.constData(), QStringLiteral("PDF"),
                                  settings_.manualDocument(row, QString::fromUtf8(topic.pdf))),
                          row, 1);
        ++row;
    }
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(2, 1);
    return page;
}

QPushButton* MainWindow::button(const QString& objectName) const {
    auto it = buttons_.find(objectName);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* MainWindow::label(const QString& objectName) const {
    auto it = labels_.find(objectName);
    return it == labels_.end() ? nullptr : it->second;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto it = clickAreas_.find(watched);
        if (it != clickAreas_.end()) {
            ErrorBoundary::run(this, it->second);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        auto it = doubleClickAreas_.find(watched);
        if (it != doubleClickAreas_.end()) {
            it->second();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::correctVoucher(int voucherNo) {
    JournalEntryScreen entry(workspace_, EntryMode::Correction, this);
    entry.entry().selectedVoucherNo = voucherNo;
    Modal::run(entry);
}

int MainWindow::runScreen(QDialog& dialog) {
    int result = Modal::run(dialog);
    refreshMenu();
    return result;
}

void MainWindow::endProgram() {
    ended_ = true;
    close();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (started_) return;
    started_ = true;
    // Start-up runs once the window is on screen, so its dialogs open over it.
    QTimer::singleShot(0, this, [this] {
        if (startUp()) refreshMenu();
    });
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && started_ && !ended_) refreshMenu();
}

bool MainWindow::startUp() {
    bool usable = false;
    ErrorBoundary::run(this, [this, &usable] { usable = session_.openMaster(); });
    if (!usable) {
        Dialogs::error(this, QString::fromUtf8(kEnvironment));
        endProgram();
    }
    return usable;
}

bool MainWindow::passwordCheck() {
    AppState& state = workspace_.state;
    state.companyName = session_.storedCompanyName().trimmed();
    if (!state.passwordChecked) {
        PasswordDialog prompt(settings_.defaultPassword(), this);
        Modal::run(prompt);
        if (!session_.checkPassword(prompt.enteredText())) return false;
        state.passwordChecked = true;
    }
    if (state.companyName.isEmpty()) {
        CompanyNameDialog registration(session_, this);
        Modal::run(registration);
    }
    return true;
}

void MainWindow::refreshMenu() {
    if (activating_ || ended_) return;
    activating_ = true;
    pages_->setCurrentIndex(1);
    workspace_.state.programBaseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (workspace_.state.programBaseName == QString::fromLatin1(kProductId))
        buttons_.at(QStringLiteral("Button11"))->setVisible(false);
    bool passed = false;
    ErrorBoundary::run(this, [this, &passed] { passed = passwordCheck(); });
    if (!passed) {
        activating_ = false;
        endProgram();
        return;
    }
    labels_.at(QStringLiteral("L1"))->setText(workspace_.state.companyName);
    labels_.at(QStringLiteral("L3"))->setText(QString::fromUtf8(kReleaseText));
    ErrorBoundary::run(this, [this] { rebuildUnitList(); });
    activating_ = false;
}

void MainWindow::rebuildUnitList() {
    for (QAbstractButton* item : units_->buttons()) {
        units_->removeButton(item);
        delete item;
    }
    QVector<UnitRow> rows = session_.units();
    AppState& state = workspace_.state;
    state.unitPathList.fill(QString());
    bool anyUnit = false;
    for (int i = 0; i < rows.size() && i < kUnitListSize; ++i) {
        // Only registered units: a row of the registry without name and folder is no unit.
        if (rows[i].name.trimmed().isEmpty() && rows[i].path.trimmed().isEmpty()) continue;
        anyUnit = true;
        auto* item = new QRadioButton(rows[i].name, unitBox_);
        item->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        units_->addButton(item, i);
        unitLayout_->insertWidget(unitLayout_->count() - 1, item);  // above the closing stretch
        state.unitPathList[i] = rows[i].path;
    }
    noUnits_->setVisible(!anyUnit);
    // The unit in use stays ticked when the menu is shown again.
    clearUnitSelection();
    if (state.unitSelected()) {
        if (QAbstractButton* item = units_->button(state.selectedUnitIndex)) item->setChecked(true);
    }
    showSelectedUnit();
}

void MainWindow::showSelectedUnit() {
    const AppState& state = workspace_.state;
    if (!state.unitSelected()) {
        unitStatus_->setText(QString::fromUtf8(kNoUnitChosen));
        labels_.at(QStringLiteral("Label39"))->clear();
        labels_.at(QStringLiteral("Label9"))->clear();
        labels_.at(QStringLiteral("Label10"))->clear();
        return;
    }
    QString tax;
    switch (state.taxMode) {
        case 0:
            tax = state.taxBasis == 1 ? QStringLiteral("本則計算（税抜会計）") : QStringLiteral("本則計算（税込会計）");
            break;
        case 2:
            tax = QStringLiteral("簡易計算");
            break;
        default:
            tax = QStringLiteral("計算しない");
            break;
    }
    const QString dateFormat = QStringLiteral("yyyy/MM/dd");
    const QString blank = QStringLiteral("　　");
    QString text = QString::fromUtf8(kStatusUnit).arg(state.unitName);
    if (state.fiscalStart.isValid())
        text += blank + QString::fromUtf8(kStatusYear)
                            .arg(state.fiscalStart.toString(dateFormat),
                                 state.fiscalStart.addYears(1).addDays(-1).toString(dateFormat));
    text += blank + QString::fromUtf8(kStatusTax).arg(tax);
    text += blank + QString::fromUtf8(kStatusFolder).arg(QDir::toNativeSeparators(state.unitDataPath));
    unitStatus_->setText(text);
}

void MainWindow::clearUnitSelection() {
    units_->setExclusive(false);
    for (QAbstractButton* item : units_->buttons()) item->setChecked(false);
    units_->setExclusive(true);
}

void MainWindow::chooseUnit(int index) {
    struct ShowWhenDone {
        MainWindow* window;
        ~ShowWhenDone() { window->showSelectedUnit(); }
    } showWhenDone{this};
    AppState& state = workspace_.state;
    if (index < 0 || index >= kUnitListSize || state.unitPathList[index].isEmpty()) {
        clearUnitSelection();
        state.selectedUnitIndex = -1;
        return;
    }
    if (QAbstractButton* item = units_->button(index)) item->setChecked(true);
    QString itemText = units_->button(index) ? units_->button(index)->text() : QString();
    labels_.at(QStringLiteral("Label39"))
        ->setText(QString::fromUtf8(kDataPathBefore) + state.unitPathList[index] + QString::fromUtf8(kDataPathAfter));
    QStringList notices;
    Outcome outcome;
    bool damaged = false;
    const bool opened = ErrorBoundary::run(this, [&] {
        try {
            outcome = session_.openUnit(
                index, itemText,
                [this] {
                    UnitSettingsDialog settings(unitSettings_, settings_, this);
                    Modal::run(settings);
                },
                &notices);
        } catch (const DbError& error) {
            if (!isDamagedDatabase(error)) throw;
            ErrorBoundary::log(error);
            damaged = true;
        }
    });
    if (damaged) offerRepair();
    if (!opened || damaged) {
        clearUnitSelection();
        return;
    }
    for (const QString& notice : notices) Dialogs::inform(this, notice);
    if (!outcome.ok() || !state.unitSelected()) {
        Dialogs::show(this, outcome);
        clearUnitSelection();
        return;
    }
    labels_.at(QStringLiteral("Label39"))
        ->setText(QString::fromUtf8(kDataPathBefore) + state.unitDataPath + QString::fromUtf8(kDataPathAfter));
    if (session_.chartIsEmpty()) {
        ChartTemplateDialog templateChoice(templates_, state, this);
        Modal::run(templateChoice);
        unitBox_->setFocus();
    }
    showTaxMode(false);
}

void MainWindow::showTaxMode(bool pageSwitch) {
    HeadSettings head = session_.head();
    QLabel* mode = labels_.at(QStringLiteral("Label9"));
    QLabel* basis = labels_.at(QStringLiteral("Label10"));
    QPushButton* worksheet = buttons_.at(QStringLiteral("BitBtn2"));
    switch (head.taxMode) {
        case 1:
            mode->setText(QStringLiteral("消費税計算しない"));
            basis->clear();
            worksheet->setEnabled(false);
            break;
        case 0:
            if (pageSwitch) {
                mode->setText(QStringLiteral("本則計算") +
                              (head.taxBasis == 1 ? QStringLiteral("（税抜会計)") : QStringLiteral("（税込会計）")));
            } else {
                mode->setText(QStringLiteral("消費税本則計算"));
                basis->setText(head.taxBasis == 1 ? QStringLiteral("税抜会計") : QStringLiteral("税込会計"));
            }
            worksheet->setEnabled(true);
            break;
        case 2:
            mode->setText(pageSwitch ? QStringLiteral("消費税易計算") : QStringLiteral("消費税簡易計算"));
            if (!pageSwitch) basis->clear();
            worksheet->setEnabled(true);
            break;
        default:
            break;
    }
}

void MainWindow::switchPage(int page) {
    if (!workspace_.state.unitSelected()) {
        if (page == 0 || page == 2) {
            Dialogs::inform(this, guardMessage());
            pages_->setCurrentIndex(1);
        }
        return;
    }
    try {
        showTaxMode(true);
    } catch (const DbError& error) {
        // The labels keep their text when the unit database cannot be read; a page switch is
        // no moment for a message, the log keeps the cause.
        ErrorBoundary::log(error);
    }
}

bool MainWindow::guard() {
    if (workspace_.state.unitSelected()) return true;
    Dialogs::inform(this, guardMessage());
    return false;
}

void MainWindow::openUnitRegistry() {
    UnitRegistryDialog registry(workspace_, this);
    runScreen(registry);
    workspace_.state.selectedUnitIndex = -1;
    rebuildUnitList();
}

void MainWindow::openNewFiscalYear() {
    if (!guard()) return;
    NewFiscalYear newYear(workspace_);
    NewFiscalYearDialog dialog(newYear, workspace_.state, this);
    if (runScreen(dialog) == QDialog::Accepted) {
        // The new unit is registered: the list is read again and nothing stays selected.
        workspace_.state.selectedUnitIndex = -1;
        rebuildUnitList();
    }
    pages_->setCurrentIndex(1);
}

void MainWindow::openUnitSettings() {
    if (!guard()) return;
    UnitSettingsDialog settings(unitSettings_, settings_, this);
    Modal::run(settings);
    labels_.at(QStringLiteral("L1"))->setText(workspace_.state.companyName);
    session_.reloadTaxSettings();
    refreshMenu();
    showSelectedUnit();
}

void MainWindow::runVersionUp() {
    if (!Dialogs::ask(this, QString::fromUtf8(kVersionUpQuestion))) return;
    QString target = QDir(executableFolder()).filePath(QString::fromLatin1(kUpdaterFile));
    bool downloaded = false;
    {
        BusyCursor busy;
        downloaded = downloadSigned(settings_.updaterUrl(), target, settings_.signingPublicKey());
    }
    if (downloaded) {
        QString address = settings_.updaterLocation() + workspace_.state.programBaseName + QStringLiteral(".exe");
        if (Shell::startDetached(target, {address, QString()})) {
            endProgram();
            return;
        }
    }
    Dialogs::error(this, QString::fromUtf8(kVersionUpFailed));
}

void MainWindow::startRemoteMaintenance() {
    if (!Dialogs::ask(this, QString::fromUtf8(kRemoteQuestion))) return;
    QString target = QDir(executableFolder()).filePath(QString::fromLatin1(kRemoteToolFile));
    bool downloaded = false;
    {
        BusyCursor busy;
        downloaded = downloadSigned(settings_.remoteToolUrl(), target, settings_.signingPublicKey());
    }
    if (!downloaded) {
        Dialogs::error(this, QString::fromUtf8(kRemoteDownloadFailed));
        return;
    }
    if (!Shell::startDetached(target, {})) Dialogs::error(this, QString::fromUtf8(kRemoteStartFailed));
}

void MainWindow::repairDamagedFiles() {
    if (!guard()) return;
    RepairService repair(workspace_);
    RepairDialog dialog(repair, this);
    if (dialog.execute()) Modal::run(dialog);
}

void MainWindow::offerRepair() {
    if (!Dialogs::ask(this, QString::fromUtf8(kOfferRepair), Icon::Warning)) return;
    RepairService repair(workspace_);
    RepairResult result;
    if (ErrorBoundary::run(this, [&] {
            BusyCursor busy;
            result = repair.runOnChosenUnit();
        }))
        Dialogs::show(this, result.outcome);
}

void MainWindow::toggleDownloadButton() {
    QPushButton* link = buttons_.at(QStringLiteral("Button11"));
    link->setVisible(link->isHidden());
}

void MainWindow::revealConversionButton() { buttons_.at(QStringLiteral("Button20"))->setVisible(true); }

}  // namespace mdr::ui
