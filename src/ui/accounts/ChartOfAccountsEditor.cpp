#include "ui/accounts/ChartOfAccountsEditor.h"

#include "accounts/ChartCsvCheck.h"
#include "print/reports/ChartListPrinter.h"
#include "store/ProgramSettings.h"
#include "store/Workspace.h"
#include "ui/accounts/AccountListPrint.h"
#include "ui/accounts/SubAccountEditor.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/RecordGrid.h"
#include "ui/widgets/Shell.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "勘定科目の設定";
const char kDeleteQuestion[] = "レコードを削除しますか?";
const char kOpenTitle[] = "ＣＳＶファイルを開く";
const char kOpenFilter[] = "CSVファイル (*.csv *.CSV);;すべてのファイル (*)";

const char* const kColumnTitles[kAccountFieldCount] = {"科目ｺｰﾄﾞ", "科目名", "区分",     "決算書",
                                                       "貸借",     "小科目", "補助科目", "消費税"};
// What the values of each flag column mean, shown over its heading.
const char* const kColumnHints[kAccountFieldCount] = {
    "",
    "",
    "FlgA　0：勘定科目　1：集計科目　2：中見出し　3：見出し　4：合計　5：総合計　空白：空行",
    "FlgB　1：貸借対照表　2：損益計算書　3：製造原価報告書",
    "FlgC　0：借方科目（資産・費用）　1：貸方科目（負債・資本・収益）",
    "FlgE　1：集計科目に集計する小科目　10～41：利益・繰越利益・製造原価・消費税などの特別な科目",
    "FlgD　1：補助科目あり　空白：なし",
    "FlgF　本則課税：1 課税の売上・仕入・経費　簡易課税：売上の事業区分 1～12",
};
const int kColumnWidths[kAccountFieldCount] = {80, 280, 50, 60, 50, 60, 70, 60};
constexpr int kLastColumn = kAccountFieldCount - 1;

const char* const kHelpAlways[] = {
    "【小科目の設定】",   "①　集計科目のFlgAを「1」にする。", "②　小科目に「1」をつける。",
    "【補助科目の設定】", "①　補助科目に「１」をつける。",    "②　補助科目の設定ボタンを押す。"};
const char* const kHelpGeneral[] = {"【消費税の本則計算】", "課税対象の売上・仕入・経費科目に１を入れる",
                                    "税区分は仕訳時に個別変更ができます。", "（10%,80%,経過措置など）"};
const char* const kHelpSimplified[] = {"【消費税の簡易計算】",       "課税売上科目に次の区分を入れる",
                                       "仕入・経費科目は空白にする", "1　第1種事業 90%(8%)",
                                       "2　第2種事業 80%(8%)",       "3　第3種事業 70%(8%)",
                                       "4　第4種事業 60%(8%)",       "5　第5種事業 50%(8%)",
                                       "6　第6種事業 40%(8%)",       "7　第1種事業 90%(10%)",
                                       "8　第2種事業 80%(10%)",      "9　第3種事業 70%(10%)",
                                       "10 第4種事業 60%(10%)",      "11 第5種事業 50%(10%)",
                                       "12 第6種事業 40%(10%)",      "税区分は仕訳時に個別変更ができます。"};

const QColor kSubAccountText(255, 0, 0);
const QColor kSubAccountBackground(192, 220, 192);

AccountField fieldOf(int column) { return static_cast<AccountField>(column); }

QString flagText(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

QString cellText(const AccountRow& row, int column) {
    switch (fieldOf(column)) {
        case AccountField::Code:
            return row.code;
        case AccountField::Name:
            return row.name;
        default:
            return flagText(row.flag(fieldOf(column)));
    }
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

ChartOfAccountsEditor::FileChooser& fileChooser() {
    static ChartOfAccountsEditor::FileChooser chooser;
    return chooser;
}

}  // namespace

void ChartOfAccountsEditor::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

QStringList ChartOfAccountsEditor::helpTexts(int taxMode) {
    QStringList lines;
    for (const char* line : kHelpAlways) lines << QString::fromUtf8(line);
    if (taxMode == 0)
        for (const char* line : kHelpGeneral) lines << QString::fromUtf8(line);
    if (taxMode == 2)
        for (const char* line : kHelpSimplified) lines << QString::fromUtf8(line);
    return lines;
}

ChartOfAccountsEditor::ChartOfAccountsEditor(Workspace& workspace, const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      workspace_(workspace),
      chart_(workspace),
      settings_(settings) {
    setObjectName(QStringLiteral("kamoku"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(1100, 720);
    setWindowState(windowState() | Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);

    QStringList titles;
    for (const char* title : kColumnTitles) titles << QString::fromUtf8(title);
    grid_ = new RecordGrid(titles, gridRows(), this);
    for (int column = 0; column < kAccountFieldCount; ++column) {
        if (*kColumnHints[column] != '\0')
            grid_->horizontalHeaderItem(column)->setToolTip(QString::fromUtf8(kColumnHints[column]));
    }
    for (int column = 0; column < kAccountFieldCount; ++column) grid_->setColumnWidth(column, kColumnWidths[column]);
    grid_->horizontalHeader()->setSectionResizeMode(int(AccountField::Name), QHeaderView::Stretch);
    connect(grid_, &RecordGrid::cursorMoved, this, [this] { updateSubAccountButton(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, ErrorBoundary::guard(this, [this](int row, int column) {
                if (row != grid_->currentRow()) return;
                if (rows_[row].flgD == 1)
                    openSubAccounts(row);
                else if (QTableWidgetItem* item = grid_->item(row, column))
                    grid_->editItem(item);
            }));

    // Top: navigator, sub-accounts, prints, spreadsheet, video, the hidden CSV buttons, close.
    auto* top = new QHBoxLayout;
    top->addWidget(
        grid_->navigator(this, {QStringLiteral("nbFirst"), QStringLiteral("nbPrior"), QStringLiteral("nbNext"),
                                QStringLiteral("nbLast"), QStringLiteral("nbInsert"), QStringLiteral("nbDelete"),
                                QStringLiteral("nbEdit"), QStringLiteral("nbPost"), QStringLiteral("nbCancel")}));
    top->addSpacing(12);
    top->addWidget(addButton(this, "Button10", QStringLiteral("補助科目の設定"), [this] { openCurrentSubAccounts(); }));
    // The prints read the table: a row still being edited is written first.
    top->addWidget(addButton(this, "Button1", QStringLiteral("科目印刷"), [this] {
        if (grid_->postRow()) previewAccountList(print::ChartListPrinter(workspace_), this);
    }));
    top->addWidget(addButton(this, "Button2", QStringLiteral("補助科目印刷"), [this] {
        if (grid_->postRow()) previewSubAccountList(print::ChartListPrinter(workspace_), this);
    }));
    top->addWidget(addButton(this, "Button4", QStringLiteral("エクセル出力"), [this] { exportSpreadsheet(); }));
    top->addWidget(addButton(this, "Button3", QStringLiteral("ＣＳＶ出力"), [this] { exportCsv(); }));
    top->addWidget(addButton(this, "Button5", QStringLiteral("ＣＳＶ入力"), [this] { importCsv(); }));
    buttons_.at(QStringLiteral("Button3"))->setVisible(false);
    buttons_.at(QStringLiteral("Button5"))->setVisible(false);
    auto* video = new QLabel(QStringLiteral("操作説明"), this);
    video->setObjectName(QStringLiteral("Label2"));
    video->setCursor(Qt::PointingHandCursor);
    video->setStyleSheet(QStringLiteral("color: #0000cc; text-decoration: underline;"));
    video->installEventFilter(this);
    labels_[video->objectName()] = video;
    top->addSpacing(12);
    top->addWidget(video);
    top->addStretch();
    top->addWidget(addButton(this, "BitBtn1", QStringLiteral("閉じる"), [this] { accept(); }));
    layout->addLayout(top);

    // Grid, the blank label beside it, and the help texts.
    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);

    blankLabel_ = new QLabel(this);
    blankLabel_->setObjectName(QStringLiteral("Label1"));
    blankLabel_->setFixedWidth(16);
    blankLabel_->installEventFilter(this);
    labels_[blankLabel_->objectName()] = blankLabel_;
    body->addWidget(blankLabel_);

    auto* help = new QWidget(this);
    help->setObjectName(QStringLiteral("Panel2"));
    help->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    helpLayout_ = new QVBoxLayout(help);
    helpLayout_->setSpacing(2);
    body->addWidget(help);
    layout->addLayout(body, 1);
}

QPushButton* ChartOfAccountsEditor::addButton(QWidget* parent, const char* objectName, const QString& caption,
                                              std::function<void()> handler) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { ErrorBoundary::run(this, handler); });
    buttons_[button->objectName()] = button;
    return button;
}

QPushButton* ChartOfAccountsEditor::button(const QString& objectName) const {
    auto it = buttons_.find(objectName);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* ChartOfAccountsEditor::label(const QString& objectName) const {
    auto it = labels_.find(objectName);
    return it == labels_.end() ? nullptr : it->second;
}

QStringList ChartOfAccountsEditor::shownHelpTexts() const {
    QStringList lines;
    for (int i = 0; i < helpLayout_->count(); ++i)
        if (auto* line = qobject_cast<QLabel*>(helpLayout_->itemAt(i)->widget())) lines << line->text();
    return lines;
}

void ChartOfAccountsEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown by the program, not restored by the window system: a restore keeps the edits.
    if (!event->spontaneous()) ErrorBoundary::run(this, [this] { prepare(); });
}

void ChartOfAccountsEditor::prepare() {
    closing_ = false;
    while (QLayoutItem* item = helpLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& text : helpTexts(workspace_.state.taxMode)) {
        auto* line = new QLabel(text, helpLayout_->parentWidget());
        if (text.startsWith(QStringLiteral("【"))) {
            QFont font = line->font();
            font.setBold(true);
            line->setFont(font);
        }
        helpLayout_->addWidget(line);
    }
    helpLayout_->addStretch();
    grid_->reload(0, 0);
    grid_->setFocus();
}

RecordGrid::Rows ChartOfAccountsEditor::gridRows() {
    RecordGrid::Rows rows;
    rows.count = [this] { return int(rows_.size()); };
    rows.load = [this] { rows_ = chart_.load(); };
    rows.text = [this](int row, int column) { return cellText(rows_[row], column); };
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        const AccountField field = fieldOf(column);
        AccountRow edited = rows_[row];
        if (field == AccountField::Code) {
            edited.code = text;
        } else if (field == AccountField::Name) {
            edited.name = text;
        } else {
            Outcome parsed = parseFlag(field, text, edited.flag(field));
            if (!parsed.ok()) {
                Dialogs::show(this, parsed);
                return false;
            }
            applyKeyRule(edited, field);
        }
        changed = !(edited == rows_[row]);
        rows_[row] = edited;
        return true;
    };
    rows.isNew = [this](int row) { return rows_[row].rowId == 0; };
    rows.insertNew = [this](int row) {
        rows_.insert(row, AccountRow{});
        return true;
    };
    rows.drop = [this](int row) { rows_.removeAt(row); };
    rows.write = [this](int row) {
        Outcome outcome = chart_.save(rows_[row]);
        if (!outcome.ok()) Dialogs::show(this, outcome);
        return outcome.ok();
    };
    rows.erase = [this](int row) { chart_.remove(rows_[row].rowId); };
    rows.revert = [this](int row) {
        if (std::optional<AccountRow> stored = chart_.load(rows_[row].rowId)) rows_[row] = *stored;
    };
    rows.confirmDelete = [this](int) { return Dialogs::ask(this, QString::fromUtf8(kDeleteQuestion), Icon::Question); };
    rows.colours = [this](int row, int) {
        if (rows_[row].flgD != 1) return RecordGrid::RowColours{};
        return RecordGrid::RowColours{kSubAccountText, kSubAccountBackground};
    };
    rows.alignment = [](int column) {
        return column >= int(AccountField::FlgA) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    };
    rows.prepareEditor = [](QLineEdit* edit, int column) {
        const AccountField field = fieldOf(column);
        const int length = fieldMaxLength(field);
        edit->setMaxLength(length > 0 ? length : 3);
        edit->setAttribute(Qt::WA_InputMethodEnabled, field == AccountField::Name);
    };
    rows.key = [this](int key, const QString& text) { return applyKeyRuleOnKey(key, text); };
    return rows;
}

// A typed key in a flag column with a fixed value (e.g. 小科目 of a posting account) sets it at once.
bool ChartOfAccountsEditor::applyKeyRuleOnKey(int key, const QString& text) {
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    if (row < 0 || column < 0) return false;
    const bool enter = isEnter(key);
    if (!enter && text.isEmpty()) return false;
    AccountRow edited = rows_[row];
    if (!applyKeyRule(edited, fieldOf(column))) return false;
    if (!(edited == rows_[row])) {
        rows_[row] = edited;
        grid_->markDirty(row);
        updateSubAccountButton();
    }
    return !enter;
}

bool ChartOfAccountsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == blankLabel_ && event->type() == QEvent::MouseButtonDblClick) {
        showCsvButtons();
        return true;
    }
    if (watched == labels_.at(QStringLiteral("Label2")) && event->type() == QEvent::MouseButtonRelease) {
        Shell::open(settings_.video(2));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ChartOfAccountsEditor::updateSubAccountButton() {
    const int row = grid_->currentRow();
    const bool subAccounts = row >= 0 && row < rows_.size() && rows_[row].flgD == 1;
    buttons_.at(QStringLiteral("Button10"))->setVisible(subAccounts);
}

void ChartOfAccountsEditor::openCurrentSubAccounts() {
    const int row = grid_->currentRow();
    if (row >= 0) openSubAccounts(row);
}

void ChartOfAccountsEditor::openSubAccounts(int row) {
    if (!grid_->postRow()) return;
    if (row >= rows_.size() || rows_[row].flgD != 1 || rows_[row].rowId == 0) return;
    SubAccountEditor subAccounts(workspace_, rows_[row].code, rows_[row].name, this);
    Modal::run(subAccounts);
    grid_->setFocus();
}

void ChartOfAccountsEditor::showCsvButtons() {
    buttons_.at(QStringLiteral("Button3"))->setVisible(true);
    buttons_.at(QStringLiteral("Button5"))->setVisible(true);
}

void ChartOfAccountsEditor::exportCsv() {
    if (!grid_->postRow()) return;
    const QString file = chart_.folder() + QString::fromUtf8(kAccountCsvFile);
    if (QFileInfo::exists(file) && !Dialogs::ask(this, QString::fromUtf8(kCsvOverwriteQuestion), Icon::Warning)) return;
    Dialogs::show(this, chart_.exportCsv(file));
}

void ChartOfAccountsEditor::importCsv() {
    const QString folder = chart_.folder();
    QString file = fileChooser() ? fileChooser()(this, folder)
                                 : QFileDialog::getOpenFileName(this, QString::fromUtf8(kOpenTitle), folder,
                                                                QString::fromUtf8(kOpenFilter));
    if (file.isEmpty()) return;
    if (!grid_->postRow()) return;
    // A file the editor would not accept, or one without data lines, replaces nothing.
    if (const QStringList refusals = checkChartCsv(file); !refusals.isEmpty()) {
        Dialogs::warn(this, refusals.join(QLatin1Char('\n')));
        return;
    }
    if (!Dialogs::ask(this, QString::fromUtf8(kChartCsvReplaceQuestion), Icon::Warning)) return;
    CsvLoadResult loaded;
    ErrorBoundary::run(this, [&] { loaded = chart_.replaceFromCsv(file); });
    grid_->reload(0, 0);
    if (!loaded.refusals.isEmpty()) {
        const QString tally = QString::fromUtf8(kChartCsvTally).arg(loaded.appended).arg(loaded.refusals.size());
        Dialogs::warn(this, QStringList{tally, loaded.refusals.join(QLatin1Char('\n'))}.join(QLatin1Char('\n')));
    }
}

void ChartOfAccountsEditor::exportSpreadsheet() {
    grid_->commitEditing();
    exportGridToExcel(this, grid_, windowTitle());
}

void ChartOfAccountsEditor::done(int result) {
    if (!closing_) {
        if (!grid_->postRow()) return;
        closing_ = true;
        ErrorBoundary::run(this, [this] { chart_.removeRowsWithoutCode(); });
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
