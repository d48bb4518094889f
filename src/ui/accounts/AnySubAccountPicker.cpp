#include "ui/accounts/AnySubAccountPicker.h"

#include "ui/accounts/PickerKeys.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Modal.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace mdr::ui {

namespace {
const char kCaption[] = "補助科目選択";
const char kHint[] = "エンターキーまたはダブルクリックすると選択できます。";
const char* const kTitles[] = {"科目code", "科目名", "補助code", "補助科目名"};
enum Column { kAccountCode = 0, kAccountName = 1, kSubCode = 2, kSubName = 3 };
}  // namespace

AnySubAccountPicker::AnySubAccountPicker(PickerQueries queries, QWidget* parent)
    : QDialog(parent), queries_(std::move(queries)) {
    setObjectName(QStringLiteral("hojo_SEL2"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);
    QStringList titles;
    for (const char* title : kTitles) titles << QString::fromUtf8(title);
    grid_ = DataGrid::pickList(this, titles, this);
    grid_->setColumnWidth(kAccountCode, 70);
    grid_->setColumnWidth(kAccountName, 180);
    grid_->setColumnWidth(kSubCode, 70);
    layout->addWidget(grid_);
    auto* hint = new QLabel(QString::fromUtf8(kHint), this);
    hint->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(hint);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        goToRow(row);
        accept();
    });
}

void AnySubAccountPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    typed_.clear();
    rows_ = queries_.allSubAccounts();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const PickerSubAccount& row = rows_[r];
        const QString texts[] = {row.accountCode, row.accountName, row.subCode, row.subName};
        for (int column = 0; column < 4; ++column) grid_->setItem(r, column, new QTableWidgetItem(texts[column]));
    }
    const int start = startRow();
    if (start > 0) {
        // The account's sub-accounts from the top of the list, its first one included.
        int first = start;
        while (first > 0 && rows_[first - 1].accountCode == rows_[start].accountCode) --first;
        grid_->scrollToItem(grid_->item(first, kAccountCode), QAbstractItemView::PositionAtTop);
    }
    goToRow(start);
    grid_->setFocus();
}

int AnySubAccountPicker::startRow() const {
    if (startAccount_.isEmpty() || rows_.isEmpty()) return 0;
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].accountCode == startAccount_ && rows_[r].subCode == startSub_) return r;
    QVector<QString> codes;
    codes.reserve(rows_.size());
    for (const PickerSubAccount& row : rows_) codes.push_back(row.accountCode);
    return std::max(nearestIndex(codes, startAccount_), 0);
}

void AnySubAccountPicker::goToRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    grid_->setCurrentCell(row, kAccountCode);
    grid_->scrollToItem(grid_->item(row, kAccountCode));
}

const PickerSubAccount* AnySubAccountPicker::current() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

std::optional<SubAccountChoice> AnySubAccountPicker::pick(const QString& accountCode, const QString& subCode) {
    startAccount_ = accountCode;
    startSub_ = subCode;
    return run();
}

std::optional<SubAccountChoice> AnySubAccountPicker::pick() {
    startAccount_.clear();
    startSub_.clear();
    return run();
}

std::optional<SubAccountChoice> AnySubAccountPicker::run() {
    Modal::run(*this);
    if (!current()) return std::nullopt;
    return SubAccountChoice{current()->accountCode, current()->subCode, current()->subName};
}

QString AnySubAccountPicker::accountCode() const { return current() ? current()->accountCode : QString(); }
QString AnySubAccountPicker::subCode() const { return current() ? current()->subCode : QString(); }
QString AnySubAccountPicker::subName() const { return current() ? current()->subName : QString(); }

bool AnySubAccountPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const auto kind = picker::keyKind(*key);
    if (kind == picker::KeyKind::None) return false;
    if (kind == picker::KeyKind::Digit) {
        typed_ += key->text().at(0);
    } else if (kind == picker::KeyKind::Enter && typed_.isEmpty()) {
        accept();
    } else if (kind == picker::KeyKind::Enter) {
        QVector<QString> codes;
        codes.reserve(rows_.size());
        for (const PickerSubAccount& row : rows_) codes.push_back(row.accountCode);
        goToRow(nearestIndex(codes, typed_));
        typed_.clear();
    } else if (typed_.isEmpty()) {
        goToRow(grid_->currentRow() + 1);
    }
    return true;
}

}  // namespace mdr::ui
