#include "store/MakeTable.h"

#include "journal/JournalHistory.h"

namespace mdr {

#include "store/SchemaScripts.inc"

namespace {
// PRAGMA user_version of a unit database whose journal has been cleared of invalid tax categories.
constexpr int kCategoriesClearedVersion = 1;
}  // namespace

void createMasterTables(const Database& master) { master.ensureSchema(kMasterScript); }

void createHeadM(const Database& master) { master.ensureSchema(kHeadMScript); }

QStringList createOrUpgradeUnitTables(const Database& unit) {
    QStringList messages;
    unit.ensureSchema(kUnitScript);

    // A journal from before the book-only notation columns gets them here.
    if (!unit.columnNames(QStringLiteral("denpyou1")).contains(QStringLiteral("FlgX"))) {
        try {
            Transaction transaction(unit);
            unit.exec(QStringLiteral("ALTER TABLE denpyou1 ADD COLUMN FlgX SMALLINT"));
            unit.exec(QStringLiteral("ALTER TABLE denpyou1 ADD COLUMN FlgY SMALLINT"));
            unit.exec(QStringLiteral("ALTER TABLE denpyou1 ADD COLUMN FlgZ SMALLINT"));
            transaction.commit();
        } catch (const DbError&) {
            messages << QString::fromLatin1(kJournalUpgradeFailed);
        }
    }

    // Tax categories above 20 are not valid (NULL is "not subject"). A journal is cleared of them
    // once, when a unit of an older release is first opened, and the database records it, so
    // that opening a unit does not pass its whole journal; the import clears them as it reads.
    if (unit.scalar(QStringLiteral("PRAGMA user_version")).toInt() < kCategoriesClearedVersion) {
        Transaction transaction(unit);
        unit.exec(QStringLiteral("UPDATE denpyou1 SET LflgS=null WHERE LflgS > 20"));
        unit.exec(QStringLiteral("UPDATE denpyou1 SET RflgS=null WHERE RflgS > 20"));
        unit.exec(QStringLiteral("PRAGMA user_version = %1").arg(kCategoriesClearedVersion));
        transaction.commit();
    }
    JournalHistory::attach(unit);
    return messages;
}

}  // namespace mdr
