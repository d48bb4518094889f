#include "ui/yearend/SubAccountOpeningScreen.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/yearend/YearEndGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdr::ui {

namespace {

const char kCaption[] = "補助科目の繰越金設定";
const char kParent[] = "親科目";

}  // namespace

SubAccountOpeningScreen::SubAccountOpeningScreen(OpeningBalances& opening, const QString& accountCode, QWidget* parent)
    : QDialog(parent), opening_(opening), accountCode_(accountCode) {
    setObjectName(QStringLiteral("Tkurikoshi2"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(480, 460);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* parentCaption = new QLabel(QString::fromUtf8(kParent), this);
    parentCaption->setObjectName(QStringLiteral("Label1"));
    auto* parentName = new QLineEdit(this);
    parentName->setObjectName(QStringLiteral("DBEdit1"));
    parentName->setReadOnly(true);
    header->addWidget(parentCaption);
    header->addWidget(parentName, 1);
    layout->addLayout(header);

    RecordGrid::Rows rows;
    rows.count = [this] { return int(rows_.size()); };
    rows.load = [this] { rows_ = opening_.subAccounts(accountCode_); };
    rows.text = [this](int row, int column) {
        const SubAccountOpening& line = rows_[row];
        return column == 0 ? line.code : column == 1 ? line.name : gridAmount(line.opening);
    };
    rows.setText = [this](int row, int column, const QString& text, bool& changed) {
        if (column != 2) return false;
        bool ok = false;
        const std::optional<Money> amount = typedAmount(text, &ok);
        if (!ok) {
            Dialogs::error(this, notAnAmountText(text));
            return false;
        }
        changed = amount != rows_[row].opening;
        rows_[row].opening = amount;
        return true;
    };
    rows.write = [this](int row) {
        const Outcome outcome = opening_.setSubAccountOpening(accountCode_, rows_[row].code, rows_[row].opening);
        if (!outcome.ok()) Dialogs::show(this, outcome);
        return outcome.ok();
    };
    rows.revert = [this](int row) { rows_[row] = opening_.subAccounts(accountCode_).at(row); };
    rows.editable = [](int, int column) { return column == 2; };
    grid_ = makeAmountGrid({QStringLiteral("コード番号"), QStringLiteral("補助科目名"), QStringLiteral("期首繰越")},
                           std::move(rows), this);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    ErrorBoundary::run(this, [&] {
        parentName->setText(opening_.accountName(accountCode_).trimmed());
        grid_->reload(0, 2);
    });
}

void SubAccountOpeningScreen::done(int result) {
    if (!closing_) {
        grid_->commitEditing();
        bool kept = true;
        const bool ran = ErrorBoundary::run(this, [&] {
            if (grid_->dirtyRow() >= 0 && !grid_->postRow()) kept = false;
            if (kept) opening_.sumSubAccounts(accountCode_);
        });
        if (!ran || !kept) return;
        closing_ = true;
    }
    QDialog::done(result);
}

}  // namespace mdr::ui
