#pragma once
// The general ledger (総勘定元帳): for an account or a sub-account, every voucher line of the
// aggregation period with its counter-account, description, tax category, amount and running
// balance, from the balance brought forward, with a subtotal closing each month and a total.
//
// One build reads the journal once, whatever the number of accounts it lists: the lines of the
// period in (date, voucher number, line number) order are handed to every listed account or
// sub-account they touch. Adjustment vouchers are classed as the balance computation classes
// them, and under the tax-exclusive basis both ledgers list net amounts, so that a listing
// agrees with the opening balance and with the totals of the computation.

#include "common/Money.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

namespace mdr {

inline constexpr char kLedgerOpening[] = "繰り越し";
inline constexpr char kLedgerCarriedSuffix[] = "    繰越";
inline constexpr char kLedgerMonthTotal[] = " ＊＊ %1 月　計　＊＊";  // %1: the month, two digits
inline constexpr char kLedgerTotal[] = "　　　　合　　　計";
inline constexpr char kLedgerCompound[] = "諸　口";

enum class LedgerRowKind { Opening, Line, MonthTotal, Total };

// One row of a listing.
struct LedgerRow {
    LedgerRowKind kind = LedgerRowKind::Line;
    int sequence = 0;  // 0 for the opening row, else 1 + the position of the line in the fetch
    std::optional<int> voucherNo;
    std::optional<int> lineNo;
    QDate date;      // the line's date, on the first listed line of a date only
    QDate lineDate;  // the line's date on every line row
    QString description1, description2;
    QString ownSubAccount;  // sub-account name on the listed account's side
    QString counterAccount;
    QString counterCode, counterSubCode;
    QString counterSubAccount;
    std::optional<Money> debit, credit;
    Money balance;
    std::optional<int> taxCategory;
    std::optional<int> notation;  // book-only notation category (account ledgers only)
    QString notationLabel;

    bool isVoucherLine() const { return kind == LedgerRowKind::Line; }
};

// The listing of one account or one sub-account.
struct LedgerGroup {
    QString key;  // the account code, or account code followed by sub-account code
    QString accountCode, subCode;
    QString accountName;  // as stored
    QString subName;
    int side = 0;  // FlgC of the account: 0 debit side, 1 credit side
    Money opening, debitTotal, creditTotal, closing;
    int lineCount = 0;  // listed voucher lines
    std::vector<LedgerRow> rows;
};

enum class LedgerKind { Account, SubAccount };

// Which accounts or sub-accounts a build lists.
enum class LedgerScope {
    One,    // the one account (whatever its kind) or sub-account
    All,    // every ordinary account (FlgA 0); for sub-accounts every sub-account
    Range,  // ordinary accounts whose code lies between the bounds; sub-accounts whose key does
};

struct LedgerRequest {
    LedgerKind kind = LedgerKind::Account;
    LedgerScope scope = LedgerScope::One;
    QString accountCode;  // One
    QString subCode;      // One, sub-account ledgers
    QString first, last;  // Range: account codes, or keys (account code + sub-account code)
};

// What a build reads besides the chart and the journal.
struct LedgerRules {
    QDate from, to;  // Head.自期日 and 至期日
    int adjustmentMode = 0;
    int taxBasis = 0;
    int roundingMode = 0;
};

struct Ledger {
    std::vector<LedgerGroup> groups;

    // Every row of every group, in listing order.
    std::vector<const LedgerRow*> allRows() const;
    int lineCount() const;
};

// Builds the listings of the request. Throws DbError when the unit cannot be read.
Ledger buildLedger(const Database& unit, const LedgerRules& rules, const LedgerRequest& request);

// The bounds that select every sub-account.
inline constexpr char kLedgerFirstKey[] = "00000000";
inline constexpr char kLedgerLastKey[] = "99999999";

// Leaves out the listings without a listed line: all of them when `printWithoutLines` is
// false, those whose final balance is 0 when it is true.
void dropListingsWithoutLines(Ledger& ledger, bool printWithoutLines);

// The screen's columns, captions exact.
QStringList ledgerCaptions();
// A row's texts in the screen's columns: dates "yyyy/MM/dd", amounts "#,###" (zero empty), or
// plain numbers without separators when `plainAmounts`.
QStringList ledgerTexts(const LedgerRow& row, bool plainAmounts = false);

// A text whose 40th UTF-16 unit is the first half of a surrogate pair loses it.
QString withoutSplitSurrogate(const QString& text);

}  // namespace mdr
