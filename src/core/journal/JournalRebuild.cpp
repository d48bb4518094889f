#include "journal/JournalRebuild.h"

#include "journal/JournalHistory.h"
#include "store/FastPageFreeing.h"

#include <QRegularExpression>

#include <vector>

namespace mdr {

namespace {

constexpr char kJournal[] = "denpyou1";
constexpr char kRebuilt[] = "denpyou1_rebuilt";

// The definition the journal was created with, from its opening parenthesis on.
QString journalDefinition(const Database& unit) {
    Statement row = unit.prepare(
        QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = :name COLLATE NOCASE"));
    row.bind(":name", QString::fromLatin1(kJournal));
    const QString sql = row.step() ? row.text(0) : QString();
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    if (open < 0)
        throw DbError(unit.path(), QString::fromLatin1(kJournal), QStringLiteral("the journal table is missing"));
    return sql.mid(open);
}

struct Definition {
    QString name, sql;
};

// The journal's indexes or triggers (the key's own index comes with the table and has no
// definition).
std::vector<Definition> definitionsOn(const Database& unit, const char* type) {
    std::vector<Definition> definitions;
    Statement rows =
        unit.prepare(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = :type AND sql IS NOT NULL "
                                    "AND tbl_name = :name COLLATE NOCASE ORDER BY rowid"));
    rows.bind(":type", QString::fromLatin1(type));
    rows.bind(":name", QString::fromLatin1(kJournal));
    while (rows.step()) definitions.push_back({rows.text(0), rows.text(1)});
    return definitions;
}

}  // namespace

JournalRebuild::JournalRebuild(const Database& unit, const QString& removed) : unit_(unit), removed_(removed) {
    const QString definition = journalDefinition(unit);
    unit.exec(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(QLatin1String(kRebuilt)));
    unit.exec(QStringLiteral("CREATE TABLE main.%1 %2").arg(QLatin1String(kRebuilt), definition));

    // The journal's indexes move to the new table under their own names (the old ones' pages
    // freed as the old lines' will be, see replaceJournal).
    FastPageFreeing freeing(unit);
    static const QRegularExpression target(
        QStringLiteral(R"((\bON\s+)(?:"denpyou1"|\[denpyou1\]|`denpyou1`|denpyou1)(\s*\())"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Definition& index : definitionsOn(unit, "index")) {
        const QRegularExpressionMatch on = target.match(index.sql);
        if (!on.hasMatch()) {
            later_ << index.sql;
            continue;
        }
        QString moved = index.sql;
        moved.replace(on.capturedStart(), on.capturedLength(),
                      on.captured(1) + quoteIdentifier(QString::fromLatin1(kRebuilt)) + on.captured(2));
        unit.exec(QStringLiteral("DROP INDEX main.%1").arg(quoteIdentifier(index.name)));
        unit.exec(moved);
    }
}

QString JournalRebuild::table() { return QString::fromLatin1(kRebuilt); }

bool JournalRebuild::recordRemovedLinesAhead(qint64 lines) {
    if (!removedLines_) removedLines_.emplace(unit_, removed_);
    return removedLines_->recordSome(lines);
}

void JournalRebuild::replaceJournal(const std::optional<QString>& added) {
    // The journal's triggers, and any index that could not move at the start, made again on the
    // new table once it has the name.
    QStringList definitions = later_;
    for (const Definition& trigger : definitionsOn(unit_, "trigger")) definitions << trigger.sql;
    if (!removedLines_) removedLines_.emplace(unit_, removed_);
    removedLines_->finish();
    if (added)
        JournalHistory::recordAddedLines(unit_, table(), *added);
    else
        JournalHistory::recordCopiedLines(unit_);

    // The old lines' pages are freed without being zeroed one by one (what they held stays in
    // free pages until they are used again; the lines' images are in the history when it is
    // kept): zeroing them would write the whole old journal twice more.
    FastPageFreeing freeing(unit_);
    // Dropping the journal drops the connection's history triggers on it too; attaching again
    // puts them on the new one (a connection that does not record stays so).
    const bool recording = JournalHistory::recording(unit_);
    unit_.exec(QStringLiteral("DROP TABLE main.%1").arg(QLatin1String(kJournal)));
    unit_.exec(
        QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(QLatin1String(kRebuilt), QLatin1String(kJournal)));
    for (const QString& sql : definitions) unit_.exec(sql);
    if (recording) JournalHistory::attach(unit_);
}

}  // namespace mdr
