#include "journal/JournalMaintenance.h"

#include "accounts/LearnedLists.h"
#include "journal/BulkStatement.h"
#include "journal/JournalColumns.h"
#include "journal/JournalHistory.h"
#include "journal/JournalRebuild.h"
#include "store/EarlyWriteback.h"
#include "store/Workspace.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mdr {

namespace {

constexpr qint64 kProgressStep = 4096;
constexpr qint64 kCopySlice = 50000;
constexpr char kNewOrderTable[] = "mdr_new_order";
constexpr int kRenumberCacheKibibytes = 40 * 1024;

QString failure(const char* text, const DbError& error) {
    return QString::fromUtf8(text) + QLatin1Char('\n') + error.message();
}

void report(const JournalProgress& progress, qint64 done, qint64 total) {
    if (progress) progress(done, total);
}

// A set of rows that the connection's SQL asks about as `name(rowid)` (1 when the row is in it)
// while this object lives: cheaper than `rowid IN (SELECT ...)`, which builds an index of the
// rows first. One bit for every row number up to the largest.
class RowSetFunction {
public:
    RowSetFunction(const Database& db, const char* name, std::vector<bool> rows)
        : db_(db), name_(name), rows_(std::move(rows)) {
        if (sqlite3_create_function_v2(db.handle(), name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, this, contains,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(db.path(), QString::fromLatin1(name), db.lastErrorMessage());
    }
    ~RowSetFunction() {
        sqlite3_create_function_v2(db_.handle(), name_, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    }
    RowSetFunction(const RowSetFunction&) = delete;
    RowSetFunction& operator=(const RowSetFunction&) = delete;

private:
    static void contains(sqlite3_context* context, int, sqlite3_value** values) {
        const auto* set = static_cast<const RowSetFunction*>(sqlite3_user_data(context));
        const qint64 row = sqlite3_value_int64(values[0]);
        const bool in =
            row >= 0 && static_cast<quint64>(row) < set->rows_.size() && set->rows_[static_cast<size_t>(row)];
        sqlite3_result_int(context, in ? 1 : 0);
    }

    const Database& db_;
    const char* name_;
    std::vector<bool> rows_;
};

// A column value kept to compare the next rows' with: equal exactly when of the same type and
// the same value (two NULLs are equal).
class KeptValue {
public:
    bool equals(sqlite3_value* value) const {
        const int type = sqlite3_value_type(value);
        if (type != type_) return false;
        switch (type) {
            case SQLITE_INTEGER:
                return sqlite3_value_int64(value) == integer_;
            case SQLITE_FLOAT:
                return sqlite3_value_double(value) == real_;
            case SQLITE_NULL:
                return true;
            default:
                return bytesOf(value) == bytes_;
        }
    }
    void keep(sqlite3_value* value) {
        type_ = sqlite3_value_type(value);
        if (type_ == SQLITE_INTEGER)
            integer_ = sqlite3_value_int64(value);
        else if (type_ == SQLITE_FLOAT)
            real_ = sqlite3_value_double(value);
        else if (type_ != SQLITE_NULL)
            bytes_ = bytesOf(value);
    }

private:
    static std::string_view bytesOf(sqlite3_value* value) {
        const void* data =
            sqlite3_value_type(value) == SQLITE_BLOB ? sqlite3_value_blob(value) : sqlite3_value_text(value);
        return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(sqlite3_value_bytes(value)))
                    : std::string_view();
    }

    int type_ = SQLITE_NULL;
    qint64 integer_ = 0;
    double real_ = 0;
    std::string bytes_;
};

// The journal's lines in their new order, held in memory while they are copied.
struct NewLine {
    qint64 row;         // in the journal as it is
    qint32 voucher;     // the new SNo
    qint32 line : 31;   // the new Sub_No
    quint32 moves : 1;  // whether either number changes
};
static_assert(sizeof(NewLine) == 16);

// The lines in their new order as the connection's table `name` (seq, id, n, m, changed) while
// this object lives: seq the line's place from 1, id its row in the journal, n and m its new
// numbers. A range of seq is read directly; nothing is written to a temporary table.
class NewOrderTable {
public:
    NewOrderTable(const Database& db, const char* name, const std::vector<NewLine>& lines)
        : db_(db), name_(name), lines_(lines) {
        if (sqlite3_create_module_v2(db.handle(), name, module(), this, nullptr) != SQLITE_OK)
            throw DbError(db.path(), QString::fromLatin1(name), db.lastErrorMessage());
    }
    ~NewOrderTable() { sqlite3_create_module_v2(db_.handle(), name_, nullptr, nullptr, nullptr); }
    NewOrderTable(const NewOrderTable&) = delete;
    NewOrderTable& operator=(const NewOrderTable&) = delete;

private:
    struct Table : sqlite3_vtab {
        const std::vector<NewLine>* lines = nullptr;
    };
    struct Cursor : sqlite3_vtab_cursor {
        qint64 seq = 1, last = 0;  // the current line and the last one of the range
    };
    enum Bound { kFrom = 1, kTo = 2 };  // seq >= ?, seq <= ?

    static int connect(sqlite3* db, void* self, int, const char* const*, sqlite3_vtab** table, char**) {
        const int rc = sqlite3_declare_vtab(db,
                                            "CREATE TABLE x(seq INTEGER, id INTEGER, n INTEGER, m INTEGER, "
                                            "changed INTEGER)");
        if (rc != SQLITE_OK) return rc;
        auto* made = new Table{};
        made->lines = &static_cast<NewOrderTable*>(self)->lines_;
        *table = made;
        return SQLITE_OK;
    }
    static int disconnect(sqlite3_vtab* table) {
        delete static_cast<Table*>(table);
        return SQLITE_OK;
    }
    // A lower and an upper bound on seq (as BETWEEN gives) become the range read; SQLite checks
    // every condition again. The rows come in the order of seq.
    static int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
        int bounds = 0, arguments = 0;
        for (const auto& [op, bound] :
             {std::pair{SQLITE_INDEX_CONSTRAINT_GE, kFrom}, std::pair{SQLITE_INDEX_CONSTRAINT_LE, kTo}}) {
            for (int i = 0; i < info->nConstraint; ++i) {
                const auto& constraint = info->aConstraint[i];
                if (!constraint.usable || constraint.iColumn != 0 || constraint.op != op) continue;
                bounds |= bound;
                info->aConstraintUsage[i].argvIndex = ++arguments;  // in the order of the bounds
                break;
            }
        }
        info->idxNum = bounds;
        info->estimatedCost = bounds ? 1000 : 1e6;
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == 0 && !info->aOrderBy[0].desc) info->orderByConsumed = 1;
        return SQLITE_OK;
    }
    static int open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
        *cursor = new Cursor{};
        return SQLITE_OK;
    }
    static int close(sqlite3_vtab_cursor* cursor) {
        delete static_cast<Cursor*>(cursor);
        return SQLITE_OK;
    }
    static int filter(sqlite3_vtab_cursor* base, int bounds, const char*, int, sqlite3_value** arguments) {
        auto* cursor = static_cast<Cursor*>(base);
        const auto* table = static_cast<const Table*>(base->pVtab);
        cursor->seq = 1;
        cursor->last = static_cast<qint64>(table->lines->size());
        int argument = 0;
        for (const Bound bound : {kFrom, kTo}) {
            if (!(bounds & bound)) continue;
            sqlite3_value* value = arguments[argument++];
            const int type = sqlite3_value_numeric_type(value);
            if (type == SQLITE_NULL) cursor->last = 0;  // compares with nothing
            if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) continue;
            // Reals rounded outwards.
            const double limit = sqlite3_value_double(value);
            if (bound == kFrom)
                cursor->seq = std::max(cursor->seq, static_cast<qint64>(std::clamp(std::floor(limit), -1.0, 9e18)));
            else
                cursor->last = std::min(cursor->last, static_cast<qint64>(std::clamp(std::ceil(limit), -1.0, 9e18)));
        }
        return SQLITE_OK;
    }
    static int next(sqlite3_vtab_cursor* cursor) {
        ++static_cast<Cursor*>(cursor)->seq;
        return SQLITE_OK;
    }
    static int eof(sqlite3_vtab_cursor* base) {
        const auto* cursor = static_cast<const Cursor*>(base);
        return cursor->seq > cursor->last ? 1 : 0;
    }
    static int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
        const auto* cursor = static_cast<const Cursor*>(base);
        const NewLine& line = (*static_cast<const Table*>(base->pVtab)->lines)[static_cast<size_t>(cursor->seq - 1)];
        switch (column) {
            case 0:
                sqlite3_result_int64(context, cursor->seq);
                break;
            case 1:
                sqlite3_result_int64(context, line.row);
                break;
            case 2:
                sqlite3_result_int64(context, line.voucher);
                break;
            case 3:
                sqlite3_result_int64(context, line.line);
                break;
            default:
                sqlite3_result_int(context, line.moves);
                break;
        }
        return SQLITE_OK;
    }
    static int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* row) {
        *row = static_cast<const Cursor*>(base)->seq;
        return SQLITE_OK;
    }

    static const sqlite3_module* module() {
        static const sqlite3_module made = [] {
            sqlite3_module m{};  // without xCreate: the table is there by its name; read only
            m.xConnect = connect;
            m.xBestIndex = bestIndex;
            m.xDisconnect = disconnect;
            m.xDestroy = disconnect;
            m.xOpen = open;
            m.xClose = close;
            m.xFilter = filter;
            m.xNext = next;
            m.xEof = eof;
            m.xColumn = column;
            m.xRowid = rowid;
            return m;
        }();
        return &made;
    }

    const Database& db_;
    const char* name_;
    const std::vector<NewLine>& lines_;
};

}  // namespace

std::optional<VoucherRange> parseVoucherRange(const QString& from, const QString& to, Outcome* error) {
    VoucherRange range;
    for (auto [text, target] : {std::pair{&from, &range.from}, std::pair{&to, &range.to}}) {
        bool ok = false;
        *target = text->trimmed().toInt(&ok, 10);
        if (!ok) {
            if (error) *error = Outcome::error(QString::fromUtf8(kNotAWholeNumber).arg(*text));
            return std::nullopt;
        }
    }
    return range;
}

// --- renumbering -------------------------------------------------------------------------

Outcome renumberByDate(const Database& unit, const JournalProgress& progress) {
    try {
        const std::vector<JournalColumn> columns = journalColumns(unit);
        const int sno = columnIndex(columns, QStringLiteral("SNo"));
        const int subNo = columnIndex(columns, QStringLiteral("Sub_No"));
        const int date = columnIndex(columns, QStringLiteral("hizuke"));
        if (sno < 0 || subNo < 0 || date < 0)
            throw DbError(unit.path(), QStringLiteral("denpyou1"),
                          QStringLiteral("the journal has no SNo, Sub_No or hizuke"));

        // A bounded cache: the journal is read by its date index and written in the new order,
        // both mostly in the order of the tables' keys. The new order is kept in memory, 16 bytes
        // a line (16 MB for a journal of a million lines).
        ScopedCacheSize unitCache(unit, QStringLiteral("main"), kRenumberCacheKibibytes);
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryRenumber, true);
        const qint64 lines = unit.scalar(QStringLiteral("SELECT COUNT(*) FROM main.denpyou1")).toLongLong();
        const qint64 total = 2 * lines;  // numbering every line, then copying it
        report(progress, 0, total);

        // 1. The new numbers, line by line in date order. Only the "hizuke" index is read (it
        //    holds hizuke, SNo, Sub_No and the row); a new voucher starts where the number or the
        //    date changes, two values being the same when they are of the same type and equal
        //    (NULL as NULL).
        std::vector<NewLine> order;
        order.reserve(static_cast<size_t>(lines));  // the count read inside the transaction: every line
        qint64 changed = 0;
        // The rows of the lines that move, as bits (the rows of the journal when they are numbered
        // densely enough, as they are after every renumbering).
        const qint64 lastRow = unit.scalar(QStringLiteral("SELECT max(rowid) FROM main.denpyou1")).toLongLong();
        std::optional<std::vector<bool>> movedFrom;
        if (lastRow >= 0 && lastRow <= 4 * lines + 1'000'000) movedFrom.emplace(static_cast<size_t>(lastRow + 1));
        {
            BulkStatement read(unit, QStringLiteral("SELECT rowid, SNo, hizuke, Sub_No "
                                                    "FROM main.denpyou1 ORDER BY hizuke, SNo, Sub_No"));
            qint64 voucher = 0, line = 0;
            KeptValue previousSNo, previousDate;
            while (read.step()) {
                sqlite3_value* thisSNo = read.value(1);
                sqlite3_value* thisDate = read.value(2);
                if (order.empty() || !previousSNo.equals(thisSNo) || !previousDate.equals(thisDate)) {
                    ++voucher;
                    line = 1;
                    previousSNo.keep(thisSNo);
                    previousDate.keep(thisDate);
                } else {
                    ++line;
                }
                if (voucher > std::numeric_limits<qint32>::max() || line >= (qint64{1} << 30))
                    throw DbError(unit.path(), QStringLiteral("denpyou1"), QStringLiteral("too many lines"));
                const qint64 row = read.int64(0);
                const bool moves =
                    !read.isInteger(1) || read.int64(1) != voucher || !read.isInteger(3) || read.int64(3) != line;
                if (moves) {
                    ++changed;
                    if (movedFrom && row >= 0 && row < static_cast<qint64>(movedFrom->size()))
                        (*movedFrom)[static_cast<size_t>(row)] = true;
                    else
                        movedFrom.reset();  // a row outside the range read at the start: asked by the subquery
                }
                order.push_back({row, static_cast<qint32>(voucher), static_cast<qint32>(line), moves ? 1u : 0u});
                if (order.size() % kProgressStep == 0) report(progress, static_cast<qint64>(order.size()), total);
            }
        }

        // 2. When any line changes, the journal is made anew in the new order (every column but
        //    the numbers copied by position) and takes the old one's place, inside the same
        //    transaction. The history keeps the lines whose numbers change: their new images are
        //    hashed as they are copied.
        if (changed > 0) {
            // Declared first: they outlive every statement on them.
            const NewOrderTable newOrder(unit, kNewOrderTable, order);
            std::optional<RowSetFunction> movedRows;
            QString removed;  // the old lines recorded as deleted, those whose numbers change
            if (changed < lines) {
                if (movedFrom) movedRows.emplace(unit, "mdr_moved_from", std::move(*movedFrom));
                removed = movedRows ? QStringLiteral("mdr_moved_from(d.rowid)")
                                    : QStringLiteral("d.rowid IN (SELECT id FROM %1 WHERE changed)")
                                          .arg(QLatin1String(kNewOrderTable));
            }
            JournalRebuild rebuild(unit, removed);
            auto copiedValue = [](const QString& column) -> QString {
                if (column.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0) return QStringLiteral("r.n");
                if (column.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0) return QStringLiteral("r.m");
                return QStringLiteral("d.") + quoteIdentifier(column);
            };
            QStringList copied, images;
            for (const JournalColumn& column : columns) copied << copiedValue(column.name);
            for (const char* column : kHistoryImageColumns) images << copiedValue(QString::fromLatin1(column));
            const QString history = JournalHistory::copiedLineExpression(unit, QStringLiteral("r.changed"),
                                                                         QStringLiteral("r.seq"), images);
            if (!history.isEmpty()) copied.last() = QStringLiteral("coalesce(%1, %2)").arg(history, copied.last());
            {
                BulkStatement copy(unit, QStringLiteral("INSERT INTO main.%1 (rowid, %2) SELECT r.seq, %3 FROM %4 AS r "
                                                        "CROSS JOIN main.denpyou1 AS d ON d.rowid = r.id "
                                                        "WHERE r.seq BETWEEN ? AND ? ORDER BY r.seq")
                                             .arg(quoteIdentifier(JournalRebuild::table()), quotedColumnList(columns),
                                                  copied.join(QLatin1Char(',')), QLatin1String(kNewOrderTable)));
                // After each slice, as many of the old lines go into the history as the slice
                // moved: the journal's order by number mostly follows its order by date, and the
                // pages just read are still in the cache. What the slice wrote then goes to the
                // disk while the next one is made.
                const qint64 removedPerSlice = (changed * kCopySlice + lines - 1) / lines;
                EarlyWriteback writeback(unit);
                for (qint64 first = 1; first <= lines; first += kCopySlice) {
                    copy.bindInt64(1, first);
                    copy.bindInt64(2, first + kCopySlice - 1);
                    copy.execute();
                    rebuild.recordRemovedLinesAhead(removedPerSlice);
                    writeback.start();
                    report(progress, lines + std::min(lines, first + kCopySlice - 1), total);
                }
            }
            rebuild.replaceJournal(std::nullopt);
        }
        transaction.commit();
        report(progress, total, total);
        return Outcome::information(QString::fromUtf8(kRenumberDone));
    } catch (const DbError& error) {
        return Outcome::error(failure(kRenumberFailed, error));
    }
}

// --- learned lists -----------------------------------------------------------------------

Outcome rebuildLearnedLists(const Database& unit, const JournalProgress& progress) {
    try {
        Transaction transaction(unit);
        unit.exec(QStringLiteral("DELETE FROM WKTBL0"));
        unit.exec(QStringLiteral("DELETE FROM WKTBL1"));
        unit.exec(QStringLiteral("DELETE FROM TEKIYOU"));
        const qint64 total = unit.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong();
        report(progress, 0, total);

        Statement addDebit = unit.prepare(QStringLiteral("INSERT INTO WKTBL0 (renNo, code1) VALUES (:renNo, :code1)"));
        Statement addCredit =
            unit.prepare(QStringLiteral("INSERT INTO WKTBL1 (code1, renNo, code2) VALUES (:code1, :renNo, :code2)"));
        Statement addDescription = unit.prepare(QStringLiteral(
            "INSERT INTO TEKIYOU (code1, code2, RenNo, \"摘要名\") VALUES (:code1, :code2, :RenNo, :text)"));

        // What each list holds so far: its entries and, per group, the number of rows.
        const QChar separator(0x1F);
        QSet<QString> debits;
        QHash<QString, int> creditsPerDebit;
        QSet<QString> credits;  // debit + separator + credit
        QHash<QString, int> descriptionsPerPair;
        QSet<QString> descriptions;  // pair + separator + description

        Statement read = unit.prepare(QStringLiteral("SELECT Lcode, Rcode, tekiyou1 FROM denpyou1"));
        qint64 done = 0;
        while (read.step()) {
            // A NULL code or description is learned as an empty one.
            const QString debit = read.isNull(0) ? QString(QLatin1String("")) : read.text(0);
            const QString credit = read.isNull(1) ? QString(QLatin1String("")) : read.text(1);
            const QString text = descriptionToStore(read.text(2));

            if (!debits.contains(debit)) {
                debits.insert(debit);
                addDebit.bind(":renNo", static_cast<int>(debits.size())).bind(":code1", debit).run();
            }
            const QString pair = debit + separator + credit;
            if (!credits.contains(pair)) {
                credits.insert(pair);
                const int position = ++creditsPerDebit[debit];
                addCredit.bind(":code1", debit).bind(":renNo", position).bind(":code2", credit).run();
            }
            const QString triple = pair + separator + text;
            if (!descriptions.contains(triple)) {
                descriptions.insert(triple);
                const int position = ++descriptionsPerPair[pair];
                addDescription.bind(":code1", debit)
                    .bind(":code2", credit)
                    .bind(":RenNo", position)
                    .bind(":text", text.isNull() ? QString(QLatin1String("")) : text)
                    .run();
            }
            if (++done % kProgressStep == 0) report(progress, done, total);
        }
        transaction.commit();
        report(progress, total, total);
        return Outcome::done();
    } catch (const DbError& error) {
        return Outcome::error(failure(kRebuildLearnedFailed, error));
    }
}

// --- deleting a range --------------------------------------------------------------------

RangeDeletion deleteVoucherRange(const Database& unit, VoucherRange range, const JournalProgress& progress) {
    RangeDeletion result;
    try {
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryRangeDelete, true);
        Statement count = unit.prepare(QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE SNo>= :PM1 and SNo<=:PM2"));
        count.bind(":PM1", range.from).bind(":PM2", range.to);
        count.step();
        const qint64 total = count.int64(0);
        report(progress, 0, total);
        // In slices, so that a large range shows its progress; all in the one transaction.
        Statement remove =
            unit.prepare(QStringLiteral("DELETE FROM denpyou1 WHERE rowid IN "
                                        "(SELECT rowid FROM denpyou1 WHERE SNo>= :PM1 and SNo<=:PM2 LIMIT 20000)"));
        for (;;) {
            remove.bind(":PM1", range.from).bind(":PM2", range.to).run();
            const int deleted = unit.changes();
            if (deleted == 0) break;
            result.lines += deleted;
            report(progress, result.lines, total);
        }
        transaction.commit();
        report(progress, total, total);
        result.outcome = Outcome::done();
    } catch (const DbError& error) {
        result = RangeDeletion{Outcome::error(failure(kDeleteRangeFailed, error)), 0};
    }
    return result;
}

// --- code reassignment -------------------------------------------------------------------

Reassignment reassignAccountCode(const Database& unit, const QString& oldCode, const QString& newCode,
                                 const JournalProgress& progress) {
    Reassignment result;
    if (oldCode.isEmpty() || newCode.isEmpty()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kReassignCodeMissing));
        return result;
    }
    try {
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryCodeReassign);
        report(progress, 0, 2);
        Statement debit = unit.prepare(QStringLiteral("UPDATE denpyou1 SET Lcode=:PM2, LHcode='' WHERE Lcode=:PM1"));
        debit.bind(":PM1", oldCode).bind(":PM2", newCode).run();
        result.debitLines = unit.changes();
        report(progress, 1, 2);
        Statement credit = unit.prepare(QStringLiteral("UPDATE denpyou1 SET Rcode=:PM2, RHcode='' WHERE Rcode=:PM1"));
        credit.bind(":PM1", oldCode).bind(":PM2", newCode).run();
        result.creditLines = unit.changes();
        transaction.commit();
        report(progress, 2, 2);
        result.outcome = Outcome::done();
    } catch (const DbError& error) {
        result = Reassignment{Outcome::error(failure(kReassignFailed, error)), 0, 0};
    }
    return result;
}

JournalMaintenanceService::JournalMaintenanceService(Workspace& workspace) : workspace_(workspace) {}

QString JournalMaintenanceService::unitName() const { return workspace_.state.unitName; }

Outcome JournalMaintenanceService::renumberByDate(const JournalProgress& progress) {
    return mdr::renumberByDate(workspace_.unit, progress);
}

Outcome JournalMaintenanceService::rebuildLearnedLists(const JournalProgress& progress) {
    return mdr::rebuildLearnedLists(workspace_.unit, progress);
}

RangeDeletion JournalMaintenanceService::deleteVoucherRange(VoucherRange range, const JournalProgress& progress) {
    return mdr::deleteVoucherRange(workspace_.unit, range, progress);
}

Reassignment JournalMaintenanceService::reassignAccountCode(const QString& oldCode, const QString& newCode,
                                                            const JournalProgress& progress) {
    return mdr::reassignAccountCode(workspace_.unit, oldCode, newCode, progress);
}

}  // namespace mdr
