#pragma once
// What the account and sub-account pickers show: the chart of accounts and the sub-accounts
// of the selected unit, read-only, in code order, with the rules that say which rows a picker
// may hand back.

#include "store/Database.h"

#include <QString>
#include <QVector>

#include <optional>

namespace mdr {

class Workspace;

// One kamoku row as the account picker shows it.
struct PickerAccount {
    QString code;
    QString name;             // 科目名 as stored, indentation blanks included
    std::optional<int> FlgA;  // row kind; empty = blank line
    std::optional<int> FlgE;  // special code

    bool isPosting() const { return FlgA == 0; }
    bool isProfitRow() const { return FlgE == 10 || FlgE == 20; }
    // Headings, totals and blank lines (FlgA not 0) and the two profit rows stand out.
    bool standsOut() const { return !isPosting() || isProfitRow(); }
    // Enter hands back a posting account whose FlgE is below 50 (none counts as 0).
    bool chosenByEnter() const { return isPosting() && FlgE.value_or(0) < 50; }
    // A double click hands back a posting account other than the two profit rows.
    bool chosenByDoubleClick() const { return isPosting() && !isProfitRow(); }
};

// One hojokamoku row with the name of its account.
struct PickerSubAccount {
    QString accountCode;  // kamoku_CD
    QString accountName;  // kamoku.科目名 of kamoku_CD; empty when the account is missing
    QString subCode;      // hojo_CD
    QString subName;      // 補助科目名
};

class PickerQueries {
public:
    explicit PickerQueries(const Database& unit) : unit_(unit) {}
    // The open unit of the workspace.
    PickerQueries(const Workspace& workspace);

    // Every kamoku row in code order.
    QVector<PickerAccount> accounts() const;
    // The sub-accounts of one account in hojo_CD order.
    QVector<PickerSubAccount> subAccountsOf(const QString& accountCode) const;
    // Every sub-account in (kamoku_CD, hojo_CD) order.
    QVector<PickerSubAccount> allSubAccounts() const;

private:
    const Database& unit_;
};

// The nearest match of a typed code in a list of keys sorted as text: the index of the first
// key equal to or after `typed`; 0 for an empty `typed`; the last index when every key comes
// before it; -1 for an empty list.
int nearestIndex(const QVector<QString>& sortedKeys, const QString& typed);

}  // namespace mdr
