#pragma once
// Loads a comma-separated text file in the Japanese code page into a table.

#include "store/Database.h"

#include <QString>
#include <QStringList>

namespace mdr {

inline constexpr char kCsvLoadNoData[] = "ファイルにデータの行がありません。";
inline constexpr char kCsvLoadNul[] = "NUL 文字を含んでいます。";

struct CsvLoadResult {
    bool fileFound = false;
    int appended = 0;
    int updated = 0;
    QStringList refusals;  // "N 行目: reason" for every line not stored
};

// Loads `file` into `table`, storing value k of a line into fields[k]; an empty `fields` means
// all columns of the table in their order.
//
// Reading: by the one CSV reader (common/CsvReader.h: encodings, line ends, quoting, blank
// lines). The first record is a header and is skipped. A line holding a NUL character is not
// stored and is listed in the result's refusals.
//
// Modes: 0 deletes every row of the table first and appends one row per line; a file without a
// data line is refused (DbError, kCsvLoadNoData) and the table is left as it was. 1, 2 and 3 look
// up the row whose first one, two or three fields equal the line's first values (a missing or
// empty key value matches NULL) and edit it, or append a row when there is none.
//
// Values beyond the last field are ignored. On an appended row an empty value stores NULL; on
// an edited row only non-empty values are stored, and fields without a value keep their
// content. Text is cut to the width of CHARACTER(n) / VARCHAR(n) columns. When the first field
// is the table's INTEGER PRIMARY KEY, its value is not stored (SQLite numbers the row).
//
// A missing file does nothing (fileFound false). The whole load runs in one transaction.
// Throws DbError when the table or a field does not exist, when the file cannot be read, or
// when the database refuses a statement; the table is left as it was. Throws
// std::invalid_argument for a mode outside 0 to 3 or more key fields than fields.
CsvLoadResult loadCsvIntoTable(const Database& db, const QString& file, const QString& table, const QStringList& fields,
                               int mode);

}  // namespace mdr
