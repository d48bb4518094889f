#pragma once
// What the opening-balance and previous-year screens share: the colours of derived lines,
// amount texts and the grid set up for them.

#include "common/Money.h"
#include "ui/widgets/RecordGrid.h"

#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace mdr::ui {

// Lines filled automatically: blue text on the background colour 16637633.
inline const QColor kDerivedText = QColor(Qt::blue);
inline const QColor kDerivedBackground = QColor(193, 222, 253);
// Lines fed by their sub-accounts.
inline const QColor kFedText = QColor(Qt::red);

// "#,###": thousands separators, zero shown empty.
QString gridAmount(const std::optional<Money>& amount);
// "%20.0n": thousands separators, no decimals, zero shown as 0.
QString totalAmount(const std::optional<Money>& amount);
// A typed amount: empty clears the cell; nullopt in *ok = false when it is no number.
std::optional<Money> typedAmount(const QString& text, bool* ok);

// The message for a typed amount that is no number.
QString notAnAmountText(const QString& typed);

// A button of the screens' button rows; Enter does not click it unless it has the focus.
// The 借方合計 / 貸方合計 block under a grid (Label2..Label5); the two totals land in debit and credit.
QGridLayout* makeTotalsBlock(QWidget* parent, QLabel*& debit, QLabel*& credit);

QPushButton* makeYearEndButton(QWidget* parent, const char* objectName, const char* caption);

// A grid of code, name and one amount column (three titles): the first two read-only, no rows
// added. Enter writes the row and moves to the amount of the next row.
RecordGrid* makeAmountGrid(const QStringList& titles, RecordGrid::Rows rows, QWidget* parent);

}  // namespace mdr::ui
