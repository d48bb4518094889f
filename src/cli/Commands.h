#pragma once
// The command groups of mdrE5cli. Each takes the words after its group name.

#include "cli/CliSupport.h"

namespace mdr::cli {

int runInit(const QString& programDir, const Args& args);
int runUnit(const QString& programDir, const QString& verb, const Args& args);

} // namespace mdr::cli
