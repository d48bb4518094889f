/*
 * Dialog that lists one account's sub-accounts in a DataGrid; the choice is whichever row is
 * current when the modal loop ends. restrictTo fills rows_ and the grid from the queries, keeping
 * grid row r and rows_[r] in step. subCode and subName read the current row back from rows_ and
 * return empty text when no row is current. pick chains these: it fills the list, runs the dialog
 * modally and returns none only when the current sub-code is empty, so closing the window still
 * yields the current row.
 */
#include "ui/accounts/SubAccountPicker.h"

#include "ui/accounts/PickerKeys.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Modal.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace mdr::ui {

namespace {
const char kCaption[] = "補助科目選択";
const char kHint[] = "ダブルクリックすると選択できます。";
const char kCodeTitle[] = "コード";
const char kNameTitle[] = "補助科目名";
enum Column { kCode = 0, kName = 1 };
}  // namespace

SubAccountPicker::SubAccountPicker(PickerQueries queries, QWidget* parent)
    : QDialog(parent), queries_(std::move(queries)) {
    setObjectName(QStringLiteral("hojo_SEL"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(360, 420);
    auto* layout = new QVBoxLayout(this);
    grid_ = DataGrid::pickList(this, {QString::fromUtf8(kCodeTitle), QString::fromUtf8(kNameTitle)}, this);
    grid_->setColumnWidth(kCode, 60);
    layout->addWidget(grid_);
    auto* hint = new QLabel(QString::fromUtf8(kHint), this);
    hint->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(hint);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The double-clicked row is made current before accept, since the choice is read from the
        // current row.
        grid_->setCurrentCell(row, kCode);
        accept();
    });
}

void SubAccountPicker::restrictTo(const QString& accountCode) {
    rows_ = queries_.subAccountsOf(accountCode);
    // Old items are cleared before the grid is resized to the new list.
    grid_->clearContents();
    // The row count follows rows_, so subCode and subName can use the grid's current row as an
    // index into rows_.
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        grid_->setItem(r, kCode, new QTableWidgetItem(rows_[r].subCode));
        grid_->setItem(r, kName, new QTableWidgetItem(rows_[r].subName));
    }
    // With no rows nothing is current, and pick then returns none.
    if (!rows_.isEmpty()) grid_->setCurrentCell(0, kCode);
}

std::optional<SubAccountChoice> SubAccountPicker::pick(const QString& accountCode) {
    restrictTo(accountCode);
    Modal::run(*this);
    if (subCode().isEmpty()) return std::nullopt;
    return SubAccountChoice{accountCode, subCode(), subName()};
}

QString SubAccountPicker::subCode() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < rows_.size() ? rows_[row].subCode : QString();
}

QString SubAccountPicker::subName() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < rows_.size() ? rows_[row].subName : QString();
}

void SubAccountPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the grid on each showing, so Enter and the arrow keys reach it at once.
    grid_->setFocus();
}

bool SubAccountPicker::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid accepts and is consumed; every other key goes on to the grid.
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        picker::keyKind(*static_cast<QKeyEvent*>(event)) == picker::KeyKind::Enter) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mdr::ui
