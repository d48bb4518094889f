#pragma once
// Command groups of mdrE5cli. Each group lives in its own file and registers itself with a
// static CommandGroup object, so adding a group touches no other file:
//
//   static const CommandGroup chart{"chart", "  chart list CODE ...\n", runChart};

#include "cli/CliSupport.h"

#include <vector>

namespace mdr::cli {

// words: everything after the group name.
using GroupRunner = int (*)(const QString& programDir, QStringList words);

struct CommandGroup {
    CommandGroup(const char* name, const char* usage, GroupRunner run);
    const char* name;
    const char* usage;
    GroupRunner run;
};

const std::vector<const CommandGroup*>& commandGroups();

// Takes the verb after a group name; a usage error when there is none.
QString takeVerb(QStringList& words, const char* group);

}  // namespace mdr::cli
