#pragma once
// The options mdrE5cli monthly shares with the print of the monthly totals.

#include "cli/CliSupport.h"

#include "reports/MonthlyTotals.h"

#include <memory>
#include <optional>

namespace mdr::cli::monthly {

// --view movement|cumulative; movement when not given.
MonthlyView viewOption(const Args& args);
// --statement bs|pl|mc; nullopt when not given.
std::optional<MonthlyStatement> statementOption(const Args& args);
// Opens the unit of CODE and computes the view with the adjustment choice of --adjustment
// (0 含める by default).
std::unique_ptr<Workspace> computed(const QString& programDir, const Args& args, MonthlyView view);

}  // namespace mdr::cli::monthly
