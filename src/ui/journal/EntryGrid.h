#pragma once
// The entry grid of the journal entry screen: the 20 lines of the voucher on screen, two rows
// per line, bound to the scratch table wkdenpyo. Made for typing: Enter confirms a field and
// moves to the field that follows, the arrows move between fields and lines, Enter in an empty
// code or description field opens the learned lists or the pickers, and every account
// confirmed is learned again.
//
// A line is edited in its widgets and written to wkdenpyo when the cursor leaves the line
// (or the totals are summed); Esc puts back what was written last.

#include "journal/EntryTables.h"
#include "ui/accounts/AccountPicker.h"

#include <QWidget>

#include <array>
#include <functional>

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace mdr {
class Workspace;
class VoucherEntry;
}  // namespace mdr

namespace mdr::ui {

class SubAccountPicker;
class LearnedDebitPicker;
class LearnedCreditPicker;
class DescriptionPicker;

class EntryGrid : public QWidget {
    Q_OBJECT
public:
    // The fields a user types into, in the order of a line.
    enum Field { LCode, LSub, LAmount, LCategory, RCode, RSub, RAmount, RCategory, Desc1, Desc2, kFieldCount };
    // The read-only fields; entering one moves to the amount of its side.
    enum Display { LName, LSubName, LLabel, RName, RSubName, RLabel, NotationName, kDisplayCount };
    // The fields of one side of a line.
    struct SideFields {
        Field code, sub, amount, category;
        Display name, subName, label;
    };
    static const SideFields& sideFields(bool debit);
    static constexpr int kLines = 20;
    static constexpr int kLineHeight = 43;

    EntryGrid(Workspace& workspace, VoucherEntry& entry, QWidget* parent = nullptr);

    // The date of the voucher as its fields show it (invalid while incomplete), for the notice
    // of a transitional category that does not fit it.
    void setVoucherDate(std::function<QDate()> voucherDate) { voucherDate_ = std::move(voucherDate); }
    // Tax mode 0 shows the special-notation column.
    void setTaxMode(int taxMode);
    void setVisibleLines(int lines);
    // The description column takes `extra` pixels more than its own width (0: as designed).
    void widenDescriptions(int extra);
    // The grid's width without any widening.
    int designedWidth() const { return width() - descriptionExtra_; }
    // Shows what wkdenpyo holds, on the first line.
    void load();
    // Writes the pending edits of the current line to wkdenpyo.
    void postCurrentLine();
    // The line the cursor is on, 0-based.
    int currentLine() const { return current_; }
    // Puts the cursor into a field: the field left runs what leaving it does (learning,
    // writing its line when the line changes), the field entered what entering it does.
    void focusField(int line, Field field);
    // The cursor leaves the grid for another control of the screen.
    void leaveCurrentField();
    // Shows the totals VoucherEntry last summed.
    void showTotals();

    // "行挿入" and "行削除".
    void insertLine();
    void deleteLine();
    // "消費税記載特例" of a line.
    void specialNotation(int line);

    QLineEdit* field(int line, Field field) const { return lines_[line].fields[field]; }
    QLineEdit* display(int line, Display display) const { return lines_[line].displays[display]; }
    QPushButton* notationButton(int line) const { return lines_[line].notation; }
    QLabel* debitTotal() const { return debitTotal_; }
    QLabel* creditTotal() const { return creditTotal_; }
    // The line and field of a widget of the grid; false for any other widget.
    bool locate(const QObject* widget, int& line, Field& field) const;

    static QColor focusColour();

signals:
    // Up in the debit code of the first line: the day field takes the cursor.
    void upFromFirstLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QDate()> voucherDate_;

    struct Line {
        QFrame* frame = nullptr;
        QLabel* number = nullptr;
        std::array<QLineEdit*, kFieldCount> fields{};
        std::array<QLineEdit*, kDisplayCount> displays{};
        QPushButton* notation = nullptr;
        EntryRow row;     // being edited
        EntryRow stored;  // as wkdenpyo holds it
    };

    QWidget* buildHeader();
    QWidget* buildFooter();
    void buildLine(int index, QWidget* parent);
    void placeColumns();
    // Sizes the grid to its columns.
    void applyWidth();
    int columnLeft(int column) const;
    int columnWidth(int column) const;

    // Moves the texts of the editable fields into the line's row.
    void collect(int line);
    void show(int line);
    void showAmount(int line, Field field);
    void post(int line);
    void revert(int line);
    void setCurrent(int line);
    void moveToLine(int line, Field field);
    void moveCursor(int line, Field field);
    void leaveField(int nextLine);

    // A key, focus-in or focus-out of a field of the grid; true when it was taken.
    bool fieldEvent(QObject* watched, QEvent* event);
    bool keyPressed(int line, Field field, QKeyEvent* key);
    bool arrowKey(int line, Field field, QKeyEvent* key);
    void entered(int line, Field field);
    void left(int line, Field field);

    void confirmAccount(int line, bool debit);
    void confirmSubAccount(int line, bool debit);
    void confirmAmount(int line, bool debit);
    void confirmCategory(int line, bool debit);
    // A transitional category that does not fit the voucher's date: the notice proposes the one
    // that does; accepted, it replaces the typed one.
    void proposeFittingCategory(int line, bool debit);
    void confirmDescription1(int line);
    void confirmDescription2(int line);
    // An account code changed and left without Enter: taken when it is a posting account,
    // emptied otherwise.
    void resolveUnconfirmedCode(int line, bool debit);
    void takeAccount(int line, bool debit, const QString& code, bool confirmed);
    void refreshLabelsAndTotals(int line);

    AccountPicker& accountPicker();
    // The code of a picker's choice (empty for none); the screen takes the window focus back.
    QString pickedCode(const std::optional<AccountChoice>& choice);

    Workspace& workspace_;
    VoucherEntry& entry_;
    std::array<Line, kLines> lines_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* debitTotal_ = nullptr;
    QLabel* creditTotal_ = nullptr;
    QLabel* difference_ = nullptr;  // the gap between the totals, empty when they agree
    std::array<QLabel*, 2> notationHeadings_{};
    std::array<QLabel*, 2> descriptionHeadings_{};
    int descriptionExtra_ = 0;
    int current_ = 0;
    int cursorLine_ = -1;  // the field the cursor is in; -1 outside the grid
    Field cursorField_ = LCode;
    bool notationShown_ = true;
    bool loading_ = false;
    // The account pair last taken into a code field: what the learned lists record and what
    // the learned credit and description pickers are shown for.
    QString pairDebitCode_;
    QString pairCreditCode_;

    AccountPicker* accountPicker_ = nullptr;
    LearnedDebitPicker* debitPicker_ = nullptr;
    LearnedCreditPicker* creditPicker_ = nullptr;
    DescriptionPicker* descriptionPicker_ = nullptr;
    SubAccountPicker* subPicker_ = nullptr;
};

}  // namespace mdr::ui
