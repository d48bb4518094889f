#pragma once
// The consumption-tax worksheets (消費税計算資料): work papers for the tax return, computed
// from the voucher lines of a date range into scratch tables of HM.db. They post nothing into
// the books.
//
// General method: WTBL sums each FlgF-1 account's sides by category (tax-exclusive amount,
// tax paid, tax received), WTBL2 lists every such side with its tax.
// Simplified method: WTBL9 sums each taxable sales account's sides by business class
// (tax-inclusive, tax-exclusive, tax payable), WTBL9b lists every such side.
//
// Each grid is returned as data (columns and stored values) so that the screens, the prints,
// the spreadsheet export and the CLI show the same thing.

#include "common/Money.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace mdr {

enum class TaxWorksheetMethod { General, Simplified };

// Tab captions.
inline constexpr char kGeneralSummaryTitle[] = "消費税計算";
inline constexpr char kGeneralListTitle[] = "消費税仕訳一覧表";
inline constexpr char kSimplifiedSummaryTitle[] = "集計一覧表";
inline constexpr char kSimplifiedListTitle[] = "取引明細";

struct WorksheetColumn {
    enum class Kind { Text, Integer, Date, Money };
    QString field;    // column of the scratch table
    QString caption;  // grid heading
    Kind kind = Kind::Text;
    int width = 80;       // pixels on screen
    bool visible = true;  // hidden columns are kept for the data, not shown
    QString dateFormat = QStringLiteral("yyyy/MM/dd");

    bool isMoney() const { return kind == Kind::Money; }
};

// One grid of a worksheet: its columns and the values each row stores, in column order.
struct WorksheetGrid {
    QString title;
    std::vector<WorksheetColumn> columns;
    std::vector<QVariantList> rows;

    int rowCount() const { return static_cast<int>(rows.size()); }
    // Index of a column by its field; -1 when there is none.
    int column(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    // A money column's value; nullopt when NULL.
    std::optional<Money> money(int row, const QString& field) const;
    // The sum of a money column over every row.
    Money sum(const QString& field) const;

    // The visible columns in order.
    std::vector<int> visibleColumns() const;
    // What a cell shows: amounts "#,###" with zero empty, dates in the column's format.
    QString displayText(int row, int column) const;
    // The plain stored value: amounts without separators, NULL empty (CLI and tests).
    QString plainText(int row, int column) const;
    // The footer over the visible columns: the row count under the first one and each money
    // column's sum with thousands separators ("0" for an empty sum), other columns empty.
    QStringList footerTexts() const;
};

// Computes the general worksheet for lines dated from..to (both inclusive) of `unit` into
// WTBL and WTBL2 of `master`: the tables are dropped, created and filled in one transaction,
// so a failure leaves the previous tables as they were. Reads roundingMode from `state`.
void computeGeneralTaxWorksheet(const Database& master, const Database& unit, const AppState& state, QDate from,
                                QDate to);
// The same for the simplified worksheet into WTBL9 and WTBL9b.
void computeSimplifiedTaxWorksheet(const Database& master, const Database& unit, QDate from, QDate to);

// The columns of a worksheet's grid (0 the summary, 1 the list), without rows.
WorksheetGrid worksheetColumns(TaxWorksheetMethod method, int index);

// WTBL in the order its rows were made.
WorksheetGrid readGeneralSummary(const Database& master);
// WTBL2 in the order its rows were made, with the name of each line's special-notation item
// (syohizeiset of `unit`) under "記載事項".
WorksheetGrid readGeneralList(const Database& master, const Database& unit);
// WTBL9 in the order its rows were made.
WorksheetGrid readSimplifiedSummary(const Database& master);
// WTBL9b by account code, then date.
WorksheetGrid readSimplifiedList(const Database& master);

}  // namespace mdr
