#include "ui/accounts/AccountPicker.h"

#include "ui/accounts/PickerKeys.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/Modal.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace mdr::ui {

namespace {
const char kCaption[] = "科目選択";
const char kHintEnter[] = "科目の選択はエンターキーを押してください。";
const char kHintJump[] = "科目ｺｰﾄﾞの一部を入れてエンターキーを押すと直近の科目にジャンプできます。";
const char kCodeTitle[] = "code";
const char kNameTitle[] = "科目名";
// Headings, totals, blank lines and the profit rows: clBlue on a light blue.
const QColor kStandOutText(0, 0, 255);
const QColor kStandOutBack(0xCC, 0xE8, 0xFF);
enum Column { kCode = 0, kName = 1 };
}  // namespace

AccountPicker::AccountPicker(PickerQueries queries, QWidget* parent) : QDialog(parent), queries_(std::move(queries)) {
    setObjectName(QStringLiteral("kamoku_SEL"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no title-bar buttons
    resize(540, 600);
    auto* layout = new QVBoxLayout(this);

    auto* hintEnter = new QLabel(QString::fromUtf8(kHintEnter), this);
    hintEnter->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(hintEnter);
    auto* hintJump = new QLabel(QString::fromUtf8(kHintJump), this);
    hintJump->setObjectName(QStringLiteral("Label2"));
    hintJump->setWordWrap(true);
    layout->addWidget(hintJump);

    grid_ = DataGrid::pickList(this, {QString::fromUtf8(kCodeTitle), QString::fromUtf8(kNameTitle)}, this);
    grid_->setColumnWidth(kCode, 70);
    layout->addWidget(grid_);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
}

void AccountPicker::fill() {
    rows_ = queries_.accounts();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const PickerAccount& account = rows_[r];
        auto* code = new QTableWidgetItem(account.code);
        auto* name = new QTableWidgetItem(account.name);
        if (account.standsOut()) {
            for (QTableWidgetItem* item : {code, name}) {
                item->setForeground(kStandOutText);
                item->setBackground(kStandOutBack);
            }
        }
        grid_->setItem(r, kCode, code);
        grid_->setItem(r, kName, name);
    }
    loaded_ = true;
}

void AccountPicker::positionAt(const QString& typed) {
    fill();
    jumpTo(typed);
}

void AccountPicker::jumpTo(const QString& typed) {
    QVector<QString> codes;
    codes.reserve(rows_.size());
    for (const PickerAccount& account : rows_) codes.push_back(account.code);
    goToRow(nearestIndex(codes, typed));
}

void AccountPicker::goToRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    grid_->setCurrentCell(row, kCode);
    grid_->scrollToItem(grid_->item(row, kCode));
}

QString AccountPicker::code() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < rows_.size() ? rows_[row].code : QString();
}

QString AccountPicker::name() const {
    const int row = grid_->currentRow();
    return row >= 0 && row < rows_.size() ? rows_[row].name : QString();
}

void AccountPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    typed_.clear();
    if (!loaded_) positionAt(QString());
    grid_->setFocus();
}

void AccountPicker::closeEvent(QCloseEvent* event) {
    // Closed by the window system: the current row is the choice, as with every way out.
    event->accept();
    choose();
}

void AccountPicker::choose() { done(QDialog::Accepted); }

std::optional<AccountChoice> AccountPicker::pick(const QString& typed) {
    positionAt(typed);
    Modal::run(*this);
    if (code().isEmpty()) return std::nullopt;
    return AccountChoice{code(), name()};
}

void AccountPicker::moveDown() {
    const int row = grid_->currentRow();
    if (row + 1 < grid_->rowCount()) goToRow(row + 1);
}

void AccountPicker::chooseRow(int row) {
    if (row < 0 || row >= rows_.size() || !rows_[row].chosenByDoubleClick()) return;
    goToRow(row);
    choose();
}

bool AccountPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto kind = picker::keyKind(*static_cast<QKeyEvent*>(event));
    if (kind == picker::KeyKind::None) return false;  // arrows and the like move as usual
    if (kind == picker::KeyKind::Digit) {
        typed_ += static_cast<QKeyEvent*>(event)->text().at(0);
        return true;
    }
    if (kind == picker::KeyKind::Enter) {
        if (!typed_.isEmpty()) {
            jumpTo(typed_);
            typed_.clear();
            return true;
        }
        const int row = grid_->currentRow();
        // An empty chart leaves nothing to choose from: Enter lets the picker go.
        if (rows_.isEmpty() || (row >= 0 && rows_[row].chosenByEnter())) {
            choose();
            return true;
        }
    }
    if (typed_.isEmpty()) moveDown();
    return true;
}

}  // namespace mdr::ui
