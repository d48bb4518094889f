/*
 * Reads and writes the unit rows of the master database's BUMON table and creates the folder of
 * each registered unit. save is the only writer; execute and addUnit both go through it. save
 * checks canAppend before inserting a new code, so the table never grows past ten rows. Relative
 * paths resolve under the program folder.
 */
#include "store/UnitRegistry.h"

#include "store/Workspace.h"

#include "common/Folders.h"

namespace mdr {

// Holds the workspace's master connection by reference, so the workspace must outlive the
// registry.
UnitRegistry::UnitRegistry(Workspace& workspace) : master_(workspace.master), programDir_(workspace.state.programDir) {}

QVector<UnitRow> UnitRegistry::list() const {
    QVector<UnitRow> rows;
    Statement query = master_.prepare(QStringLiteral("SELECT code, \"部門\", Path FROM BUMON ORDER BY code"));
    while (query.step()) rows.push_back({query.integer(0), query.text(1), query.text(2)});
    return rows;
}

void UnitRegistry::ensureRows() const {
    // Seeds only an empty table; a single existing row leaves it untouched.
    if (master_.scalar(QStringLiteral("SELECT COUNT(*) FROM BUMON")).toInt() > 0) return;
    Transaction transaction(master_);
    Statement insert = master_.prepare(QStringLiteral("INSERT INTO BUMON (code) VALUES (:code)"));
    for (int code = 0; code < kMaxUnits; ++code) insert.bind(":code", code).run();
    transaction.commit();
}

bool UnitRegistry::canAppend() const {
    // A count of 9 allows one more row; a count of 10 refuses it.
    return master_.scalar(QStringLiteral("SELECT COUNT(*) FROM BUMON")).toInt() <= kMaxUnits - 1;
}

bool UnitRegistry::save(const UnitRow& row) const {
    Statement exists = master_.prepare(QStringLiteral("SELECT 1 FROM BUMON WHERE code = :code"));
    exists.bind(":code", row.code);
    bool present = exists.step();
    exists.reset();
    // Replacing an existing code is always allowed, even when the table already holds ten rows.
    if (!present && !canAppend()) return false;
    Statement write = master_.prepare(
        present ? QStringLiteral("UPDATE BUMON SET \"部門\" = :name, Path = :path WHERE code = :code")
                : QStringLiteral("INSERT INTO BUMON (code, \"部門\", Path) VALUES (:code, :name, :path)"));
    // An empty name or path is stored as NULL.
    write.bind(":code", row.code)
        .bind(":name", row.name.isEmpty() ? QVariant() : QVariant(row.name))
        .bind(":path", row.path.isEmpty() ? QVariant() : QVariant(row.path))
        .run();
    return true;
}

void UnitRegistry::execute(const QString& programDir) const {
    Transaction transaction(master_);
    // Each row is a copy, so rewriting its path does not touch the list being walked.
    for (UnitRow row : list()) {
        if (row.path.isEmpty()) continue;
        QString normalized = withTrailingSeparator(row.path);
        // Only a path that changed when normalized is written back.
        if (normalized != row.path) {
            row.path = normalized;
            save(row);
        }
        forceFolders(resolveFolder(programDir, row.path));
    }
    transaction.commit();
}

bool UnitRegistry::addUnit(const QString& programDir, const UnitRow& row) const {
    UnitRow normalized = row;
    normalized.path = withTrailingSeparator(row.path);
    if (!save(normalized)) return false;
    // A path that is still empty after normalizing creates no folder.
    if (!normalized.path.isEmpty()) forceFolders(resolveFolder(programDir, normalized.path));
    return true;
}

}  // namespace mdr
