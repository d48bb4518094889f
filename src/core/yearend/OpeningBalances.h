#pragma once
// Opening balances of the balance-sheet accounts (kamoku.期首繰越, FlgB 1) and of their
// sub-accounts (hojokamoku.期首繰越): which cells take a typed value, the quick totals, the full
// recomputation of heading and total lines and the sums of the sub-accounts into their account.

#include "common/Outcome.h"
#include "yearend/ChartLines.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace mdr {

class Workspace;

// Our own text for a typed value on a line that is derived or fed by its sub-accounts.
inline constexpr char kOpeningNotEditable[] = "この科目の繰越金は入力できません。";
inline constexpr char kOpeningNoSuchAccount[] = "科目コード「%1」はありません。";

struct OpeningLine : ChartLine {
    std::optional<Money> opening;  // 期首繰越
    // An ordinary account without sub-accounts other than the profit line takes a typed value.
    bool editable() const;
    // Lines fed by their sub-accounts (drawn in red on the screen).
    bool fedBySubAccounts() const { return flgD == 1; }
    // Heading and total lines (drawn in blue).
    bool derived() const { return flgA != 0; }
};

struct SubAccountOpening {
    QString code;  // hojo_CD
    QString name;  // 補助科目名
    std::optional<Money> opening;
};

struct SideTotals {
    std::optional<Money> debit;   // 借方合計
    std::optional<Money> credit;  // 貸方合計
};

// The full recomputation over the lines in their order (FlgC, FlgB, code): heading, subtotal and
// grand-total lines get their derived values (NULL for 0). Returns the grand totals found on
// FlgA 5 lines; a side without such a non-zero line stays nullopt.
SideTotals recomputeOpeningLines(std::vector<OpeningLine>& lines);

class OpeningBalances {
public:
    explicit OpeningBalances(Workspace& workspace);

    // The balance-sheet lines in the order FlgC, FlgB, code.
    std::vector<OpeningLine> lines() const;
    // Stores a typed opening balance of an editable line (nullopt stores NULL). Refused when
    // the line is not editable or does not exist.
    Outcome setOpening(const QString& code, const std::optional<Money>& value);
    // Sums of 期首繰越 over the ordinary accounts (FlgA 0), by side; both always set.
    SideTotals quickTotals() const;
    // The full recomputation, stored in one transaction.
    SideTotals recompute();

    QString accountName(const QString& code) const;
    std::vector<SubAccountOpening> subAccounts(const QString& code) const;
    Outcome setSubAccountOpening(const QString& code, const QString& subCode, const std::optional<Money>& value);
    // What closing the sub-account screen does: the sum of the sub-accounts' opening balances
    // into the account's 期首繰越. Returns the sum.
    Money sumSubAccounts(const QString& code);

private:
    Workspace& workspace_;
};

}  // namespace mdr
