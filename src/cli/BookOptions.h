#pragma once
// The options mdrE5cli trial-balance and summary share with their prints.

#include "cli/CliSupport.h"

#include "reports/TrialBalance.h"

#include <optional>

namespace mdr::cli::books {

// --statement bs|pl|mc, which must be given.
TrialBalanceTab statementOption(const Args& args);
// "--zero show|hide": the "0円印刷" choice of the trial balance, "残高合計0円" of the description
// summary; show (false) when not given.
bool hideZero(const Args& args);
// The account of a summary: one that the screen would open its summary for; nullopt after the
// refusal's message.
std::optional<TrialBalanceRow> summaryAccount(const Database& unit, const QString& code, bool subAccounts);

}  // namespace mdr::cli::books
