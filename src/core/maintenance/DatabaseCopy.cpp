#include "maintenance/DatabaseCopy.h"

#include "store/Database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace mdr {

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";
// The number of BUSY or LOCKED backup steps tolerated, each followed by a 200 ms sleep, before the
// copy gives up.
constexpr int kMaxBusySteps = 10;

// A raw connection closed on every path out.
class Connection {
public:
    Connection(const QString& path, int flags) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so the message is taken from
        // that handle when present, and the handle is closed before throwing.
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            DbError error(path, QStringLiteral("open"),
                          db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc)), rc);
            sqlite3_close_v2(db_);
            throw error;
        }
        // Extended result codes are on, so backup step results are masked with 0xff below before
        // being compared with the primary codes.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }

    [[noreturn]] void fail(const QString& path, const QString& step, int rc) const {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(path, step, message, rc);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

bool isDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // sizeof counts the terminating NUL, so the 16 bytes read must match the header text plus its
    // zero byte.
    return file.read(16) == QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

void copyDatabaseFile(const QString& sourceFile, const QString& targetFile) {
    const QString partFile = targetFile + QStringLiteral(".part");
    // Removes a part file left by an earlier failed attempt, so the copy never starts from it.
    QFile::remove(partFile);
    {
        // Read-write without create: a hot journal left by a crash is rolled back first.
        Connection source(sourceFile, SQLITE_OPEN_READWRITE);
        Connection target(partFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        if (!backup) {
            QFile::remove(partFile);
            target.fail(partFile, QStringLiteral("backup"), sqlite3_errcode(target.handle()));
        }
        // A writer that keeps the database locked for longer than a couple of seconds makes the
        // copy fail as busy.
        int rc = SQLITE_OK;
        int busySteps = 0;
        do {
            // -1 asks for all remaining pages in one step. The loop repeats only while the source
            // is busy or locked. The busy counter is never reset, so ten such results in total end
            // the copy.
            rc = sqlite3_backup_step(backup, -1) & 0xff;
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (++busySteps >= kMaxBusySteps) break;
                sqlite3_sleep(200);
            }
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // finish runs on every path to release the backup object. Its own error is reported only
        // when stepping itself reached DONE.
        const int finished = sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE || finished != SQLITE_OK) {
            const int code = rc != SQLITE_DONE ? rc : finished;
            QFile::remove(partFile);
            target.fail(sourceFile, QStringLiteral("backup"), code);
        }
    }
    // rename() replaces an older copy in one step.
    if (std::rename(QFile::encodeName(partFile).constData(), QFile::encodeName(targetFile).constData()) != 0) {
        QFile::remove(partFile);
        throw DbError(targetFile, QStringLiteral("rename"), QStringLiteral("cannot put the copy in place"),
                      SQLITE_CANTOPEN);
    }
}

QStringList integrityProblems(const QString& databaseFile) {
    QStringList problems;
    try {
        // A missing file gives the single line "missing". A DbError from opening or reading gives
        // its message as one line.
        if (!QFileInfo(databaseFile).isFile()) return {QStringLiteral("missing")};
        Database db;
        db.openExisting(databaseFile);
        Statement check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        while (check.step()) {
            const QString line = check.text(0);
            if (line != QLatin1String("ok")) problems << line;
        }
    } catch (const DbError& error) {
        problems << error.message();
    }
    return problems;
}

}  // namespace mdr
