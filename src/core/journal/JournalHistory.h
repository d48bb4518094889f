#pragma once
// The correction and deletion history of the journal (denpyou1), kept in the unit database.
//
// Once attached to a connection, every change of the journal made through it is recorded in the
// same transaction as the change: temporary triggers of the connection collect the images of the
// deleted, changed and added lines, and just before the outermost Transaction commits
// (store/CommitHook.h) they become records of JournalHistory, one for each voucher touched: when,
// the operation, the voucher number, the kind of change, the lines before and after (JSON arrays
// of the columns in kHistoryImageColumns order), a late-addition mark and a SHA-256 chained over
// the previous record. The lines a bulk operation adds are recorded by one record holding their
// count and the SHA-256 of their images; what it deletes or changes is recorded line by line.
//
// A writer names its operation with a HistoryScope at the start of its transaction; changes made
// outside any scope are recorded as kHistoryChange.

#include "reports/ReportRows.h"
#include "store/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace mdr {

class Workspace;

// Operation names as stored.
inline constexpr char kHistoryVoucher[] = "voucher";
inline constexpr char kHistoryImportAdd[] = "import-add";
inline constexpr char kHistoryImportOverwrite[] = "import-overwrite";
inline constexpr char kHistoryImportReplace[] = "import-replace";
inline constexpr char kHistoryRenumber[] = "renumber";
inline constexpr char kHistoryRangeDelete[] = "range-delete";
inline constexpr char kHistoryCodeReassign[] = "code-reassign";
inline constexpr char kHistoryConversion[] = "conversion";
inline constexpr char kHistorySalesLink[] = "sales-link";
inline constexpr char kHistoryNewFiscalYear[] = "new-fiscal-year";
inline constexpr char kHistoryTableCopy[] = "table-copy";
inline constexpr char kHistoryChange[] = "change";
// The import's operation by its mode (add only, add and overwrite, replace all).
inline constexpr const char* kHistoryImportOperations[] = {kHistoryImportAdd, kHistoryImportOverwrite,
                                                           kHistoryImportReplace};

// Kinds of change as stored.
inline constexpr char kHistoryAdded[] = "add";
inline constexpr char kHistoryCorrected[] = "correct";
inline constexpr char kHistoryDeleted[] = "delete";

inline constexpr int kDefaultLateAdditionDays = 60;

// Our own texts: the outcome of checking the chain.
inline constexpr char kHistoryWhole[] = "訂正・削除履歴 %1 件の連鎖は正常です。";
inline constexpr char kHistoryBroken[] = "訂正・削除履歴の記録 %1 が連鎖に合いません。記録が変更されています。";

// The journal columns of a line image, in order.
inline constexpr const char* kHistoryImageColumns[] = {
    "SNo",   "Sub_No", "hizuke", "Lcode", "Rcode", "LHcode", "RHcode", "Lkingaku", "Rkingaku", "tekiyou1", "tekiyou2",
    "LflgS", "RflgS",  "FlgT",   "FlgU",  "FlgV",  "FlgW",   "cnect",  "FlgX",     "FlgY",     "FlgZ"};

struct HistoryRecord {
    qint64 id = 0;
    QString at;  // local time 'YYYY-MM-DD HH:MM:SS'
    QString operation;
    std::optional<qint64> voucher;  // none for the record of a bulk operation's added lines
    QString kind;                   // kHistoryAdded, kHistoryCorrected or kHistoryDeleted
    bool late = false;              // a voucher added more than the late-addition days after its date
    QString before, after;          // JSON: an array of line images, or {"lines":N,"sha256":"..."}
    QString hash;                   // hex SHA-256 of the previous record's hash and this record
};

class JournalHistory {
public:
    // Creates the history tables when missing and attaches the recorder to the connection
    // (again after the journal table was made anew). Nothing happens without a journal table.
    static void attach(const Database& db);
    // True when the history is attached to the connection.
    static bool recording(const Database& db);
    // Writes the collected line images as records now (part of the open transaction, if any).
    static void flush(const Database& db);
    // Counts and hashes the lines of `table` (laid out as the journal) that `condition` selects,
    // in the order of their rows, as lines added in bulk by the operation of the open scope.
    static void recordAddedLines(const Database& db, const QString& table, const QString& condition = {});
    // For an operation that copies the lines it adds into a table of its own with INSERT ...
    // SELECT: an SQL expression to put in the SELECT's list (its value is NULL), which counts
    // and hashes the line being copied as added in bulk, as recordAddedLines would, when `when`
    // holds. `row` is the line's row in the new table, rising from one line to the next (the
    // statement fails otherwise); `values` are the line's values in kHistoryImageColumns order.
    // Empty on a connection that does not record. recordCopiedLines() makes them lines added by
    // the operation, in the place where recordAddedLines would record them.
    static QString copiedLineExpression(const Database& db, const QString& when, const QString& row,
                                        const QStringList& values);
    static void recordCopiedLines(const Database& db);
    // The chain value of a record following the record whose hash is `previousHash` (empty for
    // the first record).
    static QString chainHash(const QString& previousHash, const HistoryRecord& record);
};

// For an operation that takes lines out of the journal without the per-line triggers (it
// replaces the journal table as a whole): records the lines of main.denpyou1 that `condition`
// selects (an SQL condition on its columns, table alias d; empty: every line) as deleted by the
// operation of the open scope, one record for each voucher. Made inside the operation's
// transaction, before the lines go; it may record them a part at a time, for an operation that
// has time to spare while it makes the new lines (the lines recorded are those of main.denpyou1
// when it began). No other history record may be written until it has finished.
class RemovedLinesHistory {
public:
    RemovedLinesHistory(const Database& db, const QString& condition = {});
    ~RemovedLinesHistory();
    RemovedLinesHistory(const RemovedLinesHistory&) = delete;
    RemovedLinesHistory& operator=(const RemovedLinesHistory&) = delete;

    // Records at least `lines` more lines (fewer at the end); false once every line is recorded.
    bool recordSome(qint64 lines);
    // Records the rest.
    void finish() { recordSome(std::numeric_limits<qint64>::max()); }

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Names the operation of the journal changes made on `db` while it lives; `bulk` records the
// added lines by their count and hash. Scopes nest; the inner one names what happens in it.
// Nothing is recorded on a connection the history is not attached to.
class HistoryScope {
public:
    HistoryScope(const Database& db, const char* operation, bool bulk = false);
    HistoryScope(const HistoryScope&) = delete;
    HistoryScope& operator=(const HistoryScope&) = delete;
    ~HistoryScope();

private:
    const Database& db_;
    bool active_ = false;
    QString previousOperation_;
    bool previousBulk_ = false;
    int exceptionsAtStart_ = 0;
};

struct HistoryFilter {
    QDate from = {}, to = {};  // days of recording, both included; invalid: open
    std::optional<qint64> voucher = {};
    QString operation = {};  // empty: any
};

// Records matching the filter in the order they were written.
std::vector<HistoryRecord> readHistory(const Database& unit, const HistoryFilter& filter = {});

struct HistoryVerification {
    qint64 records = 0;                 // records checked
    std::optional<qint64> firstBroken;  // id of the first record whose hash does not fit
    bool whole() const { return !firstBroken; }
};
// Recomputes the chain from the first record.
HistoryVerification verifyHistory(const Database& unit);

int lateAdditionDays(const Database& unit);
void setLateAdditionDays(const Database& unit, int days);

// The lines of a stored image (before or after) as readable text, one for each line:
// "SNo-Sub_No date debit-code[/sub] amount | credit-code[/sub] amount description"; the
// record of added lines reads "N lines, SHA-256 ...".
QStringList describeHistoryImages(const QString& images);

// Captions of the screen and the printed list for a stored operation and kind of change (the
// stored name itself when it is none of ours).
QString historyOperationLabel(const QString& operation);
QString historyKindLabel(const QString& kind);
// Every operation name, in the order the screen offers them.
QStringList historyOperations();

// What the history screen and the CLI do, on the open unit.
class JournalHistoryService {
public:
    explicit JournalHistoryService(Workspace& workspace);
    std::vector<HistoryRecord> records(const HistoryFilter& filter) const;
    HistoryVerification verify() const;
    // The unit's names for the printed list.
    ReportHeading heading() const;

private:
    Workspace& workspace_;
};

}  // namespace mdr
