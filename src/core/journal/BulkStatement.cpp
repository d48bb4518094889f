/*
 * Wraps one SQLite prepared statement so that journal loops can bind and read values directly. The
 * constructor prepares the SQL and throws DbError when that fails. Callers bind parameters, then
 * either call step() for each row or call execute() once to run the statement and reset it.
 * parameterRows builds the placeholder text for multi-row inserts. ScopedCacheSize changes one
 * schema's page cache size and puts the old value back when it is destroyed.
 */
#include "journal/BulkStatement.h"

#include <QStringList>

#include <sqlite3.h>

namespace mdr {

BulkStatement::BulkStatement(const Database& db, const QString& sql) : db_(db), sql_(sql) {
    // With no handle, the error carries a fixed message, since the connection has no error message
    // of its own to give.
    if (!db_.handle()) throw DbError(db_.path(), sql_, QStringLiteral("database not open"));
    const QByteArray utf8 = sql_.toUtf8();
    if (sqlite3_prepare_v2(db_.handle(), utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        // A failed prepare can still leave a statement behind, so it is finalized and nulled; the
        // destructor's finalize then receives null.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        fail();
    }
}

BulkStatement::~BulkStatement() { sqlite3_finalize(stmt_); }

void BulkStatement::fail() const { throw DbError(db_.path(), sql_, db_.lastErrorMessage()); }

void BulkStatement::check(int rc) const {
    if (rc != SQLITE_OK) fail();
}

bool BulkStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Resetting after an error lets the same statement be stepped again if the caller catches the
    // throw.
    sqlite3_reset(stmt_);
    fail();
}

void BulkStatement::execute() {
    while (step()) {
    }
    sqlite3_reset(stmt_);
    // Clearing sets every parameter back to NULL, so a parameter left unbound on the next row
    // cannot carry over an old value.
    sqlite3_clear_bindings(stmt_);
}

bool BulkStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool BulkStatement::isInteger(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }

qint64 BulkStatement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

QByteArrayView BulkStatement::utf8(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

sqlite3_value* BulkStatement::value(int column) const { return sqlite3_column_value(stmt_, column); }

void BulkStatement::bindNull(int index) { check(sqlite3_bind_null(stmt_, index)); }

void BulkStatement::bindInt64(int index, qint64 value) { check(sqlite3_bind_int64(stmt_, index, value)); }

void BulkStatement::bindDouble(int index, double value) { check(sqlite3_bind_double(stmt_, index, value)); }

void BulkStatement::bindText(int index, QStringView text) {
    // An empty view may have no data; SQLite would take a null pointer for NULL.
    const void* data = text.isEmpty() ? static_cast<const void*>(u"") : static_cast<const void*>(text.utf16());
    // The length is in bytes, two per UTF-16 unit, and SQLITE_TRANSIENT makes SQLite copy the text
    // before the call returns.
    check(sqlite3_bind_text16(stmt_, index, data, static_cast<int>(text.size() * 2), SQLITE_TRANSIENT));
}

void BulkStatement::bindUtf8(int index, QByteArrayView text) {
    check(sqlite3_bind_text(stmt_, index, text.isEmpty() ? "" : text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
}

void BulkStatement::bindUtf8Kept(int index, QByteArrayView text) {
    check(sqlite3_bind_text(stmt_, index, text.isEmpty() ? "" : text.data(), static_cast<int>(text.size()),
                            SQLITE_STATIC));
}

void BulkStatement::bindValue(int index, const sqlite3_value* value) { check(sqlite3_bind_value(stmt_, index, value)); }

QString parameterRows(qsizetype values, int rows) {
    const QString row =
        QLatin1Char('(') + QStringList(values, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    // For example, parameterRows(3, 2) gives "(?, ?, ?),(?, ?, ?)".
    return QStringList(rows, row).join(QLatin1Char(','));
}

ScopedCacheSize::ScopedCacheSize(const Database& db, const QString& schema, int kibibytes)
    : db_(db), pragma_(QStringLiteral("PRAGMA %1.cache_size").arg(quoteIdentifier(schema))) {
    previous_ = db_.scalar(pragma_).toLongLong();
    // A negative cache_size counts KiB, so the default 256 * 1024 becomes -262144, which is 256
    // MiB.
    db_.exec(pragma_ + QStringLiteral(" = %1").arg(-static_cast<qint64>(kibibytes)));
}

ScopedCacheSize::~ScopedCacheSize() {
    // A destructor must not throw, so a failed restore is caught here.
    try {
        db_.exec(pragma_ + QStringLiteral(" = %1").arg(previous_));
    } catch (const DbError&) {
        // The larger cache then stays for this connection; nothing is lost.
    }
}

}  // namespace mdr
