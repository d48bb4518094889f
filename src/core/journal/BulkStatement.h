#pragma once
// A prepared statement for the loops that pass every line of a journal (renumbering, CSV export
// and import): the SQLite C API with values handed over as they are, without the conversions
// through QVariant and UTF-8 QStrings that Statement makes per value. Failures throw DbError as
// Statement does. For everything that is not such a loop, use Statement.

#include "store/Database.h"

#include <QByteArrayView>
#include <QStringView>

struct sqlite3_value;

namespace mdr {

class BulkStatement {
public:
    BulkStatement(const Database& db, const QString& sql);
    ~BulkStatement();
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;

    // One step; true while a row is available.
    bool step();
    // Steps to the end, then resets and clears the bindings for the next row.
    void execute();

    // --- the current row (column from 0) ---
    bool isNull(int column) const;
    bool isInteger(int column) const;
    qint64 int64(int column) const;
    // The value as SQLite's UTF-8 text; valid until the next step.
    QByteArrayView utf8(int column) const;
    sqlite3_value* value(int column) const;

    // --- parameters (from 1) ---
    void bindNull(int index);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, QStringView text);             // copied
    void bindUtf8(int index, QByteArrayView text);          // copied
    void bindUtf8Kept(int index, QByteArrayView text);      // not copied: valid until the next execute()
    void bindValue(int index, const sqlite3_value* value);  // a column value of another statement

private:
    [[noreturn]] void fail() const;
    void check(int rc) const;

    const Database& db_;
    QString sql_;
    struct sqlite3_stmt* stmt_ = nullptr;
};

// The parameters of a multi-row VALUES clause: `rows` times "(?, ..., ?)" of `values` marks.
QString parameterRows(qsizetype values, int rows);

// A larger page cache for one schema of the connection while a whole journal is passed (the
// reads in date order jump through the table), the previous size again afterwards.
class ScopedCacheSize {
public:
    ScopedCacheSize(const Database& db, const QString& schema, int kibibytes = 256 * 1024);
    ~ScopedCacheSize();
    ScopedCacheSize(const ScopedCacheSize&) = delete;
    ScopedCacheSize& operator=(const ScopedCacheSize&) = delete;

private:
    const Database& db_;
    QString pragma_;
    qint64 previous_ = 0;
};

}  // namespace mdr
