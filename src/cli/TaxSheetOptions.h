#pragma once
// What mdrE5cli taxsheet shares with the print of a worksheet.

#include "cli/CliSupport.h"

#include "tax/TaxWorksheetService.h"

#include <memory>
#include <optional>

namespace mdr::cli::taxsheet {

// --method general|simplified; the unit's own method when not given.
TaxWorksheetMethod methodOption(const Args& args, int taxMode);

struct Computed {
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<TaxWorksheetService> service;
};

// Runs the worksheet over --from/--to (the stored range when not given); nullopt after a
// refusal, whose message is shown.
std::optional<Computed> computed(const QString& programDir, const Args& args);

}  // namespace mdr::cli::taxsheet
