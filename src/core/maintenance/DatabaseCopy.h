#pragma once
// Copies of SQLite database files that are safe while the database is open elsewhere, and the
// check of a copy.

#include <QString>
#include <QStringList>

namespace mdr {

// True when the file starts with the SQLite header.
bool isDatabaseFile(const QString& path);

// Copies the database page by page with SQLite's online backup API, so a connection that is
// open on it (even mid-write) cannot leave a torn copy. The copy is made next to the target and
// put in place only when complete. Throws DbError when the source cannot be read or the target
// cannot be written.
void copyDatabaseFile(const QString& sourceFile, const QString& targetFile);

// What PRAGMA integrity_check finds in the database file: empty when it is sound. A file that
// cannot be opened or read as a database gives one line saying so.
QStringList integrityProblems(const QString& databaseFile);

}  // namespace mdr
