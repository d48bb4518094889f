#pragma once
// The one exception type of the database layer.

#include <QString>

#include <stdexcept>

namespace mdr {

// Every failure names the database file and the statement that failed.
class DbError : public std::runtime_error {
public:
    // code: SQLite's (extended) result code, 0 when the failure is not SQLite's own.
    DbError(QString file, QString statement, QString message, int code = 0);
    const QString& file() const { return file_; }
    const QString& statement() const { return statement_; }
    const QString& message() const { return message_; }
    int code() const { return code_; }
    // What went wrong, in the user's words: the busy, read-only, damaged or full database
    // each have their own text; other failures give an empty text.
    QString plainReason() const;

private:
    QString file_;
    QString statement_;
    QString message_;
    int code_ = 0;
};

}  // namespace mdr
