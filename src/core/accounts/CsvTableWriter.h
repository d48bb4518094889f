#pragma once
// Writes the rows of a table to a comma-separated text file in the Japanese code page, the
// counterpart of loadCsvIntoTable.

#include "common/Outcome.h"
#include "store/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mdr {

// Asked by the screen (or answered by --yes in the CLI) before an existing file is replaced.
inline constexpr char kCsvOverwriteQuestion[] = "同名のファイルがあります。上書をしてもよいですか？";

// One column of the file: the table's column and the label written into the header line.
struct CsvField {
    QString column;
    QString label;
};

// Writes `file` (CP932, CR LF line ends): a header line of the labels, each in double quotes,
// then one line per row of `table` ordered by `orderBy` (then by rowid). Numeric columns
// (integer, small integer, word, float, money) are written bare, every other column in double
// quotes; NULL gives an empty value, "" for a quoted column. A double quote inside a text is
// doubled. An existing file is replaced; the caller asks first.
//
// The columns of `fields` and `orderBy` must exist in the table (DbError otherwise). A file
// that cannot be written gives an error outcome naming it and leaves an existing file as it was.
Outcome saveTableAsCsv(const Database& db, const QString& file, const QString& table, const QList<CsvField>& fields,
                       const QStringList& orderBy);

}  // namespace mdr
