#include "maintenance/TableCopyService.h"

#include "journal/JournalHistory.h"
#include "store/Workspace.h"

#include <QFileInfo>

namespace mdr {

namespace {

constexpr char kAlias[] = "dbB";

// The other file attached to the unit connection for the life of the object. ATTACH and DETACH
// cannot run inside a transaction, so this lives outside the copy's transaction.
class Attachment {
public:
    Attachment(const Database& db, const QString& file) : db_(db) {
        Statement attach = db_.prepare(QStringLiteral("ATTACH DATABASE :file AS ") + QString::fromLatin1(kAlias));
        attach.bind(":file", file);
        attach.run();
    }
    ~Attachment() {
        try {
            db_.exec(QStringLiteral("DETACH DATABASE ") + QString::fromLatin1(kAlias));
        } catch (const DbError&) {
            // Nothing is left attached once the connection closes.
        }
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    const Database& db_;
};

QString withPlainReason(QString text, const DbError& error) {
    const QString reason = error.plainReason();
    if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
    return text;
}

}  // namespace

TableCopyService::TableCopyService(Workspace& workspace) : workspace_(workspace) {}

QStringList TableCopyService::tablesOf(const QString& file) const {
    Database other;
    other.openExisting(file);
    Statement rows =
        other.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    QStringList names;
    while (rows.step()) names << rows.text(0);
    return names;
}

Outcome TableCopyService::copyTable(const QString& file, const QString& table) const {
    if (table.isEmpty()) return Outcome::warning(QString::fromUtf8(kChooseTable));
    if (!QFileInfo(file).isFile()) return Outcome::error(QString::fromUtf8(kTableCopySourceUnreadable));

    // The definition comes from the other file's catalogue, looked up by a bound name; a name
    // that is not there goes no further.
    QString definition;
    try {
        Database other;
        other.openExisting(file);
        Statement row =
            other.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :name"));
        row.bind(":name", table);
        if (!row.step()) return Outcome::error(QString::fromUtf8(kTableNotInSource).arg(table));
        definition = row.text(0);
    } catch (const DbError& error) {
        return Outcome::error(withPlainReason(QString::fromUtf8(kTableCopySourceUnreadable), error));
    }
    const QString createTable = QStringLiteral("CREATE TABLE");
    if (!definition.startsWith(createTable, Qt::CaseInsensitive))
        return Outcome::error(QString::fromUtf8(kTableCopyFailed).arg(table));
    definition.replace(0, createTable.size(), QStringLiteral("CREATE TABLE IF NOT EXISTS"));

    const Database& unit = workspace_.unit;
    const QString quoted = quoteIdentifier(table);
    try {
        Attachment attached(unit, file);
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryTableCopy, true);
        unit.exec(definition);  // one statement: anything after the first is never run
        unit.exec(QStringLiteral("DELETE FROM ") + quoted);
        unit.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%1").arg(quoted, QString::fromLatin1(kAlias)));
        transaction.commit();
    } catch (const DbError& error) {
        return Outcome::error(withPlainReason(QString::fromUtf8(kTableCopyFailed).arg(table), error));
    }
    return Outcome::information(QString::fromUtf8(kTableCopied).arg(table));
}

}  // namespace mdr
