#pragma once
// The journal check of the entry screen ("仕訳の点検"): lists the voucher lines whose account
// codes are not in the chart or lack a sub-account the account requires, and quietly clears
// tax categories on sides whose account is outside consumption tax.

#include "common/Outcome.h"
#include "journal/EntryTables.h"
#include "store/Database.h"

#include <vector>

namespace mdr {

inline constexpr char kUnknownAccountMemo[] = "不正な科目コード";
inline constexpr char kMissingSubAccountMemo[] = "補助科目がない";
inline constexpr char kUnknownCodeMark[] =
    "(?"
    "?)";  // split: "??)" would read as a trigraph
inline constexpr char kMissingSubAccountMark[] = "???";
// A transitional category whose share is not the one of the line's date; "→14" names the code
// that fits.
inline constexpr char kTransitionalMismatchMemo[] = "区分%1は日付に合わない";
inline constexpr char kTransitionalProposalSuffix[] = "→%1";
inline constexpr char kJournalCheckClean[] =
    "点検の結果、不正な伝票はありませんでした。ただし、仕訳の間違いなどは点検の対象外です。";

struct JournalCheckResult {
    std::vector<CheckFinding> findings;  // the rows of WTBL, in the order found
    int clearedCategories = 0;           // sides whose category was cleared
    // Information kJournalCheckClean when nothing was found (the screen then clears
    // selectedVoucherNo); Done otherwise.
    Outcome outcome;
};

// Empties WTBL (in HM.db) and walks every line of the journal in number order. For each line,
// in this order: a debit code, then a credit code, that is not empty and not in kamoku gives a
// finding (code + "(??)", "不正な科目コード"); a debit, then a credit, account kept by
// sub-account (FlgD = 1) without a sub-account code gives a finding (code, "???",
// "補助科目がない"). Under the general method (taxMode 0), a debit, then a credit, side whose
// transitional category does not suit the line's date under the installed tax rules gives a
// finding (code, "区分7は日付に合わない→14"). A side whose account exists with no tax flag loses
// its category. The repair runs in one transaction on the unit database.
JournalCheckResult checkJournal(const Database& unit, const Database& master, int taxMode);

}  // namespace mdr
