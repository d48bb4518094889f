#include "ui/journal/JournalCheckPage.h"

#include "journal/JournalBrowser.h"
#include "ui/journal/JournalTableModels.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCheck[] = "仕訳の点検";
const char kCheckInstruction[] = "「点検」ボタンを押してください。リストアップされなければ正常です。";

}  // namespace

JournalCheckPage::JournalCheckPage(const JournalBrowser& browser, QWidget* parent)
    : QWidget(parent), browser_(browser) {
    setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    QPushButton* check = makeJournalPageButton(this, "BtnCheck", kCheck);
    connect(check, &QPushButton::clicked, this, ErrorBoundary::guard(this, [this] { this->check(); }));
    top->addWidget(check);
    auto* instruction = new QLabel(QString::fromUtf8(kCheckInstruction), this);
    instruction->setObjectName(QStringLiteral("CheckInstruction"));
    top->addWidget(instruction);
    top->addStretch(1);
    layout->addLayout(top);
    grid_ = makeJournalTable(this, "DBGrid3");
    model_ = new FindingsModel(this);
    grid_->setModel(model_);
    const int widths[] = {70, 44, 70, 110, 100, 110, 100, 160};
    for (int c = 0; c < 8; ++c) grid_->setColumnWidth(c, widths[c]);
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (const std::optional<int> sno = voucherAt(index.row())) emit voucherSelected(sno);
    });
}

std::optional<int> JournalCheckPage::voucherAt(int row) const {
    if (const CheckFinding* finding = model_->finding(row)) return finding->denpyoNo;
    return std::nullopt;
}

void JournalCheckPage::check() {
    JournalBrowser::CheckReport report = browser_.check();
    model_->setFindings(std::move(report.findings));
    if (report.outcome.kind == Outcome::Kind::Information) {
        emit voucherSelected(std::nullopt);
        Dialogs::show(this, report.outcome);
    }
}

}  // namespace mdr::ui
