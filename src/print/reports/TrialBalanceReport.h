#pragma once
// The two prints of the trial balance: "印　　刷　Ａ", one line per account of the tab, and
// "印　　刷　Ｂ", the accounts with their sub-accounts beside them. A4 portrait; the title with
// the user's name at the left and the period at the right; heading rows (FlgA 3) on grey; zero
// amounts print nothing; the page number at the foot.

#include "ReportParts.h"
#include "reports/TrialBalance.h"

namespace mdr::print {

// Titles: print A of the balance sheet "<year label>試算表（貸借対照表）", every other print
// "<year label> 試算表（<statement>）".
QString trialBalanceTitle(TrialBalanceTab tab, bool printB, const BookHeading& heading);

// Print A of a tab: captions "借　　　方", "前残額", "借　方", "貸　方", "残　額" over 科目名,
// 前残高, 借方, 貸方, 残高合計; on the income and manufacturing statements "当残額(A)",
// "前年実績(B)", "(A)-(B)", "率" over 残高合計, 当初予算, 差異, 比.
ReportDefinition trialBalanceReportA(TrialBalanceTab tab, const BookHeading& heading);

// Print B: captions "借　　　方", "前残額", "借　方", "貸　方", "当残額", "補助科目" over 科目名,
// 前残高, 借方, 貸方, 残高合計 of the account and 補助科目名 with its own 残高合計. The account is
// printed on its first row only; a rule separates accounts.
ReportDefinition trialBalanceReportB(TrialBalanceTab tab, const BookHeading& heading);

// Reads the rows of the tab with the "0円印刷" choice and lays the print out.
PrintResult runTrialBalancePrintA(const Database& unit, const AppState& state, TrialBalanceTab tab, ZeroRows zero);
PrintResult runTrialBalancePrintB(const Database& unit, const AppState& state, TrialBalanceTab tab, ZeroRows zero);

}  // namespace mdr::print
