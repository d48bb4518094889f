#include "maintenance/RepairService.h"

#include <sqlite3.h>

#include "store/Workspace.h"

#include <QFileInfo>

#include <optional>

namespace mdr {

namespace {

const char* const kUnitTables[] = {"denpyou1", "kamoku", "Head", "tukibetu", "hojokamoku", "tekiyou",
                                   "WkTBL0",   "WkTBL1", "WTBL", "WTBL7",    "DMem",       "DMemH"};
const char* const kMasterTables[] = {"HeadM", "Regist", "WTBL", "WTBL8", "WTBL9", "WTBL9b"};

template <std::size_t N>
void reindex(const Database& db, const char* const (&tables)[N]) {
    for (const char* table : tables) {
        try {
            db.exec(QStringLiteral("REINDEX ") + quoteIdentifier(QString::fromLatin1(table)));
        } catch (const DbError&) {
            // A table this database lacks, or one that cannot be rebuilt: the next one follows.
        }
    }
}

IntegrityReport check(const Database& db) {
    IntegrityReport report;
    report.database = QFileInfo(db.path()).fileName();
    try {
        Statement rows = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        while (rows.step()) {
            const QString line = rows.text(0);
            if (line != QLatin1String("ok")) report.problems << line;
        }
    } catch (const DbError& error) {
        report.readable = false;
        report.problems << error.message();
    }
    return report;
}

}  // namespace

QString IntegrityReport::plainWords() const {
    if (!readable) return QString::fromUtf8(kRepairUnreadable).arg(database);
    if (problems.isEmpty()) return QString::fromUtf8(kRepairSound).arg(database);
    return QString::fromUtf8(kRepairDamaged).arg(database).arg(problems.size());
}

RepairService::RepairService(Workspace& workspace) : workspace_(workspace) {}

bool isDamagedDatabase(const DbError& error) {
    const int primary = error.code() & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

RepairResult RepairService::runOnChosenUnit() const {
    std::optional<IntegrityReport> unreadable;
    try {
        workspace_.openUnit();
    } catch (const DbError& error) {
        if (!isDamagedDatabase(error)) throw;
        // Not even readable as a database: nothing to rebuild, only to report.
        IntegrityReport report;
        report.database = QString::fromLatin1(kUnitDatabaseFile);
        report.readable = false;
        report.problems << error.message();
        unreadable = report;
    }
    RepairResult result;
    try {
        result = run();
    } catch (...) {
        workspace_.unit.close();
        throw;
    }
    workspace_.unit.close();
    if (unreadable) {
        result.reports.prepend(*unreadable);
        result.outcome = summarize(result.reports);
    }
    return result;
}

RepairResult RepairService::run() const {
    RepairResult result;
    if (workspace_.unit.isOpen()) reindex(workspace_.unit, kUnitTables);
    reindex(workspace_.master, kMasterTables);
    if (workspace_.unit.isOpen()) result.reports << check(workspace_.unit);
    result.reports << check(workspace_.master);
    result.outcome = summarize(result.reports);
    return result;
}

Outcome RepairService::summarize(const QVector<IntegrityReport>& reports) {
    QString text = QString::fromUtf8(kRepairDone);
    bool sound = true;
    for (const IntegrityReport& report : reports) {
        text += QLatin1Char('\n') + report.plainWords();
        sound = sound && report.sound();
    }
    return sound ? Outcome::information(text) : Outcome::warning(text);
}

}  // namespace mdr
