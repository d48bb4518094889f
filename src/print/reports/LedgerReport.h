#pragma once
// The printed general ledger: one account or sub-account per page group, its heading band
// (title, account line, the unit's names, the period and the column captions) repeated on
// every page, two lines per row, month subtotals on grey, "[PAGE] of [TOTALPAGES]" at the foot.
// With the two-sided option every account starts on the front of a new sheet.

#include "ReportParts.h"
#include "reports/LedgerService.h"

namespace mdr::print {

enum class LedgerPrintRange {
    Screen,           // 画面に表示されている科目を印刷する。
    AccountRange,     // 範囲指定印刷（勘定科目）
    SubAccountRange,  // 範囲指定印刷（補助科目）
    AllAccounts,      // すべて印刷（勘定科目）
    AllSubAccounts,   // すべて印刷（補助科目）
};

struct LedgerPrintChoices {
    LedgerPrintRange range = LedgerPrintRange::Screen;
    LedgerRequest screen;  // the listing on screen: kind, account code, sub-account code
    QString screenSubName;
    // Bounds of the two range items: account codes, and for sub-accounts their codes too.
    QString firstAccount, lastAccount, firstSubCode, lastSubCode;
    bool printWithoutLines = true;  // 範囲期間内に取引のない科目: 印刷する
    bool pageNumbers = true;
    bool twoSided = false;  // 両面印刷時科目改頁
};

// The request a print builds.
LedgerRequest ledgerPrintRequest(const LedgerPrintChoices& choices);

// The printed rows of a ledger, a title and an account line per group.
ReportRows ledgerReportRows(const Database& unit, const Ledger& ledger, const LedgerPrintChoices& choices);

ReportDefinition ledgerReport(const ReportHeading& heading, const QString& periodText,
                              const LedgerPrintChoices& choices);

// Builds the ledger of the choices, drops the listings without lines for the range and all
// items, and lays it out.
PrintResult runLedgerPrint(const Database& unit, const LedgerRules& rules, const LedgerPrintChoices& choices);

// The period as the screen shows it: first day "～" last day.
QString ledgerPeriodText(const LedgerRules& rules);

}  // namespace mdr::print
