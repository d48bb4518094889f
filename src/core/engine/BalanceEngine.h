#pragma once
// The balance computation: turns the journal of the selected unit into the balance columns of
// kamoku and hojokamoku for one aggregation period, and the description summary WTBL7 of that
// period when a reader first asks for it.
//
// Errors: the routines throw DbError (a database failure, or an account code of kamoku that
// is not a whole number from 1000 to 9999, with a message saying which). Each runs in one
// transaction (a savepoint inside the caller's transaction), so on an error the tables are
// left as they were.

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
// The description summary is not summed here: the run drops the previous WTBL7 and records
// the period and adjustmentMode it used, for ensureDescriptionTotals.
void computeBalances(const Database& unit, const AppState& state, QDate fiscalStart, QDate periodStart, QDate periodEnd,
                     const CalcProgress& progress = {});

// Every reader of WTBL7 calls this first. When the last computeBalances left the description
// summary to be built, builds WTBL7 for that run's period and adjustment-voucher choice (one
// row per account code, FlgC and description key with kin0, kinL, kinR, kin1, kin2 and Cnt)
// in one transaction and marks it built; otherwise (built already, or a unit never computed,
// which has no WTBL7) it does nothing. The journal and the chart are read as they are when it
// runs: vouchers entered or changed since computeBalances count in the summary, though the
// balances of kamoku do not show them until the next computation. `progress` as for
// computeBalances.
void ensureDescriptionTotals(const Database& unit, const CalcProgress& progress = {});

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
