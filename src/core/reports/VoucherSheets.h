#pragma once
// The voucher print (仕訳伝票): the selected journal lines laid out into form sheets of N rows
// in the scratch table WTBL8 of HM.db, one row of WTBL8 per printed row of a sheet.
//
// A sheet holds one page of one voucher: a line keeps the row it had on the entry screen
// (row ((Sub_No - 1) mod N) + 1 of page ⌊(Sub_No - 1) / N⌋ of its voucher), the rows no line
// takes are blank filler rows, and a voucher of more than N lines continues on further sheets.
// A new sheet starts whenever the voucher or its page changes, so the lines of the next voucher
// never land on the rest of the previous voucher's sheet, even when their line numbers would
// fit there (a voucher written from screen line 3 after one of two lines), and a page with no
// line gives no sheet.
//
// The voucher kind (FlgC of WTBL8) decides the title of a sheet: 0 出金伝票, 1 入金伝票,
// 2 振替伝票, empty 仕訳伝票. Without "入出金振替別表示" every line is 2. With it a line is 0
// when its debit account is a profit-and-loss account on the debit side, 1 when its credit
// account is one on the credit side (the latter winning), else empty; then, walking each
// voucher from its last row to its first, the first kind met is the voucher's, and every
// earlier row of another kind, an empty one included, becomes 2.

#include "reports/ReportRows.h"
#include "store/AppState.h"

#include <QDate>

namespace mdr {

struct VoucherSelection {
    int order = 0;                 // 0 by date: lines dated within the period; 1 by number
    QDate from, to;                // the period, both ends included
    QString fromNumber, toNumber;  // the number range as typed; see voucherNumberBound
};

// A bound of the number range: the integer value of the text, 0 when it is no number (so an
// empty "from" starts at the first voucher and an empty "to" selects nothing).
int voucherNumberBound(const QString& text);

// Recreates WTBL8 in `master`, fills it with the sheets of the selected lines of `unit` (N =
// rowsPerSheet) and reads it back in (SNo1, SNo2) order. Each row holds the columns of WTBL8
// and:
//   pageNo       ⌊(Sub_No - 1) / 7⌋ + 1, the page part of the voucher number (empty on fillers)
//   FlgXmei      the name of the special-notation item FlgX (syohizeiset.Skisaimei)
//   sheetSNo, sheetPageNo, sheetDate, sheetKind
//                voucher number, page part, date and kind of the sheet's first line, the same
//                on every row of the sheet: what its heading prints
// Lkamoku / Rkamoku are the account names without blanks; LkubunS / RkubunS the labels of
// the tax categories (taxLabels, empty for other codes and for none).
ReportRows buildVoucherSheets(const Database& master, const Database& unit, const AppState& state,
                              const VoucherSelection& selection, int rowsPerSheet, bool showKinds);

// The title of a sheet of a kind: "出金伝票", "入金伝票", "振替伝票", or "仕　訳　伝　票".
QString voucherSheetTitle(const QVariant& kind);

}  // namespace mdr
