#pragma once
// The trial balance (試算表): the kamoku rows of one statement as the last run of the balance
// computation left them, one tab per statement, with the "0円印刷" choice, the totals of a tab,
// the texts its grid shows and the rows of its two prints.

#include "common/Money.h"
#include "reports/ReportRows.h"
#include "store/AppState.h"
#include "store/Database.h"

#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

namespace mdr {

// The tabs in the order the screen shows them; FlgB is the tab's index + 1.
enum class TrialBalanceTab { BalanceSheet = 0, IncomeStatement = 1, ManufacturingCost = 2 };
inline constexpr int kTrialBalanceTabCount = 3;

inline constexpr char kTabBalanceSheet[] = "貸借対照表";
inline constexpr char kTabIncomeStatement[] = "損益計算書";
inline constexpr char kTabManufacturingCost[] = "製造原価計算";
// The statement names of the prints' titles.
inline constexpr char kStatementBalanceSheet[] = "貸借対照表";
inline constexpr char kStatementIncomeStatement[] = "損益計算書";
inline constexpr char kStatementManufacturingCost[] = "製造原価計算書";

int statementFlag(TrialBalanceTab tab);      // FlgB: 1, 2, 3
QString tabCaption(TrialBalanceTab tab);     // "貸借対照表", "損益計算書", "製造原価計算"
QString statementName(TrialBalanceTab tab);  // "貸借対照表", "損益計算書", "製造原価計算書"
TrialBalanceTab tabAt(int index);            // 0..2

// "0円印刷": する shows every row of the statement, しない leaves out the rows without figures
// (headings, totals and the rows the statement needs stay).
enum class ZeroRows { Show, Hide };

// One kamoku row of a tab.
struct TrialBalanceRow {
    QString code;
    QString name;  // 科目名 as the chart holds it, indented with blanks
    std::optional<int> FlgA, FlgC, FlgD, FlgE;
    std::optional<Money> previous;    // 前残高
    std::optional<Money> debit;       // 借方
    std::optional<Money> credit;      // 貸方
    std::optional<Money> closing;     // 残高合計
    std::optional<Money> budget;      // 予算, shown as 前年実績(B)
    std::optional<Money> difference;  // 差異
    std::optional<double> ratio;      // 比

    bool hasSubAccounts() const { return FlgD == 1; }
    bool isPostingAccount() const { return FlgA == 0; }
};

// The grid's columns of a tab, captions exact: tab 1 code, 科目名, "前 残 高", "借    方",
// "貸    方", "当 残 高"; tabs 2 and 3 add "前年実績(B)", "(A) - (B)" and "比（％）", with
// "当残高(A)" over 残高合計.
struct TrialBalanceColumn {
    QString caption;
    QString field;
    bool number = true;  // right-aligned
};
QVector<TrialBalanceColumn> trialBalanceColumns(TrialBalanceTab tab);

// The texts of a row in the grid's columns: amounts "#,###" (zero and NULL empty), 比 "###.#"
// on tabs 2 and 3.
QStringList trialBalanceTexts(const TrialBalanceRow& row, TrialBalanceTab tab);

// The rows of a tab in code order, filtered by the "0円印刷" choice.
std::vector<TrialBalanceRow> trialBalanceRows(const Database& unit, TrialBalanceTab tab, ZeroRows zero);

// The kamoku row of an account code, whatever its statement; nullopt when there is none.
std::optional<TrialBalanceRow> trialBalanceAccount(const Database& unit, const QString& code);

// The footer of a tab: 残高合計 of the row before the last as the debit total and of the last row
// as the credit total, when these are the side-total rows 借方合計 and 貸方合計. A tab that does
// not end in two side totals (the manufacturing statement) shows its last total row (FlgA 4) as
// both totals, and zero when it has none.
struct TrialBalanceTotals {
    Money debit;
    Money credit;
};
TrialBalanceTotals trialBalanceTotals(const Database& unit, TrialBalanceTab tab);

// Amount formats of the screens: "#,###" (zero empty) and "%20.0n" / "%.0n" (zero "0").
QString gridAmount(const std::optional<Money>& amount);
QString footerAmount(Money amount);
// 比 as "###.#": one decimal when it is not 0, nothing for zero.
QString ratioText(const std::optional<double>& ratio);

// The heading of the books of the period: the user's name, the fiscal year label
// ("2025 年度", "令和07 年度") and the period ("…日より …日まで") in the unit's calendar.
struct BookHeading {
    QString companyName;
    QString fiscalYearLabel;
    QString periodText;
    QDate fiscalStart, from, to;
};
BookHeading readBookHeading(const Database& unit, const AppState& state);

// The row condition of the prints, an SQL expression in parentheses with a blank on each side:
// " 1=1 " for する; for しない the screen's condition with 当初予算 in place of 予算, its columns
// qualified with "kamoku." when `qualified` (print B joins hojokamoku).
QString trialBalancePrintCondition(TrialBalanceTab tab, ZeroRows zero, bool qualified);

// Print A: one row per account. The balance sheet in (FlgC, code) order, side totals
// included, so the debit side comes first; the other statements in code order without the
// side totals (FlgA 5). Each row: code, 科目名, FlgA, FlgC, 前残高, 借方, 貸方, 残高合計,
// 当初予算, 差異 (Money) and 比 (double).
ReportRows trialBalancePrintARows(const Database& unit, TrialBalanceTab tab, ZeroRows zero);

// Print B: the accounts in code order with their sub-accounts, one row per sub-account (an
// account without any one row). Each row: the account's fields as in print A (without 当初予算,
// 差異, 比), then hojo_CD, 補助科目名 and 補助残高合計 (NULL without a sub-account).
ReportRows trialBalancePrintBRows(const Database& unit, TrialBalanceTab tab, ZeroRows zero);

}  // namespace mdr
