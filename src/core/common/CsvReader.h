#pragma once
// The one reader of comma-separated files (RFC 4180, read leniently).
//
// Encoding: UTF-8 or UTF-16 when the file starts with a byte-order mark; otherwise UTF-8 when
// the bytes are valid UTF-8, CP932 when they are not.
//
// Records: a line ends in CR LF, LF or CR. A value in double quotes may hold commas, line breaks
// and doubled quotes (""). A quote inside an unquoted value starts a quoted part, as older files
// of this system write them. Blank lines are skipped wherever they are, and a Ctrl-Z at the end
// of the file (with anything after it that is blank) is dropped. Every record carries the number
// of the physical line it starts on, so a caller can name the line it refuses.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mdr {

struct CsvRecord {
    qint64 lineNumber = 0;  // the file's line on which the record starts, from 1
    QStringList values;

    // True when a value holds a NUL character (such a record is never stored).
    bool containsNul() const;
};

// The file's bytes as text by the encoding rule above, a final Ctrl-Z left out.
QString decodeCsvBytes(const QByteArray& bytes);

// The records of the text, blank lines left out.
QList<CsvRecord> parseCsv(const QString& text);

// Reads and parses the file; nullopt when it cannot be read (the reason in *error).
std::optional<QList<CsvRecord>> readCsvFile(const QString& path, QString* error = nullptr);

}  // namespace mdr
