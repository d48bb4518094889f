#include "store/CommitHook.h"

#include "store/Database.h"

#include <mutex>
#include <unordered_map>

namespace mdr {

namespace {
std::mutex hooksMutex;
std::unordered_map<sqlite3*, BeforeCommit>& hooks() {
    static std::unordered_map<sqlite3*, BeforeCommit> map;
    return map;
}
}  // namespace

void setBeforeCommit(sqlite3* connection, BeforeCommit step) {
    std::lock_guard lock(hooksMutex);
    if (step)
        hooks()[connection] = std::move(step);
    else
        hooks().erase(connection);
}

void runBeforeCommit(const Database& db) {
    BeforeCommit step;
    {
        std::lock_guard lock(hooksMutex);
        auto found = hooks().find(db.handle());
        if (found == hooks().end()) return;
        step = found->second;
    }
    step(db);
}

}  // namespace mdr
