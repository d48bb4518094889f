#pragma once
// The registry of accounting units (table BUMON of HM.db): at most ten rows, codes 0..9.

#include "store/Database.h"

#include <QString>
#include <QVector>

namespace mdr {

class Workspace;

struct UnitRow {
    int code = 0;
    QString name;  // 部門
    QString path;  // Path
};

inline constexpr int kMaxUnits = 10;

class UnitRegistry {
public:
    explicit UnitRegistry(const Database& master) : master_(master) {}
    // The registry of the workspace's master database and its program folder. Not explicit: a
    // screen that takes the registry by value is constructed from the workspace.
    UnitRegistry(Workspace& workspace);  // NOLINT(google-explicit-constructor)

    QVector<UnitRow> list() const;
    // First use: ten empty rows with codes 0..9.
    void ensureRows() const;
    // A further row is refused once the table holds ten.
    bool canAppend() const;
    // Writes one row (insert or replace by code); false when it would be an eleventh row.
    bool save(const UnitRow& row) const;
    // What "実　行" does: every non-empty path gets its trailing separator and its folders
    // (relative paths under the program folder).
    void execute(const QString& programDir) const;
    // The same under the program folder of the workspace the registry was made from.
    void execute() const { execute(programDir_); }
    // "実　行" for one row only: save it and create its folder.
    bool addUnit(const QString& programDir, const UnitRow& row) const;

private:
    const Database& master_;
    QString programDir_;
};

}  // namespace mdr
