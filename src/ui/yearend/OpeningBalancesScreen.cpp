#include "ui/yearend/OpeningBalancesScreen.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/widgets/Modal.h"
#include "ui/yearend/SubAccountOpeningScreen.h"
#include "ui/yearend/YearEndGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "繰越金設定";
const char kInstructions[] =
    "・黒文字科目に繰越金を入れます。\n・青文字科目は自動計算されます。\n・赤文字科目は補助科目がありますので、\n"
    "　補助科目に繰越金を入れてください。\n　\n更新処理をすると次年度は自動設定されますが、\n　個人事業の場合は\n"
    "　事業主借・事業主貸・元入金・繰越金を0円にして、\n　借方合計-貸方合計＝元入金としてください。";
enum Column { kCode = 0, kName = 1, kAmount = 2 };

}  // namespace

OpeningBalancesScreen::OpeningBalancesScreen(OpeningBalances& opening, QWidget* parent)
    : QDialog(parent), opening_(opening) {
    setObjectName(QStringLiteral("Tkurikoshi"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(820, 640);
    auto* layout = new QGridLayout(this);

    RecordGrid::Rows rows;
    rows.count = [this] { return int(lines_.size()); };
    rows.load = [this] { lines_ = opening_.lines(); };
    rows.text = [this](int row, int column) {
        const OpeningLine& line = lines_[row];
        return column == kCode ? line.code : column == kName ? line.name : gridAmount(line.opening);
    };
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        if (column != kAmount || !lines_[row].editable()) return false;
        bool ok = false;
        const std::optional<Money> amount = typedAmount(text, &ok);
        if (!ok) {
            Dialogs::error(this, notAnAmountText(text));
            return false;
        }
        changed = amount != lines_[row].opening;
        lines_[row].opening = amount;
        return true;
    };
    rows.write = [this](int row) { return writeLine(row); };
    rows.revert = [this](int row) {
        for (const OpeningLine& stored : opening_.lines())
            if (stored.code == lines_[row].code) lines_[row] = stored;
    };
    rows.editable = [this](int row, int column) { return column == kAmount && lines_[row].editable(); };
    rows.colours = [this](int row, int) -> RecordGrid::RowColours {
        const OpeningLine& line = lines_[row];
        if (line.derived()) return {kDerivedText, kDerivedBackground};
        if (line.fedBySubAccounts()) return {kFedText, QColor()};
        return {};
    };
    grid_ = makeAmountGrid({QStringLiteral("コード"), QStringLiteral("科目名"), QStringLiteral("期首繰越")},
                           std::move(rows), this);
    connect(grid_, &RecordGrid::cursorMoved, this, [this] { showSubAccountButton(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, ErrorBoundary::guard(this, [this](int row, int) {
                if (row >= 0 && row < int(lines_.size()) && lines_[row].fedBySubAccounts()) openSubAccounts();
            }));
    layout->addWidget(grid_, 0, 0);

    auto* instructions = new QLabel(QString::fromUtf8(kInstructions), this);
    instructions->setObjectName(QStringLiteral("Label1"));
    instructions->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(instructions, 0, 1);

    QGridLayout* totals = makeTotalsBlock(this, debitTotal_, creditTotal_);
    layout->addLayout(totals, 1, 0);

    auto* buttons = new QVBoxLayout;
    QPushButton* recalc = makeYearEndButton(this, "Button1", "再計算");
    QPushButton* excel = makeYearEndButton(this, "Button2", "エクセル出力");
    subAccounts_ = makeYearEndButton(this, "Button3", "補助科目");
    QPushButton* close = makeYearEndButton(this, "BitBtn1", "閉じる");
    for (QPushButton* b : {recalc, excel, subAccounts_, close}) buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(0, 1);

    connect(recalc, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { recompute(); }));
    connect(excel, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { exportGrid(); }));
    connect(subAccounts_, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { openSubAccounts(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Opening derives the heading and total lines.
    ErrorBoundary::run(this, [this] {
        showQuickTotals();
        recompute();
    });
}

bool OpeningBalancesScreen::writeLine(int row) {
    const Outcome outcome = opening_.setOpening(lines_[row].code, lines_[row].opening);
    if (!outcome.ok()) {
        Dialogs::show(this, outcome);
        return false;
    }
    showQuickTotals();
    return true;
}

void OpeningBalancesScreen::showQuickTotals() {
    const SideTotals totals = opening_.quickTotals();
    debitTotal_->setText(totalAmount(totals.debit));
    creditTotal_->setText(totalAmount(totals.credit));
}

void OpeningBalancesScreen::showSubAccountButton() {
    const int row = grid_->currentRow();
    subAccounts_->setVisible(row >= 0 && row < int(lines_.size()) && lines_[row].fedBySubAccounts());
}

void OpeningBalancesScreen::recompute() {
    grid_->commitEditing();
    if (grid_->dirtyRow() >= 0 && !grid_->postRow()) return;
    const int row = grid_->currentRow();
    const SideTotals shown = opening_.recompute();
    // A chart without grand-total lines leaves the captions as they are.
    if (shown.debit) debitTotal_->setText(totalAmount(shown.debit));
    if (shown.credit) creditTotal_->setText(totalAmount(shown.credit));
    grid_->reload(std::max(row, 0), kAmount);
}

void OpeningBalancesScreen::exportGrid() {
    grid_->commitEditing();
    exportGridToExcel(this, grid_, QString::fromUtf8(kCaption));
}

void OpeningBalancesScreen::openSubAccounts() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(lines_.size()) || !lines_[row].fedBySubAccounts()) return;
    grid_->commitEditing();
    if (grid_->dirtyRow() >= 0 && !grid_->postRow()) return;
    SubAccountOpeningScreen subAccounts(opening_, lines_[row].code, this);
    Modal::run(subAccounts);
    // The account now holds the sum of its sub-accounts.
    grid_->reload(row, kAmount);
    showQuickTotals();
}

void OpeningBalancesScreen::done(int result) {
    if (!closing_) {
        grid_->commitEditing();
        bool kept = true;
        const bool ran = ErrorBoundary::run(this, [&] {
            if (grid_->dirtyRow() >= 0 && !grid_->postRow()) {
                kept = false;
                return;
            }
            opening_.recompute();
        });
        if (!ran || !kept) return;
        closing_ = true;
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
