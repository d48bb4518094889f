/*
 * Base of the learned debit and credit pickers. A subclass supplies readList() and deleteRow();
 * this class shows that list read-only in a DataGrid, interprets keys in the grid and closes on
 * every choice. A choice goes through take(), which stores it in chosen_ and accepts; run() resets
 * chosen_ and returns it after the modal loop. Codes that are not in the list go to an
 * AccountPicker, which is created on first use unless one was set with setAccountPicker().
 */
#include "ui/accounts/LearnedAccountPicker.h"

#include "store/Workspace.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/PickerKeys.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mdr::ui {

namespace {
const char kHintEnter[] = "科目の選択はエンターキーを押してください。";
const char kHintMissing[] =
    "必要な科目がない場合は、[科目一覧] を押すか、科目コードの一部を入れてエンターキーを押してください。";
const char kDelete[] = "不要科目の削除";
const char kList[] = "科目一覧";
const char kCancel[] = "キャンセル";
const char kCodeTitle[] = "コード";
const char kNameTitle[] = "科目名";
enum Column { kCode = 0, kName = 1 };
}  // namespace

LearnedAccountPicker::LearnedAccountPicker(Workspace& workspace, const char* objectName, const char* caption,
                                           QWidget* parent)
    : QDialog(parent), lists_(workspace), queries_(workspace) {
    setObjectName(QString::fromUtf8(objectName));
    setWindowTitle(QString::fromUtf8(caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no title-bar buttons
    resize(580, 560);
    auto* layout = new QVBoxLayout(this);

    auto* hintEnter = new QLabel(QString::fromUtf8(kHintEnter), this);
    hintEnter->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(hintEnter);
    auto* hintMissing = new QLabel(QString::fromUtf8(kHintMissing), this);
    hintMissing->setObjectName(QStringLiteral("Label2"));
    hintMissing->setWordWrap(true);
    layout->addWidget(hintMissing);

    grid_ = DataGrid::pickList(this, {QString::fromUtf8(kCodeTitle), QString::fromUtf8(kNameTitle)}, this);
    grid_->setColumnWidth(kCode, 70);
    layout->addWidget(grid_);

    auto* buttons = new QHBoxLayout;
    deleteButton_ = new QPushButton(QString::fromUtf8(kDelete), this);
    deleteButton_->setObjectName(QStringLiteral("Button1"));
    listButton_ = new QPushButton(QString::fromUtf8(kList), this);
    listButton_->setObjectName(QStringLiteral("Button2"));
    cancelButton_ = new QPushButton(QString::fromUtf8(kCancel), this);
    cancelButton_->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton* button : {deleteButton_, listButton_, cancelButton_}) {
        // No button is auto-default, so none of them becomes the dialog's default for Enter.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(deleteButton_, &QPushButton::clicked, this, &LearnedAccountPicker::deleteCurrentRow);
    connect(listButton_, &QPushButton::clicked, this, &LearnedAccountPicker::chooseFromChart);
    connect(cancelButton_, &QPushButton::clicked, this, &LearnedAccountPicker::reject);
}

LearnedLists LearnedAccountPicker::lists() const { return lists_; }

void LearnedAccountPicker::fill(int currentRow) {
    // The list is read again on every fill, so a deletion through deleteRow shows at once.
    rows_ = readList();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        grid_->setItem(r, kCode, new QTableWidgetItem(rows_[r].code));
        grid_->setItem(r, kName, new QTableWidgetItem(rows_[r].name));
    }
    // The current row is clamped into range. Deleting row 4 of 5 leaves 4 rows, so clamp(4, 0, 3)
    // puts the cursor on row 3. An empty list gets no current cell, and Enter then goes to the
    // account picker.
    if (!rows_.isEmpty()) grid_->setCurrentCell(std::clamp(currentRow, 0, static_cast<int>(rows_.size()) - 1), kCode);
}

void LearnedAccountPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    typed_.clear();
    fill(0);
    grid_->setFocus();
}

AccountPicker* LearnedAccountPicker::accountPicker() {
    // The account picker is created only when first needed, parented to this dialog, and reused
    // for later choices.
    if (!accountPicker_) accountPicker_ = new AccountPicker(queries_, this);
    return accountPicker_;
}

std::optional<AccountChoice> LearnedAccountPicker::run() {
    chosen_.reset();
    Modal::run(*this);
    return chosen_;
}

void LearnedAccountPicker::take(std::optional<AccountChoice> choice) {
    chosen_ = std::move(choice);
    // The picker accepts even when choice is none, so an empty result from the account picker
    // still closes it and run() returns none.
    done(QDialog::Accepted);
}

void LearnedAccountPicker::takeFromAccountPicker(const QString& typed) { take(accountPicker()->pick(typed)); }

void LearnedAccountPicker::deleteCurrentRow() {
    const int row = grid_->currentRow();
    if (row >= 0 && row < rows_.size()) {
        deleteRow(rows_[row].position);
        // fill(row) keeps the cursor at the same index, moved back one if the last row was
        // deleted.
        fill(row);
    }
    grid_->setFocus();
}

void LearnedAccountPicker::chooseFromChart() {
    const int row = grid_->currentRow();
    // The current row's code is the starting point; with no row the account picker gets an empty
    // code.
    takeFromAccountPicker(row >= 0 && row < rows_.size() ? rows_[row].code : QString());
}

void LearnedAccountPicker::reject() {
    chosen_.reset();
    QDialog::reject();
}

bool LearnedAccountPicker::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the grid are handled here; everything else goes to QDialog.
    if (watched != grid_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (picker::keyKind(*key)) {
        case picker::KeyKind::Digit:
            // Digits accumulate in the buffer, and only the next show clears it.
            typed_ += key->text().at(0);
            return true;
        case picker::KeyKind::Enter: {
            // Example: typing 5, then 1, then Enter opens the account picker with "51" instead of
            // taking the current row.
            if (!typed_.isEmpty()) {
                takeFromAccountPicker(typed_);
                return true;
            }
            const int row = grid_->currentRow();
            if (row >= 0 && row < rows_.size()) {
                take(AccountChoice{rows_[row].code, rows_[row].name});
            } else {
                takeFromAccountPicker(QString());  // nothing left in the list: choose from the chart
            }
            return true;
        }
        case picker::KeyKind::Escape:
            reject();
            return true;
        case picker::KeyKind::OtherCharacter:
            // Other characters are swallowed: they neither enter the buffer nor reach the grid.
            return true;
        case picker::KeyKind::None:
            break;
    }
    // For KeyKind::None the filter returns false, so the grid handles the key itself.
    return false;
}

}  // namespace mdr::ui
