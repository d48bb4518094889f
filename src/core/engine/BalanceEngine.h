#pragma once
// The balance computation: turns the journal of the selected unit into the balance columns of
// kamoku and hojokamoku and the description summary WTBL7 for one aggregation period.
//
// Errors: both routines throw DbError (a database failure, or an account code of kamoku that
// is not a whole number from 1000 to 9999, with a message saying which). Everything runs in
// one transaction (a savepoint inside the caller's transaction), so on an error the tables
// are left as the previous run left them.

#include "engine/PostVouchers.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDate>

#include <array>
#include <optional>
#include <vector>

namespace mdr {

// The message of a kamoku code that is no account code; %1 is the code (NULL for none).
inline constexpr char kCalcBadAccountCode[] = "勘定科目コード「%1」は1000～9999の数字ではないため、集計できません。";

// Computes everything for the period periodStart..periodEnd of the fiscal year that starts on fiscalStart:
// lines dated before fiscalStart or after periodEnd count nowhere, lines before periodStart (and, with
// adjustmentMode 2, every ordinary line) count before the period. Reads adjustmentMode,
// taxBasis and roundingMode from `state`. An invalid fiscalStart sets no lower limit. The journal is
// read once; `progress` gets (lines read, lines in all) now and then (asking for progress
// costs one count of the journal first). A line whose date cannot be read counts nowhere.
void computeBalances(const Database& unit, const AppState& state, QDate fiscalStart, QDate periodStart, QDate periodEnd,
                     const CalcProgress& progress = {});

// Final tidying of kamoku: NULL amounts become 0, then blank rows (FlgA NULL or 9) other than
// the memo row (FlgE 12) get NULL amounts. computeBalances ends with it; the statements call it alone.
void settleBalanceColumns(const Database& unit);

// One kamoku row as the last run left it: 期首繰越, 前残高, 借方, 貸方, 残高, 残高合計, 差異
// (nullopt for NULL), in code order.
struct AccountBalance {
    QString code;
    QString name;
    std::array<std::optional<Money>, 7> amounts;
};
std::vector<AccountBalance> readBalances(const Database& unit);

}  // namespace mdr
