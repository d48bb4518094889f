#include "journal/JournalMaintenance.h"

#include "accounts/LearnedLists.h"
#include "journal/BulkStatement.h"
#include "journal/JournalColumns.h"
#include "journal/JournalHistory.h"
#include "journal/JournalRebuild.h"
#include "store/Workspace.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace mdr {

namespace {

constexpr qint64 kProgressStep = 4096;
constexpr qint64 kCopySlice = 50000;
constexpr int kNumbersPerInsert = 40;
constexpr char kNumbersTable[] = "mdr_renumbered";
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

        // Bounded caches: the journal is read by its date index and written in the new order,
        // both mostly in the order of the tables' keys, and the process stays well under
        // 128 MiB however long the journal is.
        ScopedCacheSize unitCache(unit, QStringLiteral("main"), kRenumberCacheKibibytes);
        ScopedCacheSize temporaryCache(unit, QStringLiteral("temp"), kRenumberCacheKibibytes / 2);
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryRenumber, true);
        const qint64 lines = unit.scalar(QStringLiteral("SELECT COUNT(*) FROM main.denpyou1")).toLongLong();
        const qint64 total = 2 * lines;  // numbering every line, then copying it
        report(progress, 0, total);

        // 1. The new numbers, line by line in date order, into a temporary table: seq is the
        //    line's place in that order, id its row in the journal, changed whether its numbers
        //    change. Only the "hizuke" index is read (it holds hizuke, SNo, Sub_No and the row),
        //    as quote() texts so that two values compare equal exactly when they are equal, NULL
        //    as NULL.
        unit.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(kNumbersTable)));
        unit.exec(QStringLiteral("CREATE TEMP TABLE %1 (seq INTEGER PRIMARY KEY, id INTEGER, n INTEGER, m INTEGER, "
                                 "changed INTEGER)")
                      .arg(QLatin1String(kNumbersTable)));
        qint64 changed = 0;
        // The rows of the lines that move, as bits (the rows of the journal when they are numbered
        // densely enough, as they are after every renumbering).
        const qint64 lastRow = unit.scalar(QStringLiteral("SELECT max(rowid) FROM main.denpyou1")).toLongLong();
        std::optional<std::vector<bool>> movedFrom;
        if (lastRow >= 0 && lastRow <= 4 * lines + 1'000'000) movedFrom.emplace(static_cast<size_t>(lastRow + 1));
        {
            BulkStatement read(unit, QStringLiteral("SELECT rowid, quote(SNo), quote(hizuke), SNo, Sub_No "
                                                    "FROM main.denpyou1 ORDER BY hizuke, SNo, Sub_No"));
            // Numbers go in kNumbersPerInsert lines to a statement, the rest one by one.
            auto numberInsert = [&](int rows) {
                return QStringLiteral("INSERT INTO temp.%1 (seq, id, n, m, changed) VALUES %2")
                    .arg(QLatin1String(kNumbersTable), parameterRows(5, rows));
            };
            BulkStatement numbers(unit, numberInsert(kNumbersPerInsert));
            BulkStatement number(unit, numberInsert(1));
            std::vector<qint64> pending;  // the values of the rows not inserted yet
            pending.reserve(5 * kNumbersPerInsert);
            auto insert = [&](BulkStatement& statement, size_t from, size_t count) {
                for (size_t i = 0; i < count; ++i) statement.bindInt64(static_cast<int>(i + 1), pending[from + i]);
                statement.execute();
            };
            qint64 done = 0, voucher = 0, line = 0;
            QByteArray previousSNo, previousDate;
            while (read.step()) {
                // A new voucher where the number or the date changes.
                const QByteArrayView thisSNo = read.utf8(1);
                const QByteArrayView thisDate = read.utf8(2);
                if (done == 0 || thisSNo != previousSNo || thisDate != previousDate) {
                    ++voucher;
                    line = 1;
                    previousSNo = thisSNo.toByteArray();
                    previousDate = thisDate.toByteArray();
                } else {
                    ++line;
                }
                const bool moves =
                    !read.isInteger(3) || read.int64(3) != voucher || !read.isInteger(4) || read.int64(4) != line;
                if (moves) {
                    ++changed;
                    if (const qint64 from = read.int64(0);
                        movedFrom && from >= 0 && from < static_cast<qint64>(movedFrom->size()))
                        (*movedFrom)[static_cast<size_t>(from)] = true;
                    else
                        movedFrom.reset();  // a row outside the range read at the start: asked by the subquery
                }
                pending.insert(pending.end(), {++done, read.int64(0), voucher, line, moves ? 1 : 0});
                if (pending.size() == 5 * kNumbersPerInsert) {
                    insert(numbers, 0, pending.size());
                    pending.clear();
                }
                if (done % kProgressStep == 0) report(progress, done, total);
            }
            for (size_t row = 0; row < pending.size(); row += 5) insert(number, row, 5);
        }

        // 2. When any line changes, the journal is made anew in the new order (every column but
        //    the numbers copied by position) and takes the old one's place, inside the same
        //    transaction. The history keeps the lines whose numbers change: their new images are
        //    hashed as they are copied.
        if (changed > 0) {
            JournalRebuild rebuild(unit);
            auto copiedValue = [](const QString& column) -> QString {
                if (column.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0) return QStringLiteral("r.n");
                if (column.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0) return QStringLiteral("r.m");
                return QStringLiteral("d.") + quoteIdentifier(column);
            };
            QStringList copied, images;
            for (const JournalColumn& column : columns) copied << copiedValue(column.name);
            for (const char* column : kHistoryImageColumns) images << copiedValue(QString::fromLatin1(column));
            const QString history =
                JournalHistory::copiedLineExpression(unit, QStringLiteral("r.changed"), QStringLiteral("r.seq"), images);
            if (!history.isEmpty())
                copied.last() = QStringLiteral("coalesce(%1, %2)").arg(history, copied.last());
            {
                BulkStatement copy(unit, QStringLiteral("INSERT INTO main.%1 (rowid, %2) SELECT r.seq, %3 FROM temp.%4 "
                                                        "AS r JOIN main.denpyou1 AS d ON d.rowid = r.id "
                                                        "WHERE r.seq BETWEEN ? AND ? ORDER BY r.seq")
                                             .arg(quoteIdentifier(JournalRebuild::table()), quotedColumnList(columns),
                                                  copied.join(QLatin1Char(',')), QLatin1String(kNumbersTable)));
                for (qint64 first = 1; first <= lines; first += kCopySlice) {
                    copy.bindInt64(1, first);
                    copy.bindInt64(2, first + kCopySlice - 1);
                    copy.execute();
                    report(progress, lines + std::min(lines, first + kCopySlice - 1), total);
                }
            }
            if (changed == lines) {
                rebuild.replaceJournal({}, std::nullopt);
            } else {
                std::optional<RowSetFunction> from;
                if (movedFrom) from.emplace(unit, "mdr_moved_from", std::move(*movedFrom));
                rebuild.replaceJournal(from ? QStringLiteral("mdr_moved_from(d.rowid)")
                                            : QStringLiteral("d.rowid IN (SELECT id FROM temp.%1 WHERE changed)")
                                                  .arg(QLatin1String(kNumbersTable)),
                                       std::nullopt);
            }
        }
        unit.exec(QStringLiteral("DROP TABLE temp.%1").arg(QLatin1String(kNumbersTable)));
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
