#include "ui/yearend/PreviousYearScreen.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/GridExport.h"
#include "ui/yearend/YearEndGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "前年実績";
const char kInstructions[] =
    "前年実績は入力する必要はありません。\n　\n次年度以降は、\n新年度更新処理を行うと、自動的に設定されます。";
const int kStatementOfTab[2] = {2, 3};
enum Column { kCode = 0, kName = 1, kAmount = 2 };

}  // namespace

PreviousYearScreen::PreviousYearScreen(PreviousYearResults& results, QWidget* parent)
    : QDialog(parent), results_(results) {
    setObjectName(QStringLiteral("Tyosan"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(820, 640);
    auto* layout = new QGridLayout(this);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    auto* profitPage = new QWidget(tabs_);
    profitPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* profitLayout = new QVBoxLayout(profitPage);
    profitLayout->addWidget(makeGrid(0), 1);
    QGridLayout* totals = makeTotalsBlock(profitPage, debitTotal_, creditTotal_);
    profitLayout->addLayout(totals);
    tabs_->addTab(profitPage, QStringLiteral("損益計算書"));

    auto* costPage = new QWidget(tabs_);
    costPage->setObjectName(QStringLiteral("TabSheet2"));
    auto* costLayout = new QVBoxLayout(costPage);
    costLayout->addWidget(makeGrid(1), 1);
    tabs_->addTab(costPage, QStringLiteral("製造原価"));
    layout->addWidget(tabs_, 0, 0, 2, 1);

    auto* instructions = new QLabel(QString::fromUtf8(kInstructions), this);
    instructions->setObjectName(QStringLiteral("Label1"));
    instructions->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(instructions, 0, 1);

    auto* buttons = new QVBoxLayout;
    QPushButton* recalc = makeYearEndButton(this, "Button1", "再計算");
    QPushButton* excel = makeYearEndButton(this, "Button2", "エクセル出力");
    QPushButton* close = makeYearEndButton(this, "BitBtn1", "閉じる");
    for (QPushButton* b : {recalc, excel, close}) buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    connect(recalc, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { recompute(); }));
    connect(excel, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { exportGrid(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(tabs_, &QTabWidget::currentChanged, this, ErrorBoundary::guard(this, [this] { postPending(); }));

    // Opening derives 予算 from the carried figures and the heading and total lines.
    ErrorBoundary::run(this, [this] {
        showQuickTotals();
        recompute();
    });
}

RecordGrid* PreviousYearScreen::makeGrid(int tab) {
    std::vector<PreviousYearLine>& lines = lines_[tab];
    RecordGrid::Rows rows;
    rows.count = [&lines] { return int(lines.size()); };
    rows.load = [this, &lines, tab] { lines = results_.lines(kStatementOfTab[tab]); };
    rows.text = [&lines](int row, int column) {
        const PreviousYearLine& line = lines[row];
        return column == kCode ? line.code : column == kName ? line.name : gridAmount(line.amounts[kInitialBudget]);
    };
    rows.setText = [this, &lines](int row, int column, const QString& text, bool& changed) {
        if (column != kAmount || !lines[row].editable()) return false;
        bool ok = false;
        const std::optional<Money> amount = typedAmount(text, &ok);
        if (!ok) {
            Dialogs::error(this, notAnAmountText(text));
            return false;
        }
        changed = amount != lines[row].amounts[kInitialBudget];
        lines[row].amounts[kInitialBudget] = amount;
        return true;
    };
    rows.write = [this, &lines](int row) {
        const Outcome outcome = results_.setResult(lines[row].code, lines[row].amounts[kInitialBudget]);
        if (!outcome.ok()) {
            Dialogs::show(this, outcome);
            return false;
        }
        showQuickTotals();
        return true;
    };
    rows.revert = [this, &lines, tab](int row) {
        for (const PreviousYearLine& stored : results_.lines(kStatementOfTab[tab]))
            if (stored.code == lines[row].code) lines[row] = stored;
    };
    rows.editable = [&lines](int row, int column) { return column == kAmount && lines[row].editable(); };
    rows.colours = [&lines](int row, int) -> RecordGrid::RowColours {
        if (lines[row].derived()) return {kDerivedText, kDerivedBackground};
        return {};
    };
    grids_[tab] = makeAmountGrid({QStringLiteral("コード"), QStringLiteral("科目名"), QStringLiteral("前年実績")},
                                 std::move(rows), nullptr);
    grids_[tab]->setObjectName(tab == 0 ? QStringLiteral("DBGrid1") : QStringLiteral("DBGrid2"));
    return grids_[tab];
}

bool PreviousYearScreen::postPending() {
    for (RecordGrid* grid : grids_) {
        grid->commitEditing();
        if (grid->dirtyRow() >= 0 && !grid->postRow()) return false;
    }
    return true;
}

void PreviousYearScreen::showQuickTotals() {
    const SideTotals totals = results_.quickTotals();
    debitTotal_->setText(totalAmount(totals.debit));
    creditTotal_->setText(totalAmount(totals.credit));
}

void PreviousYearScreen::recompute() {
    if (!postPending()) return;
    const SideTotals shown = results_.recompute();
    if (shown.debit) debitTotal_->setText(totalAmount(shown.debit));
    if (shown.credit) creditTotal_->setText(totalAmount(shown.credit));
    for (RecordGrid* grid : grids_) grid->reload(std::max(grid->currentRow(), 0), kAmount);
}

void PreviousYearScreen::exportGrid() {
    if (!postPending()) return;
    exportGridToExcel(this, grids_[tabs_->currentIndex()], QString::fromUtf8(kCaption));
}

void PreviousYearScreen::done(int result) {
    if (!closing_) {
        bool kept = true;
        const bool ran = ErrorBoundary::run(this, [&] {
            kept = postPending();
            if (kept) results_.recompute();
        });
        if (!ran || !kept) return;
        closing_ = true;
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
