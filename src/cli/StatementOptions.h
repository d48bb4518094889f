#pragma once
// The options mdrE5cli statements shares with the prints of the statements.

#include "cli/CliSupport.h"

#include "reports/StatementBook.h"
#include "reports/StatementPrintChoices.h"

namespace mdr::cli::statements {

// --statement bs|pl|mc, which must be given.
FinancialStatement statementOption(const Args& args);
// "--zero show|hide": the "0円印刷" choice; show when not given.
ZeroRows zeroOption(const Args& args);
// --variant a|b|c; a when not given.
StatementVariant variantOption(const Args& args);

}  // namespace mdr::cli::statements
