#include "store/Database.h"

#include "store/CommitHook.h"

#include <sqlite3.h>

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace mdr {

namespace {
// The size up to which a database file is mapped instead of read.
constexpr qint64 kMappedDatabaseBytes = 16 * 1024 * 1024;
}  // namespace

DbError::DbError(QString file, QString statement, QString message, int code)
    : std::runtime_error(QStringLiteral("%1: %2 [%3]").arg(file, message, statement).toStdString()),
      file_(std::move(file)),
      statement_(std::move(statement)),
      message_(std::move(message)),
      code_(code) {}

QString DbError::plainReason() const {
    switch (code_ & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("他の処理がデータを使用中です。しばらくしてからもう一度実行してください。");
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return QStringLiteral("データベースに書き込めません（読み取り専用です）。");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("データベースが壊れているか、データベースではありません。");
        case SQLITE_FULL:
            return QStringLiteral("ディスクの空き容量が足りません。");
        case SQLITE_CANTOPEN:
            return QStringLiteral("データベースを開けません。");
        case SQLITE_IOERR:
            return QStringLiteral("ディスクの読み書きに失敗しました。");
        default:
            return {};
    }
}

// --- Statement -----------------------------------------------------------------------

Statement::Statement(const Database* db, sqlite3_stmt* stmt, QString sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

void Statement::fail(int rc) const {
    QString message = db_ && db_->handle() ? db_->lastErrorMessage() : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(db_ ? db_->path() : QString(), sql_, message, rc);
}

Statement& Statement::bind(const char* name, const QVariant& value) {
    int index = sqlite3_bind_parameter_index(stmt_, name);
    if (index == 0)
        throw DbError(db_ ? db_->path() : QString(), sql_,
                      QStringLiteral("no parameter %1").arg(QString::fromUtf8(name)));
    return bind(index, value);
}

Statement& Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt_, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, index, value.toDouble());
                break;
            case QMetaType::QDate: {
                QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                QByteArray blob = value.toByteArray();
                rc = sqlite3_bind_blob(stmt_, index, blob.constData(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
    }
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    fail(rc);
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
            return QVariant(text(column));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt_, column);
            int size = sqlite3_column_bytes(stmt_, column);
            return QVariant(QByteArray(static_cast<const char*>(data), size));
        }
        default:
            return QVariant();
    }
}

QString Statement::text(int column) const {
    const unsigned char* data = sqlite3_column_text(stmt_, column);
    if (!data) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(data), sqlite3_column_bytes(stmt_, column));
}

qint64 Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

QDate Statement::date(int column) const {
    if (isNull(column)) return QDate();
    QString raw = text(column).trimmed();
    // Older data may carry a time part or slashes.
    raw = raw.left(10).replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDate::fromString(raw, Qt::ISODate);
}

// --- Database ------------------------------------------------------------------------

Database::~Database() { close(); }

void Database::openWith(const QString& path, int flags) {
    // Before SQLite starts: no count of the memory it uses (nothing here asks for it), which
    // would take a process-wide lock on every allocation.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    close();
    sqlite3* handle = nullptr;
    // A connection is used by one thread at a time, so SQLite need not lock it on every call.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        throw DbError(path, QStringLiteral("open"), message, rc);
    }
    db_ = handle;
    path_ = path;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Reading the first page tells a foreign or damaged file apart from a database.
    try {
        exec(QStringLiteral("PRAGMA schema_version"));
        // A database of a few megabytes (a unit of a year or two, the program's own) is read
        // through a mapping of its file: no copy of every page it reads. A larger one is read
        // as before, so that what the process holds stays bounded; so does one that grows past
        // the mapping.
        if (QFileInfo(path).size() <= kMappedDatabaseBytes)
            exec(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedDatabaseBytes));
    } catch (...) {
        close();
        throw;
    }
}

void Database::open(const QString& path) { openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

void Database::openExisting(const QString& path) { openWith(path, SQLITE_OPEN_READWRITE); }

void Database::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

QString Database::lastErrorMessage() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("database not open");
}

Statement Database::prepare(const QString& sql) const {
    if (!db_) throw DbError(path_, sql, QStringLiteral("database not open"));
    sqlite3_stmt* stmt = nullptr;
    QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DbError(path_, sql, lastErrorMessage(), rc);
    }
    return Statement(this, stmt, sql);
}

void Database::exec(const QString& sql) const {
    Statement statement = prepare(sql);
    while (statement.step()) {
    }
}

void Database::execScript(const QString& script) const { execScript(script.toUtf8().constData()); }

void Database::execScript(const char* utf8Script) const {
    if (!db_) throw DbError(path_, QString::fromUtf8(utf8Script), QStringLiteral("database not open"));
    // Runs statement by statement so an error names the statement that failed.
    const char* tail = utf8Script;
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(db_, tail, -1, &stmt, &next);
        const auto text = [&] {
            return QString::fromUtf8(tail, static_cast<int>(next ? next - tail : qstrlen(tail))).trimmed();
        };
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw DbError(path_, text(), lastErrorMessage(), rc);
        }
        if (stmt) {
            do {
                rc = sqlite3_step(stmt);
            } while (rc == SQLITE_ROW);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE) throw DbError(path_, text(), lastErrorMessage(), rc);
        }
        tail = next;
    }
}

namespace {

// An object a schema script creates: in the temporary schema or the main one, its name in ASCII
// lower case (SQLite compares names so).
struct SchemaObject {
    bool temp = false;
    std::string name;
    bool operator<(const SchemaObject& other) const { return std::tie(temp, name) < std::tie(other.temp, other.name); }
};

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Reads the words and names of one statement of a schema script: bare words, "quoted" or
// `quoted` or [bracketed] names, and the punctuation between them, one token each.
class SchemaTokens {
public:
    explicit SchemaTokens(std::string_view text) : text_(text) {}

    // The next token, empty at the end; quotes are taken off names.
    std::string_view next() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '-' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '-') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
        if (pos_ >= text_.size()) return {};
        const char c = text_[pos_];
        const char close = c == '"' ? '"' : c == '`' ? '`' : c == '[' ? ']' : 0;
        if (close) {
            const size_t end = text_.find(close, pos_ + 1);
            if (end == std::string_view::npos) return {};
            const std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return name;
        }
        const size_t start = pos_;
        while (pos_ < text_.size()) {
            const auto b = static_cast<unsigned char>(text_[pos_]);
            if (!(std::isalnum(b) || b == '_' || b >= 0x80)) break;
            ++pos_;
        }
        if (pos_ == start) ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// One statement of a schema script: its text (without the semicolon) and, for a CREATE ...
// IF NOT EXISTS statement, the object it makes.
struct ScriptStatement {
    std::string_view text;
    std::optional<SchemaObject> creates;
};

std::optional<SchemaObject> objectCreatedBy(std::string_view statement) {
    SchemaTokens tokens(statement);
    if (asciiLower(tokens.next()) != "create") return std::nullopt;
    SchemaObject object;
    std::string word = asciiLower(tokens.next());
    if (word == "temp" || word == "temporary") {
        object.temp = true;
        word = asciiLower(tokens.next());
    }
    if (word == "unique") word = asciiLower(tokens.next());
    if (word != "table" && word != "index" && word != "view" && word != "trigger") return std::nullopt;
    if (asciiLower(tokens.next()) != "if" || asciiLower(tokens.next()) != "not" ||
        asciiLower(tokens.next()) != "exists")
        return std::nullopt;
    object.name = asciiLower(tokens.next());
    if (tokens.next() == ".") {
        if (object.name == "temp") {
            object.temp = true;
        } else if (object.name != "main") {
            return std::nullopt;
        }
        object.name = asciiLower(tokens.next());
    }
    if (object.name.empty()) return std::nullopt;
    return object;
}

// The statements of a script, split at semicolons outside quotes and comments. What follows the
// last semicolon is a statement too, so that one left open still reaches SQLite and its error.
std::vector<ScriptStatement> scriptStatements(std::string_view script) {
    std::vector<ScriptStatement> statements;
    auto add = [&](std::string_view text) {
        if (!SchemaTokens(text).next().empty()) statements.push_back({text, objectCreatedBy(text)});
    };
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'' || c == '`') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (script.substr(i, 2) == "--") {
            i = std::min(script.find('\n', i), script.size());
        } else if (script.substr(i, 2) == "/*") {
            i = std::min(script.find("*/", i + 2), script.size()) + 1;
        } else if (c == ';') {
            add(script.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < script.size()) add(script.substr(start));
    return statements;
}

}  // namespace

void Database::ensureSchema(const char* utf8Script) const {
    if (!db_) throw DbError(path_, QString::fromUtf8(utf8Script), QStringLiteral("database not open"));
    const std::vector<ScriptStatement> statements = scriptStatements(utf8Script);
    std::set<SchemaObject> present;
    // The temporary schema is read only for a script that makes temporary objects: reading it
    // starts the connection's temporary database.
    const bool temp = std::any_of(statements.begin(), statements.end(), [](const ScriptStatement& statement) {
        return statement.creates && statement.creates->temp;
    });
    const char* sql = temp ? "SELECT 0, name FROM main.sqlite_schema UNION ALL SELECT 1, name FROM temp.sqlite_schema"
                           : "SELECT 0, name FROM main.sqlite_schema";
    sqlite3_stmt* names = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &names, nullptr) != SQLITE_OK) {
        sqlite3_finalize(names);
        throw DbError(path_, QString::fromLatin1(sql), lastErrorMessage());
    }
    int rc;
    while ((rc = sqlite3_step(names)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(names, 1));
        present.insert({sqlite3_column_int(names, 0) != 0,
                        asciiLower(std::string_view(name ? name : "", sqlite3_column_bytes(names, 1)))});
    }
    sqlite3_finalize(names);
    if (rc != SQLITE_DONE) throw DbError(path_, QString::fromLatin1(sql), lastErrorMessage(), rc);
    for (const ScriptStatement& statement : statements) {
        // A statement that would find its object made does nothing: it is not compiled.
        if (statement.creates && present.count(*statement.creates)) continue;
        execScript(std::string(statement.text).c_str());
    }
}

QVariant Database::scalar(const QString& sql) const {
    Statement statement = prepare(sql);
    if (!statement.step()) return QVariant();
    return statement.value(0);
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

bool Database::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

bool Database::tableExists(const QString& table) const {
    Statement statement =
        prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = :name COLLATE NOCASE"));
    statement.bind(":name", table);
    return statement.step();
}

bool Database::indexExists(const QString& index) const {
    Statement statement =
        prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name = :name COLLATE NOCASE"));
    statement.bind(":name", index);
    return statement.step();
}

QStringList Database::columnNames(const QString& table) const {
    Statement statement = prepare(QStringLiteral("SELECT name FROM pragma_table_info(:table)"));
    statement.bind(":table", table);
    QStringList names;
    while (statement.step()) names << statement.text(0);
    return names;
}

// --- Transaction ---------------------------------------------------------------------

namespace {
std::atomic<int> savepointCounter{0};
}

Transaction::Transaction(const Database& db) : db_(db) {
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp%1").arg(++savepointCounter);
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (savepoint_.isEmpty()) {
            if (db_.inTransaction()) db_.exec(QStringLiteral("ROLLBACK"));
        } else {
            db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
            db_.exec(QStringLiteral("RELEASE ") + savepoint_);
        }
    } catch (...) {
        // A failed rollback leaves SQLite to undo the journal when the file is next opened.
    }
}

void Transaction::commit() {
    if (done_) return;
    if (savepoint_.isEmpty()) {
        runBeforeCommit(db_);
        db_.exec(QStringLiteral("COMMIT"));
    } else {
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
    done_ = true;
}

QString quoteIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace mdr
