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

#include <deque>
#include <functional>
#include <memory>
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

// The parser behind parseCsv and CsvFileReader: the text goes in piece by piece (pieces may end
// anywhere) and every record is handed over as soon as it is complete.
class CsvParser {
public:
    // `last`: nothing follows this piece (the text's end, where a final Ctrl-Z is dropped).
    void feed(QStringView piece, bool last, const std::function<void(CsvRecord&&)>& take);

private:
    void endRecord(const std::function<void(CsvRecord&&)>& take);

    QString held_;  // the end of the last piece, waiting for what follows
    CsvRecord record_{1, {}};
    QString value_;
    bool quoted_ = false;
    bool recordHasContent_ = false;  // a comma or a quote since the record began
    qint64 line_ = 1;
};

// A file's records one at a time, by the same rules as readCsvFile, holding only a small part
// of the file however large it is (a CP932 file, which has no mark, is decoded whole).
class CsvFileReader {
public:
    explicit CsvFileReader(const QString& path);
    ~CsvFileReader();
    CsvFileReader(const CsvFileReader&) = delete;
    CsvFileReader& operator=(const CsvFileReader&) = delete;

    // False when the file cannot be read; the reason in errorString().
    bool open();
    // The next record; false at the end, or when reading failed (errorString() not empty).
    bool next(CsvRecord& record);
    QString errorString() const { return error_; }
    // The file's size and how far it has been read, in bytes.
    qint64 size() const { return size_; }
    qint64 position() const;

private:
    bool fail();

    struct Source;
    std::unique_ptr<Source> source_;
    CsvParser parser_;
    std::deque<CsvRecord> ready_;
    QString error_;
    qint64 size_ = 0;
};

// Reads and parses the file; nullopt when it cannot be read (the reason in *error).
std::optional<QList<CsvRecord>> readCsvFile(const QString& path, QString* error = nullptr);

}  // namespace mdr
