#include "accounts/CsvTableLoader.h"

#include "common/CsvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace mdr {

namespace {

// Operation name carried by every DbError raised in this file.
const QString kLoader = QStringLiteral("loadCsvIntoTable");

// One target column: the table's own spelling of its name and the length storedValue cuts text to.
struct Column {
    QString name;
    int width = 0;  // characters; 0 when the type has no width
};

struct Target {
    QList<Column> columns;
    // Set only when the first target column is the table's single primary key column declared
    // INTEGER; Writer then never writes value 0.
    bool firstIsRowId = false;
};

int declaredWidth(const QString& type) {
    // Anchored at the start of the type and case-insensitive: "varchar (20)" and "CHARACTER(8)"
    // give 20 and 8, while "TEXT", "NCHAR(5)" and "NUMERIC(10)" give 0.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(?:N?VAR)?CHAR(?:ACTER)?\s*\(\s*(\d+)\s*\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = pattern.match(type);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

Target resolveTarget(const Database& db, const QString& table, const QStringList& fields) {
    Statement info = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:table)"));
    info.bind(":table", table);
    QList<Column> tableColumns;
    QString rowIdColumn;
    int keyColumns = 0;
    while (info.step()) {
        Column column{info.text(0), declaredWidth(info.text(1))};
        // pk is above 0 for each column of the primary key, so a composite key counts several
        // here.
        if (info.integer(2) > 0) {
            ++keyColumns;
            // The declared type must be exactly INTEGER in any case; "INT" or "BIGINT" keys are
            // not remembered.
            if (info.text(1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) rowIdColumn = column.name;
        }
        tableColumns << column;
    }
    if (tableColumns.isEmpty()) throw DbError(db.path(), kLoader, QStringLiteral("no table %1").arg(table));
    // With a composite key such as (a INTEGER, b TEXT), keyColumns is 2, so no column is treated
    // as the row number.
    if (keyColumns != 1) rowIdColumn.clear();

    Target target;
    if (fields.isEmpty()) {
        target.columns = tableColumns;
    } else {
        for (const QString& field : fields) {
            auto found = std::find_if(tableColumns.begin(), tableColumns.end(),
                                      [&](const Column& c) { return c.name.compare(field, Qt::CaseInsensitive) == 0; });
            if (found == tableColumns.end())
                throw DbError(db.path(), kLoader, QStringLiteral("no column %1 in table %2").arg(field, table));
            // Compares real names, so "Name" and "NAME" listed for the same column are caught as a
            // duplicate.
            for (const Column& taken : std::as_const(target.columns))
                if (taken.name == found->name)
                    throw DbError(db.path(), kLoader, QStringLiteral("column %1 listed twice").arg(field));
            target.columns << *found;
        }
    }
    // columns is never empty here: either all table columns were taken or each listed field was
    // found.
    target.firstIsRowId = !rowIdColumn.isEmpty() && target.columns.first().name == rowIdColumn;
    return target;
}

// Empty text becomes NULL; otherwise text longer than the width is cut to width UTF-16 units, one
// fewer when the cut would split a surrogate pair. With width 3, "abcd" gives "abc".
QVariant storedValue(const Column& column, const QString& value) {
    if (value.isEmpty()) return QVariant();
    if (column.width <= 0 || value.size() <= column.width) return value;
    qsizetype cut = column.width;
    if (value.at(cut - 1).isHighSurrogate()) --cut;
    return value.left(cut);
}

// Builds the SQL for one line at a time from the resolved target; each distinct SQL text is
// prepared once and reused from statements_.
class Writer {
public:
    Writer(const Database& db, const QString& table, Target target)
        : db_(db), table_(quoteIdentifier(table)), target_(std::move(target)) {}

    void append(const QStringList& values) {
        QStringList names;
        QList<QVariant> bound;
        // Only the columns the line has values for are named, so the rest take their defaults.
        // With three targets and firstIsRowId, "7,a,b" writes columns 1 and 2, and "7" alone
        // writes none (DEFAULT VALUES).
        for (qsizetype k = firstWritable(); k < writableCount(values); ++k) {
            names << quoteIdentifier(target_.columns[k].name);
            bound << storedValue(target_.columns[k], values[k]);
        }
        QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table_, names.join(QLatin1Char(',')),
                                                 QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        run(sql, bound);
    }

    // Edits the row whose first keyCount fields equal the line's first values; false when
    // there is none.
    bool update(const QStringList& values, int keyCount) {
        QStringList conditions;
        QList<QVariant> keys;
        for (int k = 0; k < keyCount; ++k) {
            // IS rather than = so that an empty or missing key value, bound as NULL, finds rows
            // whose key is NULL.
            conditions << QStringLiteral("%1 IS ?").arg(quoteIdentifier(target_.columns[k].name));
            // A line shorter than keyCount binds NULL for its missing keys.
            keys << (k < values.size() ? storedValue(target_.columns[k], values[k]) : QVariant());
        }
        // When several rows share the keys, ORDER BY rowid LIMIT 1 edits only the oldest.
        Statement& find = statement(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
                                        .arg(table_, conditions.join(QStringLiteral(" AND "))));
        for (qsizetype i = 0; i < keys.size(); ++i) find.bind(static_cast<int>(i + 1), keys[i]);
        bool found = find.step();
        qint64 rowId = found ? find.int64(0) : 0;
        // The cached lookup is reset before the UPDATE so it can be bound and stepped again for
        // the next line.
        find.reset();
        if (!found) return false;

        QStringList assignments;
        QList<QVariant> bound;
        // Starts at firstWritable, not keyCount, so key columns are rewritten with their own
        // values; empty values are skipped so the field keeps its content.
        for (qsizetype k = firstWritable(); k < writableCount(values); ++k) {
            if (values[k].isEmpty()) continue;
            assignments << QStringLiteral("%1 = ?").arg(quoteIdentifier(target_.columns[k].name));
            bound << storedValue(target_.columns[k], values[k]);
        }
        // A matched line whose values are all empty still counts as an update, though nothing is
        // written.
        if (assignments.isEmpty()) return true;
        // The rowid goes last, matching the final placeholder of the WHERE clause.
        bound << rowId;
        run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table_, assignments.join(QStringLiteral(", "))),
            bound);
        return true;
    }

private:
    qsizetype firstWritable() const { return target_.firstIsRowId ? 1 : 0; }
    // Values past the last target column are ignored, and short lines stop at their own length.
    qsizetype writableCount(const QStringList& values) const { return std::min(values.size(), target_.columns.size()); }

    Statement& statement(const QString& sql) {
        auto found = statements_.find(sql);
        // Entries in a std::map do not move on insertion, so returned references stay valid while
        // the Writer lives.
        if (found == statements_.end()) found = statements_.emplace(sql, db_.prepare(sql)).first;
        return found->second;
    }

    void run(const QString& sql, const QList<QVariant>& bound) {
        Statement& stmt = statement(sql);
        for (qsizetype i = 0; i < bound.size(); ++i) stmt.bind(static_cast<int>(i + 1), bound[i]);
        stmt.run();
    }

    // Held by reference: the Writer must not outlive the database object.
    const Database& db_;
    QString table_;
    Target target_;
    std::map<QString, Statement> statements_;
};

}  // namespace

CsvLoadResult loadCsvIntoTable(const Database& db, const QString& file, const QString& table, const QStringList& fields,
                               int mode) {
    // Mode 0 replaces the table; modes 1 to 3 are also the number of leading key fields.
    if (mode < 0 || mode > 3) throw std::invalid_argument("loadCsvIntoTable: mode must be 0 to 3");
    Target target = resolveTarget(db, table, fields);
    // For example, mode 3 with only two fields listed throws here, before the file is opened.
    if (mode > target.columns.size()) throw std::invalid_argument("loadCsvIntoTable: more key fields than fields");

    CsvLoadResult result;
    QFileInfo info(file);
    // A missing path or a directory returns with fileFound false, before any transaction or read.
    if (!info.exists() || info.isDir()) return result;
    result.fileFound = true;

    QString readError;
    const std::optional<QList<CsvRecord>> lines = readCsvFile(file, &readError);
    if (!lines) throw DbError(file, kLoader, readError);
    // Emptying the table for a file without data is never what the file meant.
    if (mode == 0 && lines->size() < 2) throw DbError(file, kLoader, QString::fromUtf8(kCsvLoadNoData));

    // Everything from the DELETE to the last write is committed together below.
    Transaction transaction(db);
    if (mode == 0) db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table)));
    Writer writer(db, table, std::move(target));
    // Index 0 is the header record; lineNumber, not i, is reported so refusals name the file's own
    // line.
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const CsvRecord& line = lines->at(i);
        if (line.containsNul()) {
            result.refusals << QStringLiteral("%1 行目: ").arg(line.lineNumber) + QString::fromUtf8(kCsvLoadNul);
            continue;
        }
        // In modes 1 to 3 a line whose keys match no row falls through to an append; mode 0 always
        // appends.
        if (mode > 0 && writer.update(line.values, mode)) {
            ++result.updated;
        } else {
            writer.append(line.values);
            ++result.appended;
        }
    }
    transaction.commit();
    return result;
}

}  // namespace mdr
