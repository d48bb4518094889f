#pragma once
// A small RAII layer over the SQLite C API: one connection, prepared statements with
// named parameters, multi-statement scripts and transactions that roll back unless committed.

#include "store/DbError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace mdr {

class Database;

class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binds a named parameter such as ":PM1". A null QVariant binds NULL; a QDate binds
    // 'YYYY-MM-DD' text; bool binds 0/1.
    Statement& bind(const char* name, const QVariant& value);
    Statement& bind(int index, const QVariant& value);
    // Runs one step; true while a row is available.
    bool step();
    // Runs to completion and resets, ready for new bindings.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;
    QString text(int column) const;
    qint64 int64(int column) const;
    int integer(int column) const { return static_cast<int>(int64(column)); }
    double real(int column) const;
    QDate date(int column) const;

private:
    friend class Database;
    Statement(const Database* db, sqlite3_stmt* stmt, QString sql);
    [[noreturn]] void fail(int rc) const;

    const Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens (and creates when missing) the file; normal locking, UTF-8 text.
    void open(const QString& path);
    // Opens an existing file only; fails when the file does not exist.
    void openExisting(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    Statement prepare(const QString& sql) const;
    // Runs one statement without parameters.
    void exec(const QString& sql) const;
    // Runs a script of several statements in one call.
    void execScript(const QString& script) const;
    void execScript(const char* utf8Script) const;
    // Runs a schema script but for its CREATE ... IF NOT EXISTS statements whose table, index,
    // view or trigger is there already (as on every opening but the first): the schema is read
    // once instead of every such statement being compiled to do nothing. Its other statements
    // run as they stand, in order.
    void ensureSchema(const char* utf8Script) const;
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql) const;

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    bool tableExists(const QString& table) const;
    bool indexExists(const QString& index) const;
    QStringList columnNames(const QString& table) const;

    sqlite3* handle() const { return db_; }
    QString lastErrorMessage() const;

private:
    void openWith(const QString& path, int flags);

    sqlite3* db_ = nullptr;
    QString path_;
};

// BEGIN on construction (a SAVEPOINT when a transaction is already open), ROLLBACK on
// destruction unless commit() was called.
class Transaction {
public:
    explicit Transaction(const Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    const Database& db_;
    QString savepoint_;
    bool done_ = false;
};

// Quotes an identifier for splicing into SQL; callers check it against the schema first.
QString quoteIdentifier(const QString& name);

}  // namespace mdr
