#pragma once
// A step that runs on a connection inside its outermost Transaction just before COMMIT, so
// that what it writes is committed, or rolled back, together with the change it follows.
// A step that throws makes the commit fail; the Transaction then rolls everything back.

#include <functional>

struct sqlite3;

namespace mdr {

class Database;

using BeforeCommit = std::function<void(const Database&)>;

// Sets (or, with an empty step, clears) the step of a connection.
void setBeforeCommit(sqlite3* connection, BeforeCommit step);
// Runs the step of the connection, if it has one.
void runBeforeCommit(const Database& db);

}  // namespace mdr
