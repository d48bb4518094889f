#include "accounts/CsvTableWriter.h"

#include "common/AtomicFile.h"
#include "common/Cp932.h"

#include <QDir>

#include <algorithm>

namespace mdr {

namespace {

// Operation name carried by every DbError raised here.
const QString kWriter = QStringLiteral("saveTableAsCsv");

// Compares the declared type up to any "(" after trimming, case-insensitively: "int(11)" is
// numeric, while "DECIMAL(10,2)", "NUMERIC" and "UNSIGNED BIG INT" are quoted like text.
bool isNumericType(const QString& declared) {
    static const QStringList numeric = {
        QStringLiteral("INTEGER"), QStringLiteral("INT"),      QStringLiteral("SMALLINT"), QStringLiteral("BIGINT"),
        QStringLiteral("WORD"),    QStringLiteral("FLOAT"),    QStringLiteral("REAL"),     QStringLiteral("DOUBLE"),
        QStringLiteral("MONEY"),   QStringLiteral("CURRENCY"), QStringLiteral("AUTOINC")};
    const QString base = declared.section(QLatin1Char('('), 0, 0).trimmed();
    return numeric.contains(base, Qt::CaseInsensitive);
}

// Declared types of the table's columns by name; DbError when the table does not exist.
QList<std::pair<QString, QString>> tableColumns(const Database& db, const QString& table) {
    Statement info = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(:table)"));
    info.bind(":table", table);
    QList<std::pair<QString, QString>> columns;
    while (info.step()) columns.append({info.text(0), info.text(1)});
    if (columns.isEmpty()) throw DbError(db.path(), kWriter, QStringLiteral("no table %1").arg(table));
    return columns;
}

// Returns a reference into columns, valid only while that list lives; names match
// case-insensitively.
const std::pair<QString, QString>& findColumn(const Database& db, const QList<std::pair<QString, QString>>& columns,
                                              const QString& table, const QString& name) {
    auto found = std::find_if(columns.begin(), columns.end(),
                              [&](const auto& column) { return column.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == columns.end())
        throw DbError(db.path(), kWriter, QStringLiteral("no column %1 in table %2").arg(name, table));
    return *found;
}

// Doubles inner quotes and wraps the text: a"b becomes "a""b".
QString quoted(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

Outcome saveTableAsCsv(const Database& db, const QString& file, const QString& table, const QList<CsvField>& fields,
                       const QStringList& orderBy) {
    const auto columns = tableColumns(db, table);
    QStringList selected;
    QList<bool> numeric;
    QStringList header;
    for (const CsvField& field : fields) {
        const auto& column = findColumn(db, columns, table, field.column);
        // The table's own spelling is quoted into the SQL, not the caller's.
        selected << quoteIdentifier(column.first);
        numeric << isNumericType(column.second);
        header << quoted(field.label);
    }
    QStringList order;
    for (const QString& name : orderBy) order << quoteIdentifier(findColumn(db, columns, table, name).first);
    // rowid comes last as a tie-breaker, so rows equal on every orderBy column come out in rowid
    // order.
    order << QStringLiteral("rowid");

    // Every line, the header included, ends with CR LF.
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    Statement rows =
        db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(selected.join(QLatin1Char(',')), quoteIdentifier(table), order.join(QLatin1Char(','))));
    while (rows.step()) {
        QStringList values;
        for (int k = 0; k < selected.size(); ++k) {
            if (numeric[k])
                values << (rows.isNull(k) ? QString() : rows.text(k));
            else
                values << quoted(rows.text(k));
        }
        text += values.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }

    AtomicFile output(file);
    // The conditions short-circuit, so nothing is written after a failed open, and errorString
    // names the step that failed.
    if (!output.open() || !output.write(cp932::encode(text)) || !output.commit())
        return Outcome::error(QString::fromUtf8(kFileNotWritten)
                                  .arg(QDir::toNativeSeparators(file) + QLatin1Char('\n') + output.errorString()));
    return Outcome::done();
}

}  // namespace mdr
