/*
 * Reads and writes the unit's Head row and the master's HeadM row. selectUnit connects the chosen
 * unit, upgrades its tables and stamps its Head row. When the fiscal start is missing it hands
 * over to the initial-settings callback, then copies the Head values into AppState. The initial
 * settings use beginInitialSettings, then the field setters, then finishInitialSettings. Failures
 * while selecting leave no unit selected.
 */
#include "store/UnitSettings.h"

#include "common/Folders.h"
#include "common/TextRoutines.h"
#include "store/MakeTable.h"
#include "store/Password.h"

#include <sqlite3.h>

namespace mdr {

namespace {
// Lets empty text be stored as NULL rather than as an empty string.
QVariant nullIfEmpty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
}  // namespace

void ensureHeadRow(const Database& unit) {
    if (unit.scalar(QStringLiteral("SELECT COUNT(*) FROM Head")).toInt() == 0)
        unit.exec(QStringLiteral("INSERT INTO Head (\"法人名\") VALUES (NULL)"));
}

HeadSettings readHead(const Database& unit) {
    HeadSettings head;
    Statement row = unit.prepare(QStringLiteral(
        "SELECT \"会計期首\", PM2, PM3, PM4, PM5, \"職印１\", \"職印２\", \"職印３\", \"職印４\", \"職印５\" "
        "FROM Head LIMIT 1"));
    // When the table has no row, all defaults are returned, with an invalid fiscalStart.
    if (!row.step()) return head;
    head.fiscalStart = row.date(0);
    head.calendarMode = row.integer(1);
    head.taxBasis = row.integer(2);
    head.rounding = row.integer(3);
    head.taxMode = row.integer(4);
    for (int i = 0; i < 5; ++i) head.seals[i] = row.text(5 + i);
    return head;
}

HeadSettings beginInitialSettings(const Database& unit, QDate today) {
    ensureHeadRow(unit);
    HeadSettings head = readHead(unit);
    // An invalid fiscal start marks a unit that has never been set up; only then are the defaults
    // written.
    if (!head.fiscalStart.isValid()) {
        Statement update =
            unit.prepare(QStringLiteral("UPDATE Head SET \"会計期首\" = :start, PM3 = 1, PM4 = 1, PM5 = 1"));
        // For example, a today in June of year Y stores 1 January of Y, with PM3, PM4 and PM5 set
        // to 1.
        update.bind(":start", QDate(today.year(), 1, 1)).run();
        head = readHead(unit);
    }
    return head;
}

void setFiscalStart(const Database& unit, QDate date) {
    Statement update = unit.prepare(QStringLiteral("UPDATE Head SET \"会計期首\" = :start"));
    update.bind(":start", date.isValid() ? QVariant(date) : QVariant()).run();
}

void setSeal(const Database& unit, int index, const QString& caption) {
    static const char* const columns[] = {"職印１", "職印２", "職印３", "職印４", "職印５"};
    // An index outside 0..4 is ignored, with nothing written.
    if (index < 0 || index > 4) return;
    Statement update =
        unit.prepare(QStringLiteral("UPDATE Head SET \"%1\" = :caption").arg(QString::fromUtf8(columns[index])));
    // The caption is cut to its first 8 characters; an empty caption is stored as NULL.
    update.bind(":caption", nullIfEmpty(caption.left(8))).run();
}

void finishInitialSettings(const Database& unit, const Database& master, const InitialSettingsChoice& choice,
                           AppState& state) {
    // Any taxMode other than 0 stores PM3 as 0. For example, taxMode 1 with taxBasis 1 stores 0.
    int taxBasis = choice.taxMode != 0 ? 0 : choice.taxBasis;
    Statement update = unit.prepare(QStringLiteral("UPDATE Head SET PM2 = :pm2, PM3 = :pm3, PM4 = :pm4, PM5 = :pm5"));
    update.bind(":pm2", choice.calendarMode)
        .bind(":pm3", taxBasis)
        .bind(":pm4", choice.rounding)
        .bind(":pm5", choice.taxMode)
        .run();
    // The state is filled from the stored row, not from the choice, except calendarMode.
    HeadSettings head = readHead(unit);
    state.calendarMode = choice.calendarMode;
    state.companyName = companyNameOf(master);
    state.taxMode = head.taxMode;
    state.taxBasis = head.taxBasis;
    state.roundingMode = head.rounding;
    state.fiscalStart = head.fiscalStart;
}

QString storedCompanyName(const Database& master) {
    return master.scalar(QStringLiteral("SELECT \"法人名\" FROM HeadM LIMIT 1")).toString();
}

QString companyNameOf(const Database& master) { return storedCompanyName(master).trimmed(); }

bool registerCompanyName(const Database& master, const QString& typed, AppState& state) {
    QString stripped = removeSpaces(typed);
    // A name made only of blanks is refused, and nothing is written.
    if (stripped.isEmpty()) return false;
    ensureHeadMRow(master);
    Statement update = master.prepare(QStringLiteral("UPDATE HeadM SET \"法人名\" = :name"));
    update.bind(":name", typed).run();
    state.companyName = typed.trimmed();
    return true;
}

namespace {
// A unit database that is there but cannot be used now: busy, read-only, damaged or on a full
// disk. A folder or file that cannot be opened at all is a path problem.
bool unitDatabaseUnusable(const DbError& error) {
    // Masking keeps the primary result code, so an extended code such as SQLITE_BUSY_SNAPSHOT
    // counts as SQLITE_BUSY.
    switch (error.code() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FULL:
            return true;
        default:
            return false;
    }
}
}  // namespace

Outcome selectUnit(Workspace& workspace, int index, const QString& itemText,
                   const std::function<void()>& runInitialSettings, QStringList* notices, bool raiseDatabaseFailures) {
    AppState& state = workspace.state;
    // An index out of range or an empty slot deselects the unit and returns success without any
    // message.
    if (index < 0 || index >= kUnitListSize || state.unitPathList[index].isEmpty()) {
        state.selectedUnitIndex = -1;
        return Outcome::done();
    }
    state.selectedUnitIndex = index;
    state.unitDataPath = withTrailingSeparator(state.unitPathList[index]);
    state.unitName = itemText;
    try {
        workspace.openUnit();
        QStringList messages = createOrUpgradeUnitTables(workspace.unit);
        // Upgrade messages are kept only when the caller passes a list.
        if (notices) *notices << messages;
        const Database& unit = workspace.unit;
        ensureHeadRow(unit);
        state.calendarMode = unit.scalar(QStringLiteral("SELECT PM2 FROM Head LIMIT 1")).toInt();
        // No WHERE clause: every Head row gets the unit name, company name and product id.
        Statement stamp = unit.prepare(
            QStringLiteral("UPDATE Head SET \"施設名\" = :unit, \"法人名\" = :company, PassWord = :product"));
        stamp.bind(":unit", nullIfEmpty(state.unitName))
            .bind(":company", nullIfEmpty(state.companyName))
            .bind(":product", QString::fromLatin1(kProductId))
            .run();
        // The Head row is read again after the callback, since the callback may have written the
        // fiscal start and the tax choices.
        if (!readHead(unit).fiscalStart.isValid() && runInitialSettings) runInitialSettings();
        HeadSettings head = readHead(unit);
        state.fiscalStart = head.fiscalStart;
        state.taxMode = head.taxMode;
        state.taxBasis = head.taxBasis;
        state.roundingMode = head.rounding;
        workspace.loadTaxSettings();
    } catch (const DbError& error) {
        state.selectedUnitIndex = -1;
        workspace.unit.close();
        // Only with the flag set do the busy, read-only, damaged or full-disk cases rethrow; every
        // other DbError becomes the path message.
        if (raiseDatabaseFailures && unitDatabaseUnusable(error)) throw;
        return Outcome::error(QString::fromUtf8(kPathInvalid));
    } catch (const std::exception&) {
        state.selectedUnitIndex = -1;
        workspace.unit.close();
        return Outcome::error(QString::fromUtf8(kPathInvalid));
    }
    return Outcome::done();
}

bool chartIsEmpty(const Database& unit) {
    return unit.scalar(QStringLiteral("SELECT COUNT(*) FROM kamoku")).toInt() == 0;
}

}  // namespace mdr
