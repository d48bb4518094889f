/*
 * Voucher entry grid with kLines fixed lines, each a frame of editable fields and read-only
 * displays placed in two rows per column. Each Line keeps row, being edited, and stored, last
 * written: collect reads the edits into row, show writes row to the widgets, post writes row
 * through VoucherEntry and copies it to stored, and revert goes back to stored. The cursor is kept
 * in cursorLine_/cursorField_, not taken from widget focus. moveCursor and leaveField paint it and
 * run entered/left, posting a line when the cursor leaves it for another. Field events pass
 * eventFilter inside an ErrorBoundary; Enter runs a confirm step that may open a picker.
 */
#include "ui/journal/EntryGrid.h"

#include "accounts/LearnedLists.h"
#include "common/Cp932.h"
#include "common/TextRoutines.h"
#include "journal/VoucherEntry.h"
#include "store/Workspace.h"
#include "tax/TaxCategories.h"
#include "ui/accounts/AccountPicker.h"
#include "ui/accounts/DescriptionPicker.h"
#include "ui/accounts/LearnedCreditPicker.h"
#include "ui/accounts/LearnedDebitPicker.h"
#include "ui/accounts/SubAccountPicker.h"
#include "ui/tax/TaxNotationDialog.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/Modal.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace mdr::ui {

// Lets code for either side index a line by sideFields(debit) instead of branching; both tables
// are built once and returned by reference.
const EntryGrid::SideFields& EntryGrid::sideFields(bool debit) {
    static const SideFields kDebit{LCode, LSub, LAmount, LCategory, LName, LSubName, LLabel};
    static const SideFields kCredit{RCode, RSub, RAmount, RCategory, RName, RSubName, RLabel};
    return debit ? kDebit : kCredit;
}

namespace {

const char kNoRoomToInsert[] = "これ以上の挿入は出来ません。";
const char kNotationButton[] = "消費税記載特例";

// Column headings.
const char kDebitCodeHeading[] = "借方科目コード";
const char kDebitTotalCaption[] = "借方合計";
const char kCreditTotalCaption[] = "貸方合計";
const char kDifferenceCaption[] = "貸借差額 ";
const char kKeyLegend[] =
    "F5：新規登録　F7：書込　PgUp／PgDn：前／次の伝票　Enter：次の欄へ　"
    "科目コードが空欄でEnter：学習した科目の一覧　摘要が空欄でEnter：摘要の一覧";
const char kSubCodeHeading[] = "補助科目コード";
const char kDebitAmountHeading[] = "借方金額";
const char kCategoryHeading[] = "消費税区分";
const char kCreditCodeHeading[] = "貸方科目コード";
const char kCreditAmountHeading[] = "貸方金額";
const char kDescription1Heading[] = "摘要名1";
const char kDescription2Heading[] = "摘要名２";
const char kNotationHeading[] = "消費税特例";

// Hints, one line each.
const char kDebitCodeHint[] = "エンターキーを押すと、\n科目一覧または借方学習箱が出ます。";
const char kCreditCodeHint[] = "エンターキーを押すと、\n科目一覧または貸方学習箱が出ます。";
const char kDebitAmountHint[] = "金額を入れて、\nエンターキーを押してください。";
const char kCreditAmountHint[] = "空白のまま、\nエンターキーを押すと、金額が自動的に入ります。";
const char kDescription1Hint[] =
    "空白の状態で、エンターキーを押すと\n摘要名の学習箱が出ます。\nまた、\nCtrlキーを押しながら\n←　→キーを押すと、カー"
    "ソルが移動します。";
const char kDescription2Hint[] = "摘要名の入力";

// confirmSubAccount treats a sub-account code shorter than this as partial and opens the picker.
constexpr int kSubCodeLength = 3;
constexpr int kCategoryLength = 2;
// Counted in bytes of the CP932 code page, not in characters.
constexpr int kDescriptionBytes = 40;
// Amount edits accept an optional minus and up to 13 + 4 = 17 digits and commas, for example
// 1,234,567,890,123.
constexpr int kAmountDigits = 13;

// Columns of a line: x and width in pixels. Each column holds a field in the first row and
// its companion in the second.
enum Column {
    kNumberCol,
    kCodeCol,
    kSubCol,
    kAmountCol,
    kCategoryCol,
    kRCodeCol,
    kRSubCol,
    kRAmountCol,
    kRCategoryCol,
    kDescriptionCol,
    kNotationCol,
    kColumnCount
};
// Widths in pixels; columnX adds those before a column to a start of 1, so kSubCol starts at 1 +
// 26 + 108 = 135.
constexpr int kColumnWidths[kColumnCount] = {26, 108, 88, 100, 80, 108, 88, 100, 80, 206, 112};
constexpr int kRowHeight = 20;
constexpr int kFirstRowY = 1;
// The first row starts at y 1 and is 20 pixels high, so the second row at 22 leaves a one-pixel
// gap.
constexpr int kSecondRowY = 22;

int columnX(int column) {
    int x = 1;
    for (int c = 0; c < column; ++c) x += kColumnWidths[c];
    return x;
}

const QColor kFocusColour(255, 128, 0);
const QColor kCurrentLineColour(222, 234, 250);
const QColor kLineColour(250, 250, 250);
const QColor kDisplayColour(236, 236, 236);

// Focus that moves because a window such as a picker activates or closes, or because of a popup;
// the grid ignores it, so a picker does not move the cursor.
bool windowFocusChange(const QFocusEvent* event) {
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

bool isAmount(EntryGrid::Field field) { return field == EntryGrid::LAmount || field == EntryGrid::RAmount; }

// The amount without formatting, as typed and edited; empty when there is none.
QString plainAmount(const std::optional<Money>& amount) { return amount ? amount->toPlainString() : QString(); }

// An amount beyond the largest one a voucher keeps is refused with its own message, and the
// field goes back to the amount it held; true when refused.
bool refuseTooLargeAmount(QWidget* parent, QLineEdit* edit, const std::optional<Money>& kept) {
    // The raw text is tested before any parsing, so an oversized amount never reaches the row.
    if (!Money::exceedsLimit(edit->text())) return false;
    // Restored from the row, which still holds the last collected amount.
    edit->setText(plainAmount(kept));
    Dialogs::warn(parent, QString::fromUtf8(kAmountTooLarge));
    return true;
}
// The amount as shown when the cursor is elsewhere, through Money::format(false); empty when there
// is none.
QString shownAmount(const std::optional<Money>& amount) { return amount ? amount->format(false) : QString(); }

}  // namespace

QColor EntryGrid::focusColour() { return kFocusColour; }

EntryGrid::EntryGrid(Workspace& workspace, VoucherEntry& entry, QWidget* parent)
    : QWidget(parent), workspace_(workspace), entry_(entry) {
    setObjectName(QStringLiteral("DBCtrlGrid1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = buildHeader();
    layout->addWidget(header_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("GridScroll"));
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::Box);
    body_ = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // All kLines lines are built once here; load only refills them.
    for (int i = 0; i < kLines; ++i) buildLine(i, body_);
    for (const Line& line : lines_) bodyLayout->addWidget(line.frame);
    scroll_->setWidget(body_);
    layout->addWidget(scroll_);

    footer_ = buildFooter();
    layout->addWidget(footer_);
    auto* legend = new QLabel(QString::fromUtf8(kKeyLegend), this);
    legend->setObjectName(QStringLiteral("KeyLegend"));
    legend->setStyleSheet(QStringLiteral("color: #404040;"));
    layout->addWidget(legend);
    layout->addStretch(1);
    // Placing needs every line built, as it sets the geometry of each line's widgets.
    placeColumns();
    // Ten lines tall at first; setVisibleLines only sets the height of the scroll area.
    setVisibleLines(10);
}

QWidget* EntryGrid::buildHeader() {
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("GridHeader"));
    header->setFixedHeight(36);
    const struct {
        int column;
        const char* text;
        int y;
    } headings[] = {{kCodeCol, kDebitCodeHeading, 0},           {kSubCol, kSubCodeHeading, 0},
                    {kAmountCol, kDebitAmountHeading, 0},       {kCategoryCol, kCategoryHeading, 0},
                    {kRCodeCol, kCreditCodeHeading, 0},         {kRSubCol, kSubCodeHeading, 0},
                    {kRAmountCol, kCreditAmountHeading, 0},     {kRCategoryCol, kCategoryHeading, 0},
                    {kDescriptionCol, kDescription1Heading, 0}, {kDescriptionCol, kDescription2Heading, 18},
                    {kNotationCol, kNotationHeading, 0}};
    for (const auto& heading : headings) {
        auto* label = new QLabel(QString::fromUtf8(heading.text), header);
        // First-row headings outside the description column are centred over the full 36 pixels;
        // the two description headings are left-aligned and 18 pixels high each.
        label->setAlignment(heading.y == 0 && heading.column != kDescriptionCol ? Qt::AlignCenter
                                                                                : Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(columnX(heading.column) + 1, heading.y, kColumnWidths[heading.column] - 2,
                           heading.y == 0 && heading.column != kDescriptionCol ? 36 : 18);
        // Kept so setTaxMode can hide the notation heading and widenDescriptions can resize or
        // move these headings.
        if (heading.column == kNotationCol) notationHeadings_[0] = label;
        if (heading.column == kDescriptionCol) descriptionHeadings_[heading.y == 0 ? 0 : 1] = label;
    }
    return header;
}

QWidget* EntryGrid::buildFooter() {
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("GridFooter"));
    footer->setFixedHeight(24);
    auto total = [&](int column, const char* name) {
        auto* label = new QLabel(footer);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for "%17.0n": the total starts under the code column.
        label->setGeometry(columnX(column) - 60, 2, kColumnWidths[column] + 60, 20);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    // Each total is 60 pixels wider than its amount column, reaching left under the code and sub
    // columns.
    debitTotal_ = total(kAmountCol, "LKei");
    creditTotal_ = total(kRAmountCol, "RKei");
    auto caption = [&](int column, const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text), footer);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Right-aligned just left of its total, which starts 60 px before the amount column.
        label->setGeometry(columnX(column + 2) - 60 - 84, 2, 80, 20);
        return label;
    };
    caption(kCodeCol, kDebitTotalCaption);
    caption(kRCodeCol, kCreditTotalCaption);
    difference_ = new QLabel(footer);
    difference_->setObjectName(QStringLiteral("TotalDifference"));
    difference_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The difference shows in the description column, 4 pixels in from its left edge.
    difference_->setGeometry(columnX(kDescriptionCol) + 4, 2, kColumnWidths[kDescriptionCol] - 4, 20);
    return footer;
}

void EntryGrid::buildLine(int index, QWidget* parent) {
    Line& line = lines_[index];
    line.frame = new QFrame(parent);
    line.frame->setObjectName(QStringLiteral("Line%1").arg(index + 1));
    line.frame->setFixedHeight(kLineHeight);
    line.frame->setAutoFillBackground(true);
    line.frame->setFrameShape(QFrame::NoFrame);

    line.number = new QLabel(QString::number(index + 1), line.frame);
    line.number->setObjectName(QStringLiteral("Sub_No"));
    line.number->setAlignment(Qt::AlignCenter);

    const struct {
        Field field;
        const char* name;
        const char* hint;
    } fields[] = {{LCode, "Lcode", kDebitCodeHint},         {LSub, "LHcode", nullptr},
                  {LAmount, "LKingaku", kDebitAmountHint},  {LCategory, "LflgS", nullptr},
                  {RCode, "Rcode", kCreditCodeHint},        {RSub, "RHcode", nullptr},
                  {RAmount, "RKingaku", kCreditAmountHint}, {RCategory, "RflgS", nullptr},
                  {Desc1, "tekiyou1", kDescription1Hint},   {Desc2, "tekiyou2", kDescription2Hint}};
    for (const auto& fieldLayout : fields) {
        auto* edit = new QLineEdit(line.frame);
        edit->setObjectName(QString::fromLatin1(fieldLayout.name));
        if (fieldLayout.hint) edit->setToolTip(QString::fromUtf8(fieldLayout.hint));
        edit->installEventFilter(this);
        edit->setFrame(true);
        switch (fieldLayout.field) {
            case LCode:
            case RCode:
                // Up to five characters; confirmAccount compares the typed length with
                // accountCodeLength to decide whether to open a picker.
                edit->setMaxLength(5);
                break;
            case LSub:
            case RSub:
                edit->setMaxLength(kSubCodeLength);
                edit->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
                break;
            case LAmount:
            case RAmount:
                // The validator only limits what can be typed; size and value are checked by
                // refuseTooLargeAmount on leaving or Enter.
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?[0-9,]{0,%1}").arg(kAmountDigits + 4)), edit));
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case LCategory:
            case RCategory:
                edit->setMaxLength(kCategoryLength);
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), edit));
                edit->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
                edit->setAlignment(Qt::AlignCenter);
                break;
            case Desc1:
            case Desc2:
                // textEdited comes only from typing, so text put in by setText, such as a picked
                // description, is cut in confirmDescription1 instead.
                connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
                    // 40 bytes of the Japanese code page, as the journal keeps it.
                    if (cp932::byteLength(text) > kDescriptionBytes)
                        edit->setText(truncateCp932(text, kDescriptionBytes));
                });
                break;
            default:
                break;
        }
        if (fieldLayout.field != Desc1 && fieldLayout.field != Desc2) {
            // Codes and amounts are typed without the input method.
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
            edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
        }
        // fields are indexed by Field and displays by Display; locate relies on this to map a
        // widget back to its line and field.
        line.fields[fieldLayout.field] = edit;
    }

    const struct {
        Display display;
        const char* name;
    } displays[] = {{LName, "Lkamoku"},     {LSubName, "LHkamoku"}, {LLabel, "LkubunS"},      {RName, "Rkamoku"},
                    {RSubName, "RHkamoku"}, {RLabel, "RkubunS"},    {NotationName, "FlgXmei"}};
    for (const auto& displayLayout : displays) {
        auto* edit = new QLineEdit(line.frame);
        edit->setObjectName(QString::fromLatin1(displayLayout.name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        // Displays also pass through eventFilter, where a click on one moves the cursor to the
        // amount of its side.
        edit->installEventFilter(this);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, kDisplayColour);
        edit->setPalette(palette);
        line.displays[displayLayout.display] = edit;
    }

    line.notation = new QPushButton(QString::fromUtf8(kNotationButton), line.frame);
    line.notation->setObjectName(QStringLiteral("Button6"));
    line.notation->setAutoDefault(false);
    // The line index is captured by value, so each button always acts on its own line.
    connect(line.notation, &QPushButton::clicked, this, [this, index] { specialNotation(index); });

    QPalette palette = line.frame->palette();
    palette.setColor(QPalette::Window, kLineColour);
    line.frame->setPalette(palette);
}

// Columns to the right of the description column shift by descriptionExtra_: with an extra 50 the
// notation column starts at columnX(kNotationCol) + 50.
int EntryGrid::columnLeft(int column) const {
    return columnX(column) + (column > kDescriptionCol ? descriptionExtra_ : 0);
}

int EntryGrid::columnWidth(int column) const {
    return kColumnWidths[column] + (column == kDescriptionCol ? descriptionExtra_ : 0);
}

// A negative extra counts as zero, and an unchanged extra does nothing.
void EntryGrid::widenDescriptions(int extra) {
    extra = std::max(0, extra);
    if (extra == descriptionExtra_) return;
    descriptionExtra_ = extra;
    placeColumns();
    for (QLabel* heading : descriptionHeadings_)
        if (heading) heading->resize(columnWidth(kDescriptionCol) - 2, heading->height());
    if (QLabel* heading = notationHeadings_[0]) heading->move(columnLeft(kNotationCol) + 1, heading->y());
    difference_->resize(columnWidth(kDescriptionCol) - 4, difference_->height());
    // The overall widths follow the new column positions.
    applyWidth();
}

void EntryGrid::placeColumns() {
    auto place = [this](QWidget* widget, int column, int y) {
        // Each widget is one pixel narrower than its column, leaving a gap to its neighbour.
        widget->setGeometry(columnLeft(column), y, columnWidth(column) - 1, kRowHeight);
    };
    for (Line& line : lines_) {
        // The line number spans both rows: 2 × 20 + 1 = 41 pixels.
        line.number->setGeometry(columnX(kNumberCol), kFirstRowY, kColumnWidths[kNumberCol] - 1, 2 * kRowHeight + 1);
        place(line.fields[LCode], kCodeCol, kFirstRowY);
        place(line.displays[LName], kCodeCol, kSecondRowY);
        place(line.fields[LSub], kSubCol, kFirstRowY);
        place(line.displays[LSubName], kSubCol, kSecondRowY);
        place(line.fields[LAmount], kAmountCol, kFirstRowY);
        place(line.fields[LCategory], kCategoryCol, kFirstRowY);
        place(line.displays[LLabel], kCategoryCol, kSecondRowY);
        place(line.fields[RCode], kRCodeCol, kFirstRowY);
        place(line.displays[RName], kRCodeCol, kSecondRowY);
        place(line.fields[RSub], kRSubCol, kFirstRowY);
        place(line.displays[RSubName], kRSubCol, kSecondRowY);
        place(line.fields[RAmount], kRAmountCol, kFirstRowY);
        place(line.fields[RCategory], kRCategoryCol, kFirstRowY);
        place(line.displays[RLabel], kRCategoryCol, kSecondRowY);
        place(line.fields[Desc1], kDescriptionCol, kFirstRowY);
        place(line.fields[Desc2], kDescriptionCol, kSecondRowY);
        place(line.notation, kNotationCol, kFirstRowY);
        place(line.displays[NotationName], kNotationCol, kSecondRowY);
    }
}

void EntryGrid::setTaxMode(int taxMode) {
    // The notation button, its name display and its heading appear only in tax mode
    // kTaxModeGeneral.
    notationShown_ = taxMode == kTaxModeGeneral;
    for (Line& line : lines_) {
        line.notation->setVisible(notationShown_);
        line.displays[NotationName]->setVisible(notationShown_);
    }
    if (notationHeadings_[0]) notationHeadings_[0]->setVisible(notationShown_);
    applyWidth();
}

void EntryGrid::applyWidth() {
    // The grid ends after the notation column when it is shown, else after the description column;
    // with no extra width that is 985 + 112 + 1 = 1098 or 779 + 206 + 1 = 986 pixels.
    const int width = columnLeft(notationShown_ ? kNotationCol : kDescriptionCol) +
                      columnWidth(notationShown_ ? kNotationCol : kDescriptionCol) + 1;
    body_->setFixedWidth(width);
    // Header, footer, scroll area and the grid itself take the body width plus the vertical scroll
    // bar and 2 pixels of frame.
    header_->setFixedWidth(width + scroll_->verticalScrollBar()->sizeHint().width() + 2);
    footer_->setFixedWidth(header_->width());
    scroll_->setFixedWidth(header_->width());
    setFixedWidth(header_->width());
}

// The frame width is counted twice, for the top and bottom edges.
void EntryGrid::setVisibleLines(int lines) { scroll_->setFixedHeight(lines * kLineHeight + 2 * scroll_->frameWidth()); }

// --- showing and storing lines -------------------------------------------------------------

void EntryGrid::load() {
    // While loading_ is set, fieldEvent ignores the focus events of the fields.
    loading_ = true;
    // The painted field goes back to the default palette, because the cursor is dropped here
    // without leaveField, so nothing is posted.
    if (cursorLine_ >= 0) lines_[cursorLine_].fields[cursorField_]->setPalette(QPalette());
    cursorLine_ = -1;  // the lines are shown anew: nothing is left
    std::vector<EntryRow> rows = entry_.entryRows();
    for (int i = 0; i < kLines; ++i) {
        EntryRow row;
        if (i < static_cast<int>(rows.size())) {
            row = rows[i];
        } else {
            // Lines past the voucher's rows get an empty row numbered with the current voucher and
            // a 1-based line number.
            row.SNo = entry_.currentVoucherNo;
            row.Sub_No = i + 1;
        }
        lines_[i].row = row;
        // stored equals row, so Escape on a freshly loaded line goes back to what was loaded.
        lines_[i].stored = row;
        show(i);
    }
    loading_ = false;
    setCurrent(0);
    scroll_->verticalScrollBar()->setValue(0);
    showTotals();
}

// Reads only the freely typed fields; the account codes and names on the row are set by
// takeAccount and stay untouched here.
void EntryGrid::collect(int index) {
    Line& line = lines_[index];
    EntryRow& row = line.row;
    auto text = [&](Field field) { return line.fields[field]->text().trimmed(); };
    row.debit.subCode = text(LSub);
    row.credit.subCode = text(RSub);
    row.debit.amount = Money::parse(text(LAmount));
    row.credit.amount = Money::parse(text(RAmount));
    // An empty amount field becomes no amount, whatever Money::parse returns for empty text.
    if (text(LAmount).isEmpty()) row.debit.amount.reset();
    if (text(RAmount).isEmpty()) row.credit.amount.reset();
    row.debit.category = text(LCategory);
    row.credit.category = text(RCategory);
    // Descriptions are taken untrimmed, unlike the other fields.
    row.tekiyou1 = line.fields[Desc1]->text();
    row.tekiyou2 = line.fields[Desc2]->text();
}

void EntryGrid::showAmount(int index, Field field) {
    Line& line = lines_[index];
    const std::optional<Money>& amount = field == LAmount ? line.row.debit.amount : line.row.credit.amount;
    QLineEdit* edit = line.fields[field];
    // The field holding the cursor shows the plain amount for editing; every other field shows the
    // formatted one.
    edit->setText(cursorLine_ == index && cursorField_ == field ? plainAmount(amount) : shownAmount(amount));
}

void EntryGrid::show(int index) {
    Line& line = lines_[index];
    const EntryRow& row = line.row;
    line.fields[LCode]->setText(row.debit.code);
    line.fields[LSub]->setText(row.debit.subCode);
    line.fields[LCategory]->setText(row.debit.category);
    line.fields[RCode]->setText(row.credit.code);
    line.fields[RSub]->setText(row.credit.subCode);
    line.fields[RCategory]->setText(row.credit.category);
    line.fields[Desc1]->setText(row.tekiyou1);
    line.fields[Desc2]->setText(row.tekiyou2);
    showAmount(index, LAmount);
    showAmount(index, RAmount);
    line.displays[LName]->setText(row.debit.accountName);
    line.displays[LSubName]->setText(row.debit.subAccountName);
    line.displays[LLabel]->setText(row.debit.categoryLabel);
    line.displays[RName]->setText(row.credit.accountName);
    line.displays[RSubName]->setText(row.credit.subAccountName);
    line.displays[RLabel]->setText(row.credit.categoryLabel);
    const int notation = row.flgX.value_or(0);
    // No flgX, or flgX 0, shows no notation name.
    line.displays[NotationName]->setText(notation == 0 ? QString() : entry_.notationName(notation));
    // Cursor position 0 keeps the start of long text in view.
    for (QLineEdit* edit : line.fields) edit->setCursorPosition(0);
    for (QLineEdit* edit : line.displays) edit->setCursorPosition(0);
}

void EntryGrid::post(int index) {
    Line& line = lines_[index];
    // Collected first, so what is written is what is on screen, and stored then matches it.
    collect(index);
    entry_.postEntryRow(line.row);
    line.stored = line.row;
}

void EntryGrid::postCurrentLine() { post(current_); }

void EntryGrid::revert(int index) {
    lines_[index].row = lines_[index].stored;
    show(index);
}

void EntryGrid::showTotals() {
    debitTotal_->setText(formatTotal(entry_.totals.debit).trimmed());
    creditTotal_->setText(formatTotal(entry_.totals.credit).trimmed());
    // While the voucher does not balance, by how much.
    const Money debit = entry_.totals.debit.value_or(Money());
    const Money credit = entry_.totals.credit.value_or(Money());
    // An empty total counts as zero, so a voucher with neither total shows no difference.
    if (debit == credit) {
        difference_->clear();
    } else {
        // The gap is always positive: debit 3,000 and credit 5,000 show a difference of 2,000.
        const Money gap = debit > credit ? debit - credit : credit - debit;
        difference_->setText(QString::fromUtf8(kDifferenceCaption) + formatTotal(gap).trimmed());
    }
}

void EntryGrid::setCurrent(int index) {
    if (index == current_ && lines_[index].frame->palette().color(QPalette::Window) == kCurrentLineColour) return;
    auto paint = [&](int i, const QColor& colour) {
        QPalette palette = lines_[i].frame->palette();
        palette.setColor(QPalette::Window, colour);
        lines_[i].frame->setPalette(palette);
    };
    paint(current_, kLineColour);
    current_ = index;
    paint(current_, kCurrentLineColour);
}

void EntryGrid::focusField(int index, Field field) {
    // Out-of-range lines are ignored.
    if (index < 0 || index >= kLines) return;
    // Scrolls the line into view with no margin before the cursor moves.
    scroll_->ensureWidgetVisible(lines_[index].frame, 0, 0);
    moveCursor(index, field);
    if (cursorLine_ < 0) return;
    // The widget focus follows; after a picker it arrives once the window is active again.
    QLineEdit* edit = lines_[cursorLine_].fields[cursorField_];
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void EntryGrid::moveCursor(int index, Field field) {
    // The same field again does nothing, so entered does not run twice.
    if (cursorLine_ == index && cursorField_ == field) return;
    // leaveField gets the target line so it posts only on a change of line: LCode to LAmount on
    // one line does not post, a move to the next line does.
    leaveField(index);
    cursorLine_ = index;
    cursorField_ = field;
    QLineEdit* edit = lines_[index].fields[field];
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, kFocusColour);
    edit->setPalette(palette);
    setCurrent(index);
    // Runs after the line is made current, and may itself move the cursor again.
    entered(index, field);
}

void EntryGrid::leaveField(int nextLine) {
    if (cursorLine_ < 0) return;
    const int index = cursorLine_;
    const Field field = cursorField_;
    // Cleared before left runs, so a focus-out raised by a dialog that left opens finds no cursor
    // and does not leave the field twice.
    cursorLine_ = -1;
    lines_[index].fields[field]->setPalette(QPalette());
    lines_[index].fields[field]->deselect();
    left(index, field);
    // -1 is never a line, so leaving with -1 always posts the line.
    if (nextLine != index) post(index);
}

void EntryGrid::leaveCurrentField() { leaveField(-1); }

void EntryGrid::moveToLine(int index, Field field) {
    if (index < 0 || index >= kLines) return;  // the grid stays on its first or last line
    focusField(index, field);
}

bool EntryGrid::locate(const QObject* widget, int& lineIndex, Field& field) const {
    // A linear search over the fields of every line; displays are not found here, and fieldEvent
    // looks them up itself.
    for (int i = 0; i < kLines; ++i) {
        for (int f = 0; f < kFieldCount; ++f) {
            if (lines_[i].fields[f] == widget) {
                lineIndex = i;
                field = static_cast<Field>(f);
                return true;
            }
        }
    }
    return false;
}

// --- events --------------------------------------------------------------------------------

bool EntryGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only key and focus events go through the voucher handling; the rest pass to QWidget.
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    // Every key and focus change of the grid may read or write the voucher's lines.
    bool handled = false;
    // If the handling throws, handled stays false and the event goes on to the edit.
    ErrorBoundary::run(this, [&] { handled = fieldEvent(watched, event); });
    return handled;
}

bool EntryGrid::fieldEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();

    int index = 0;
    Field field = LCode;
    if (!locate(watched, index, field)) {
        // A read-only field: the cursor goes to the amount of its side.
        if (type != QEvent::FocusIn || windowFocusChange(static_cast<QFocusEvent*>(event))) return false;
        for (int i = 0; i < kLines; ++i) {
            for (int d = 0; d < kDisplayCount; ++d) {
                if (lines_[i].displays[d] != watched) continue;
                // LName, LSubName and LLabel belong to the debit side; every other display,
                // NotationName included, sends the cursor to the credit amount.
                const bool debit = d == LName || d == LSubName || d == LLabel;
                focusField(i, sideFields(debit).amount);
                return false;
            }
        }
        return false;
    }

    if (type == QEvent::KeyPress) return keyPressed(index, field, static_cast<QKeyEvent*>(event));

    // The cursor is kept here rather than read from the widget focus, which a picker's window
    // takes away and gives back later. A click or Tab into a field moves the cursor there;
    // leaving the grid for another control leaves the field.
    auto* focus = static_cast<QFocusEvent*>(event);
    // Focus events are also ignored while lines are being loaded.
    if (windowFocusChange(focus) || loading_) return false;
    if (type == QEvent::FocusIn) {
        moveCursor(index, field);
        return false;
    }
    int nextLine = -1;
    Field nextField = LCode;
    // Leaves the field only when it holds the cursor and the widget taking focus is not another
    // field of the grid; a move to another field is handled by that field's focus-in.
    if (cursorLine_ == index && cursorField_ == field && !locate(QApplication::focusWidget(), nextLine, nextField))
        leaveField(-1);
    return false;
}

void EntryGrid::entered(int index, Field field) {
    Line& line = lines_[index];
    QLineEdit* edit = line.fields[field];
    switch (field) {
        case LCode:
            // The code in the field on entry is noted on the entry; takeAccount later sets the
            // confirmed code.
            entry_.lastDebitCode = edit->text();
            break;
        case RCode:
            entry_.lastCreditCode = edit->text();
            break;
        case LAmount:
        case RAmount:
            // Collected first, so the row holds the typed value, then shown plain and selected for
            // typing over.
            collect(index);
            showAmount(index, field);
            edit->selectAll();
            break;
        case LCategory:
        case RCategory:
            // Only a category the proposal filled can be typed over.
            if (edit->text().isEmpty()) focusField(index, field == LCategory ? RCode : Desc1);
            break;
        default:
            break;
    }
}

void EntryGrid::left(int index, Field field) {
    Line& line = lines_[index];
    QLineEdit* edit = line.fields[field];
    // The learned lists are opened on the workspace each time a field is left.
    const LearnedLists lists(workspace_);
    const int codeLength = workspace_.state.accountCodeLength;
    switch (field) {
        case LCode:
            // A code typed and left without Enter is resolved without moving the cursor.
            resolveUnconfirmedCode(index, true);
            // Learned only at the full code length; an unknown code is cleared by takeAccount and
            // so never recorded.
            if (pairDebitCode_.size() == codeLength) lists.recordDebitAccount(pairDebitCode_);
            break;
        case RCode:
            resolveUnconfirmedCode(index, false);
            // A pair is learned only when both codes are complete; taking a debit code clears
            // pairCreditCode_ until a credit code is taken.
            if (pairDebitCode_.size() == codeLength && pairCreditCode_.size() == codeLength)
                lists.recordCreditAccount(pairDebitCode_, pairCreditCode_);
            break;
        case LSub:
        case RSub: {
            // A sub-account code typed and left without Enter gets its name (none when unknown).
            const bool debit = field == LSub;
            const QString code = edit->text().trimmed();
            QString& stored = line.row.side(debit).subCode;
            // The lookup runs only when the code differs from the row's, so leaving an unchanged
            // field keeps its name.
            if (code != stored) {
                stored = code;
                std::optional<QString> name = entry_.subAccountName(line.row.side(debit).code, code);
                line.row.side(debit).subAccountName = removeSpaces(name.value_or(QString()));
                line.displays[sideFields(debit).subName]->setText(line.row.side(debit).subAccountName);
            }
            break;
        }
        case LAmount:
        case RAmount:
            // An oversized amount is put back before collect, so the row keeps its last amount.
            refuseTooLargeAmount(this, edit, field == LAmount ? line.row.debit.amount : line.row.credit.amount);
            collect(index);
            showAmount(index, field);
            break;
        case LCategory:
        case RCategory:
            // The category as typed, trimmed, is handed to the entry on leaving.
            entry_.categoryFieldLeft(edit->text().trimmed());
            break;
        default:
            break;
    }
}

bool EntryGrid::keyPressed(int index, Field field, QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            switch (field) {
                case LCode:
                    confirmAccount(index, true);
                    break;
                case RCode:
                    confirmAccount(index, false);
                    break;
                case LSub:
                    confirmSubAccount(index, true);
                    break;
                case RSub:
                    confirmSubAccount(index, false);
                    break;
                case LAmount:
                    confirmAmount(index, true);
                    break;
                case RAmount:
                    confirmAmount(index, false);
                    break;
                case LCategory:
                    confirmCategory(index, true);
                    break;
                case RCategory:
                    confirmCategory(index, false);
                    break;
                case Desc1:
                    confirmDescription1(index);
                    break;
                case Desc2:
                    confirmDescription2(index);
                    break;
                default:
                    break;
            }
            return true;  // Enter never reaches the grid
        case Qt::Key_Escape:
            // The changes of the line since it was written to the scratch table go.
            revert(index);
            // The field keeps the cursor, with its restored text selected for typing over.
            lines_[index].fields[field]->selectAll();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return arrowKey(index, field, key);
        default:
            break;
    }
    // In amount fields "." is swallowed, half- or full-width, and "/" appends three zeros: "12"
    // followed by "/" becomes "12000".
    if (isAmount(field)) {
        const QString text = key->text();
        if (text == QStringLiteral(".") || text == QStringLiteral("．")) return true;  // whole yen only
        if (text == QStringLiteral("/") || text == QStringLiteral("／")) {
            QLineEdit* edit = lines_[index].fields[field];
            edit->setText(edit->text() + QStringLiteral("000"));
            edit->end(false);
            return true;
        }
    }
    // Any other key reaches the edit.
    return false;
}

// A fixed map of moves per field: Down enters the sub or category field only when it holds text,
// else goes to the same field of the next line. Returning false leaves the key to the edit, as for
// Left in the debit code and Right or Ctrl+Left in the descriptions.
bool EntryGrid::arrowKey(int index, Field field, QKeyEvent* key) {
    const int k = key->key();
    const bool up = k == Qt::Key_Up, down = k == Qt::Key_Down, leftKey = k == Qt::Key_Left, right = k == Qt::Key_Right;
    const Line& line = lines_[index];
    auto holds = [&](Field f) { return !line.fields[f]->text().isEmpty(); };
    auto go = [&](Field f) { focusField(index, f); };
    auto previous = [&] { moveToLine(index - 1, field); };
    auto next = [&](Field f) { moveToLine(index + 1, f); };
    switch (field) {
        case LCode:
            if (up) {
                if (index == 0)
                    emit upFromFirstLine();
                else
                    previous();
            } else if (down) {
                // With the sub field empty, Down goes to the debit code of the next line.
                holds(LSub) ? go(LSub) : next(LCode);
            } else if (leftKey) {
                return false;
            } else if (right) {
                go(LAmount);
            }
            return true;
        case LSub:
            if (up || leftKey)
                go(LCode);
            else if (down)
                next(LCode);
            else if (right)
                go(LAmount);
            return true;
        case LAmount:
            if (up)
                previous();
            else if (down)
                holds(LCategory) ? go(LCategory) : next(LAmount);
            else if (leftKey)
                go(LCode);
            else if (right)
                go(RCode);
            return true;
        case LCategory:
            if (up || leftKey)
                go(LAmount);
            else if (down)
                next(LAmount);
            else if (right)
                go(RCode);
            return true;
        case RCode:
            if (up)
                previous();
            else if (down)
                holds(RSub) ? go(RSub) : next(RCode);
            else if (leftKey)
                go(LAmount);
            else if (right)
                go(RAmount);
            return true;
        case RSub:
            if (up || leftKey)
                go(RCode);
            else if (down)
                next(RCode);
            else if (right)
                go(RAmount);
            return true;
        case RAmount:
            if (up)
                previous();
            else if (down)
                holds(RCategory) ? go(RCategory) : next(RAmount);
            else if (leftKey)
                go(RCode);
            else if (right)
                go(Desc1);
            return true;
        case RCategory:
            if (up || leftKey)
                go(RAmount);
            else if (down)
                next(RAmount);
            else if (right)
                go(Desc1);
            return true;
        case Desc1:
        case Desc2:
            if (right || (leftKey && (key->modifiers() & Qt::ControlModifier))) return false;  // the caret
            if (leftKey)
                go(RAmount);
            else if (up)
                field == Desc1 ? previous() : go(Desc1);
            else if (down)
                field == Desc1 ? go(Desc2) : next(Desc1);
            return true;
        default:
            break;
    }
    return false;
}

// --- what Enter does -----------------------------------------------------------------------

QString EntryGrid::pickedCode(const std::optional<AccountChoice>& choice) {
    // The screen asks for the window focus back at once rather than waiting for the desktop.
    window()->activateWindow();
    // A picker closed without a choice gives an empty code.
    return choice ? choice->code : QString();
}

AccountPicker& EntryGrid::accountPicker() {
    // Created once on first use, parented to the window, and shared with the learned pickers.
    if (!accountPicker_) accountPicker_ = new AccountPicker(workspace_, window());
    return *accountPicker_;
}

void EntryGrid::confirmAccount(int index, bool debit) {
    const QString typed = lines_[index].fields[sideFields(debit).code]->text().trimmed();
    const int codeLength = workspace_.state.accountCodeLength;
    QString code;
    // A code typed at full length is taken as it is; a shorter one opens the account picker
    // starting from the text: with length 3, "1" opens the picker, "123" goes straight to
    // takeAccount.
    if (typed.size() >= codeLength) {
        code = typed;
    } else if (!typed.isEmpty()) {
        code = pickedCode(accountPicker().pick(typed));
    } else {
        // An empty field opens the learned debit list, the learned credit list of the pending
        // debit code, or the full account picker when the list is empty.
        const LearnedLists lists(workspace_);
        if (debit && lists.hasDebitAccounts()) {
            if (!debitPicker_) {
                debitPicker_ = new LearnedDebitPicker(workspace_, window());
                // The learned pickers reach the shared account picker through this pointer.
                debitPicker_->setAccountPicker(&accountPicker());
            }
            code = pickedCode(debitPicker_->pick());
        } else if (!debit && lists.hasCreditAccounts(pairDebitCode_)) {
            if (!creditPicker_) {
                creditPicker_ = new LearnedCreditPicker(workspace_, window());
                creditPicker_->setAccountPicker(&accountPicker());
            }
            code = pickedCode(creditPicker_->pick(pairDebitCode_));
        } else {
            code = pickedCode(accountPicker().pick(QString()));
        }
    }
    // Passed as confirmed, so takeAccount also moves the cursor.
    takeAccount(index, debit, code, true);
}

void EntryGrid::takeAccount(int index, bool debit, const QString& typedCode, bool confirmed) {
    Line& line = lines_[index];
    EntryRow& row = line.row;
    // Only a posting account fills code and name; any other outcome empties the code on the row
    // and on screen.
    std::optional<EntryAccount> account = entry_.account(typedCode);
    QString code, name;
    if (account && account->isPosting()) {
        code = account->code;
        name = account->name;
    }
    QString& rowCode = row.side(debit).code;
    if (rowCode != code) {
        // Another account: the sub-account of the one before does not belong to it.
        row.side(debit).subCode.clear();
        row.side(debit).subAccountName.clear();
    }
    rowCode = code;
    row.side(debit).accountName = removeSpaces(name);
    // taxFlag comes from any account found, posting or not, and is empty when none is found.
    row.side(debit).taxFlag = account ? account->FlgF : QString();
    if (debit) {
        // Taking a debit code starts a new pair, clearing the credit half until a credit code is
        // taken.
        pairDebitCode_ = code;
        entry_.lastDebitCode = code;
        pairCreditCode_.clear();
    } else {
        pairCreditCode_ = code;
        entry_.lastCreditCode = code;
    }
    const Field codeField = sideFields(debit).code;
    line.fields[codeField]->setText(code);
    line.fields[sideFields(debit).sub]->setText(row.side(debit).subCode);
    line.displays[sideFields(debit).name]->setText(row.side(debit).accountName);
    line.displays[sideFields(debit).subName]->setText(row.side(debit).subAccountName);
    // Unconfirmed, as from leaving the field, only the row and the screen change.
    if (!confirmed) return;
    if (!account) {
        focusField(index, codeField);  // the cursor stays
        return;
    }
    // FlgD 1 sends the cursor to the sub-account code; any other value sends it to the amount.
    if (account->FlgD == 1)
        focusField(index, sideFields(debit).sub);
    else
        focusField(index, sideFields(debit).amount);
}

void EntryGrid::resolveUnconfirmedCode(int index, bool debit) {
    Line& line = lines_[index];
    const QString text = line.fields[sideFields(debit).code]->text().trimmed();
    const QString& code = line.row.side(debit).code;
    // Leaving a code already confirmed does nothing.
    if (text == code) return;
    takeAccount(index, debit, text, false);
}

void EntryGrid::confirmSubAccount(int index, bool debit) {
    Line& line = lines_[index];
    EntryRow& row = line.row;
    const QString& accountCode = row.side(debit).code;
    QString subCode = line.fields[sideFields(debit).sub]->text().trimmed();
    // Shorter than three characters opens the picker for the row's account: "1" opens it, "001" is
    // looked up directly.
    if (subCode.size() < kSubCodeLength) {
        if (!subPicker_) subPicker_ = new SubAccountPicker(workspace_, window());
        const std::optional<SubAccountChoice> choice = subPicker_->pick(accountCode);
        window()->activateWindow();
        // No choice leaves the line without a sub-account.
        subCode = choice ? choice->subCode : QString();
    }
    // The name is empty when the lookup finds none.
    const QString name = removeSpaces(entry_.subAccountName(accountCode, subCode).value_or(QString()));
    row.side(debit).subCode = subCode;
    row.side(debit).subAccountName = name;
    line.fields[sideFields(debit).sub]->setText(subCode);
    line.displays[sideFields(debit).subName]->setText(name);
    focusField(index, sideFields(debit).amount);
}

void EntryGrid::refreshLabelsAndTotals(int index) {
    Line& line = lines_[index];
    // The line and its labels in one write of the scratch table.
    collect(index);
    // The write returns the category labels of both sides; they go on row and stored, so a later
    // revert keeps them.
    const auto [debitLabel, creditLabel] = entry_.postEntryRowWithLabels(line.row);
    line.stored = line.row;
    line.row.debit.categoryLabel = line.stored.debit.categoryLabel = debitLabel;
    line.row.credit.categoryLabel = line.stored.credit.categoryLabel = creditLabel;
    line.displays[LLabel]->setText(debitLabel);
    line.displays[RLabel]->setText(creditLabel);
    line.displays[LLabel]->setCursorPosition(0);
    line.displays[RLabel]->setCursorPosition(0);
    // Totals are read again after the write, then shown.
    entry_.refreshTotals();
    showTotals();
}

void EntryGrid::confirmAmount(int index, bool debit) {
    Line& line = lines_[index];
    const Field field = sideFields(debit).amount;
    // An oversized amount is restored and selected, and nothing else happens.
    if (refuseTooLargeAmount(this, line.fields[field], line.row.side(debit).amount)) {
        line.fields[field]->selectAll();
        return;  // the cursor stays
    }
    collect(index);
    EntryRow& row = line.row;
    // A blank credit amount takes the debit amount once a debit code is set: debit 5,000 with a
    // blank credit gives credit 5,000.
    if (!debit && !row.credit.amount && !row.debit.code.isEmpty()) row.credit.amount = row.debit.amount;
    const TaxProposal proposal = entry_.proposeTaxCategory(row, debit);
    // The proposed category is always written into the field, even when empty.
    line.fields[sideFields(debit).category]->setText(proposal.category);
    showAmount(index, sideFields(debit).amount);
    refreshLabelsAndTotals(index);
    // The cursor goes into the category field when the proposal asks for it, else to the credit
    // code or the first description.
    if (proposal.toCategoryField)
        focusField(index, sideFields(debit).category);
    else
        focusField(index, debit ? RCode : Desc1);
}

void EntryGrid::confirmCategory(int index, bool debit) {
    proposeFittingCategory(index, debit);
    refreshLabelsAndTotals(index);
    focusField(index, debit ? RCode : Desc1);
}

// Offers the transitional category that fittingTransitionalCategory returns for the typed one and
// the voucher date; without voucherDate_ the date is null, and with no proposal nothing is asked.
void EntryGrid::proposeFittingCategory(int index, bool debit) {
    QLineEdit* edit = lines_[index].fields[debit ? LCategory : RCategory];
    const QString typed = edit->text().trimmed();
    const QDate date = voucherDate_ ? voucherDate_() : QDate();
    const std::optional<int> proposed = entry_.fittingTransitionalCategory(typed, date);
    if (!proposed) return;
    const QString day = date.toString(QStringLiteral("yyyy/MM/dd"));
    // The notice gets the typed category, the date as yyyy/MM/dd and the proposed number, in that
    // order; only a yes replaces the field.
    if (Dialogs::ask(this, QString::fromUtf8(kTransitionalCategoryNotice).arg(typed, day).arg(*proposed),
                     Icon::Question))
        edit->setText(QString::number(*proposed));
}

void EntryGrid::confirmDescription1(int index) {
    Line& line = lines_[index];
    QLineEdit* edit = line.fields[Desc1];
    if (edit->text().isEmpty()) {
        // The line's codes also become the pending pair, as the learned lists use it.
        pairDebitCode_ = line.row.debit.code;
        pairCreditCode_ = line.row.credit.code;
        if (!descriptionPicker_) descriptionPicker_ = new DescriptionPicker(workspace_, window());
        const std::optional<QString> description = descriptionPicker_->pick(pairDebitCode_, pairCreditCode_);
        window()->activateWindow();
        edit->setText(description.value_or(QString()));
        // setText raises no textEdited, so the byte limit is applied here.
        if (cp932::byteLength(edit->text()) > kDescriptionBytes)
            edit->setText(truncateCp932(edit->text(), kDescriptionBytes));
        line.row.tekiyou1 = edit->text();
    }
    // Enter always moves on to the second description, whether or not the picker ran.
    focusField(index, Desc2);
}

void EntryGrid::confirmDescription2(int index) {
    Line& line = lines_[index];
    line.row.tekiyou2 = line.fields[Desc2]->text();
    // On the last line the cursor stays on the same line.
    focusField(index + 1 < kLines ? index + 1 : index, LCode);
}

// --- commands ------------------------------------------------------------------------------

void EntryGrid::insertLine() {
    const int index = current_;
    // The current line is written first, so its edits are in the voucher before the check and the
    // reload.
    post(index);
    if (index == kLines - 1 || entry_.lastLineHasContent()) {
        Dialogs::inform(this, QString::fromUtf8(kNoRoomToInsert));
        return;
    }
    // The voucher's lines change first, then every line is reloaded from it and the cursor goes to
    // the new line.
    entry_.insertScreenLine(index + 1);
    load();
    focusField(index + 1, LCode);
}

void EntryGrid::deleteLine() {
    const int index = current_;
    post(index);
    // Totals are read again because a deleted line may have held amounts.
    entry_.deleteScreenLine(index + 1);
    entry_.refreshTotals();
    load();
    // After a delete the cursor goes back to the first line.
    focusField(0, LCode);
}

void EntryGrid::specialNotation(int index) {
    // Posted before the dialog, to keep the screen edits, and again after it, with the notation it
    // returns.
    post(index);
    TaxNotationDialog dialog(workspace_, window());
    Modal::run(dialog);
    window()->activateWindow();
    Line& line = lines_[index];
    // gFlgX is taken whatever way the dialog closed; 0 shows no notation name.
    line.row.flgX = dialog.gFlgX;
    post(index);
    line.displays[NotationName]->setText(dialog.gFlgX == 0 ? QString() : dialog.gFlgXmei);
    focusField(index + 1 < kLines ? index + 1 : index, LCode);
}

}  // namespace mdr::ui
