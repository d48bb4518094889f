#include "store/MakeTable.h"

namespace mdr {

#include "store/SchemaScripts.inc"

void createMasterTables(const Database& master) { master.execScript(QString::fromUtf8(kMasterScript)); }

void createHeadM(const Database& master) { master.execScript(QString::fromUtf8(kHeadMScript)); }

QStringList createOrUpgradeUnitTables(const Database& unit) {
    QStringList messages;
    unit.execScript(QString::fromUtf8(kUnitScript));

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

    unit.exec(QStringLiteral("UPDATE denpyou1 SET LflgS=null WHERE LflgS > 20"));
    unit.exec(QStringLiteral("UPDATE denpyou1 SET RflgS=null WHERE RflgS > 20"));
    return messages;
}

}  // namespace mdr
