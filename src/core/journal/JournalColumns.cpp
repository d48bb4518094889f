#include "journal/JournalColumns.h"

#include <QRegularExpression>

namespace mdr {

namespace {

JournalColumn::Kind kindOf(const QString& declared) {
    const QString type = declared.toUpper();
    // The order of the tests matters: "INT" comes first, so INTEGER and SMALLINT become Integer.
    // DATE is tested by prefix, so DATETIME also counts as Date.
    if (type.contains(QLatin1String("INT"))) return JournalColumn::Kind::Integer;
    if (type.contains(QLatin1String("MONEY"))) return JournalColumn::Kind::Money;
    if (type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("REAL")) ||
        type.contains(QLatin1String("DOUB")))
        return JournalColumn::Kind::Real;
    if (type.startsWith(QLatin1String("DATE"))) return JournalColumn::Kind::Date;
    return JournalColumn::Kind::Text;
}

int widthOf(const QString& declared) {
    // "VARCHAR(14)" gives 14 and "Char(5)" gives 5; a type with no number in parentheses gives 0.
    static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const QRegularExpressionMatch match = width.match(declared);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

std::vector<JournalColumn> journalColumns(const Database& db, const QString& table, const QString& schema) {
    Statement info = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(:table, :schema)"));
    info.bind(":table", table).bind(":schema", schema);
    std::vector<JournalColumn> columns;
    while (info.step()) {
        const QString declared = info.text(1);
        JournalColumn column;
        column.name = info.text(0);
        column.kind = kindOf(declared);
        column.width = column.kind == JournalColumn::Kind::Text ? widthOf(declared) : 0;
        columns.push_back(column);
    }
    return columns;
}

QString quotedColumnList(const std::vector<JournalColumn>& columns, qsizetype count) {
    // A negative or too-large count means every column.
    if (count < 0 || count > static_cast<qsizetype>(columns.size())) count = static_cast<qsizetype>(columns.size());
    QStringList names;
    for (qsizetype i = 0; i < count; ++i) names << quoteIdentifier(columns[static_cast<size_t>(i)].name);
    return names.join(QLatin1Char(','));
}

int columnIndex(const std::vector<JournalColumn>& columns, const QString& name) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace mdr
