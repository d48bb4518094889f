#include "cli/Commands.h"

namespace mdr::cli {

namespace {
std::vector<const CommandGroup*>& registry() {
    static std::vector<const CommandGroup*> groups;
    return groups;
}
}  // namespace

CommandGroup::CommandGroup(const char* groupName, const char* groupUsage, GroupRunner runner)
    : name(groupName), usage(groupUsage), run(runner) {
    registry().push_back(this);
}

const std::vector<const CommandGroup*>& commandGroups() { return registry(); }

QString takeVerb(QStringList& words, const char* group) {
    if (words.isEmpty()) throw UsageError(std::string(group) + " needs a command");
    return words.takeFirst();
}

}  // namespace mdr::cli
