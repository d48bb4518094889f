#include "journal/JournalCsv.h"

#include "common/AtomicFile.h"
#include "common/Cp932.h"
#include "common/CsvReader.h"
#include "common/Money.h"
#include "journal/BulkStatement.h"
#include "journal/JournalColumns.h"
#include "journal/JournalCsvLines.h"
#include "journal/JournalHistory.h"
#include "journal/JournalRebuild.h"
#include "journal/VoucherCsv.h"
#include "store/EarlyWriteback.h"
#include "store/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

namespace mdr {

namespace {

constexpr qint64 kProgressStep = 4096;
constexpr qsizetype kWriteChunk = 1 << 20;
// Lines stored by one insert statement, at most: halved until their values stay within SQLite's
// limit of parameters (1,000 lines of the usual 21 values do). Fewer, larger statements also
// mean fewer copies of the pages each of them changes in the statement journal.
constexpr int kLinesPerInsert = 1000;
// A bounded page cache while importing: the lines go in in the file's order, mostly in the
// order of the journal's keys.
constexpr int kImportCacheKibibytes = 32 * 1024;
// Old lines recorded in the history between two looks at whether the next lines are ready (a
// few milliseconds).
constexpr qint64 kRemovedLinesWhileWaiting = 1000;
// How often the stored lines are handed to the disk ahead of the commit (see EarlyWriteback).
constexpr int kBatchesPerWriteback = 12;
// Refused lines named in the outcome; the rest are in CsvImport::refusals.
constexpr qsizetype kRefusalsShown = 10;

void report(const JournalProgress& progress, qint64 done, qint64 total) {
    if (progress) progress(done, total);
}

// A text value inside its quotes, a double quote doubled; commas and line breaks stay as they
// are (the reader keeps them inside quotes).
void appendQuoted(std::string& line, QByteArrayView value) {
    line += '"';
    for (qsizetype quote; (quote = value.indexOf('"')) >= 0; value = value.sliced(quote + 1)) {
        line.append(value.data(), static_cast<size_t>(quote + 1));
        line += '"';
    }
    line.append(value.data(), static_cast<size_t>(value.size()));
    line += '"';
}

void append(std::string& line, QByteArrayView bytes) { line.append(bytes.data(), static_cast<size_t>(bytes.size())); }

// A whole number as decimal digits.
void appendInteger(std::string& line, qint64 value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    const bool negative = value < 0;
    auto magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) *--at = '-';
    line.append(at, static_cast<size_t>(end - at));
}

// The stored date ('YYYY-MM-DD', or an older form Statement::date reads) in quotes as the file
// holds it; anything that is no date as it is.
void appendQuotedDate(std::string& line, QByteArrayView stored) {
    if (stored.size() == 10 && stored[4] == '-' && stored[7] == '-') {
        const size_t at = line.size();
        line += '"';
        append(line, stored);
        line += '"';
        line[at + 5] = '/';
        line[at + 8] = '/';
        return;
    }
    const QString text = QString::fromUtf8(stored);
    const QDate date =
        QDate::fromString(text.trimmed().left(10).replace(QLatin1Char('/'), QLatin1Char('-')), Qt::ISODate);
    appendQuoted(line, date.isValid() ? journalCsvDate(date).toUtf8() : stored.toByteArray());
}

// Thrown by an insert, with the file's line number it came from.
struct LineFailure {
    qint64 lineNumber;
    DbError error;
};

// The insert of `rows` lines of `count` values each; the mode decides what a line whose
// (SNo, Sub_No) is already there does. Several rows are taken in the order written, so a later
// line of the same statement sees an earlier one as the database would one by one.
QString insertStatement(const QString& table, const std::vector<JournalColumn>& columns, qsizetype count,
                        CsvImportMode mode, int rows) {
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                      .arg(quoteIdentifier(table), quotedColumnList(columns, count), parameterRows(count, rows));
    if (mode == CsvImportMode::AddOnly) return sql + QStringLiteral(" ON CONFLICT DO NOTHING");
    if (mode == CsvImportMode::AddOverwrite) {
        QStringList assignments, differences;
        for (qsizetype i = 0; i < count; ++i) {
            const QString& name = columns[static_cast<size_t>(i)].name;
            if (name.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0)
                continue;
            const QString column = quoteIdentifier(name);
            assignments << QStringLiteral("%1=excluded.%1").arg(column);
            differences << QStringLiteral("denpyou1.%1 IS NOT excluded.%1").arg(column);
        }
        if (assignments.isEmpty()) return sql + QStringLiteral(" ON CONFLICT DO NOTHING");
        // A line that is already there as it is in the file is left alone (the same result,
        // without rewriting the row and its index entries).
        return sql + QStringLiteral(" ON CONFLICT (SNo, Sub_No) DO UPDATE SET ") + assignments.join(QLatin1Char(',')) +
               QStringLiteral(" WHERE ") + differences.join(QStringLiteral(" OR "));
    }
    return sql;
}

}  // namespace

QString journalCsvDate(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

QDate parseJournalCsvDate(const QString& text) {
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    for (const char* format : {"yyyy/M/d", "yyyy-M-d"}) {
        const QDate date = QDate::fromString(day, QString::fromLatin1(format));
        if (date.isValid()) return date;
    }
    return {};
}

QString csvOverwriteQuestion(const QString& path) {
    return QFileInfo::exists(path) ? QString::fromUtf8(kCsvOverwriteQuestion) : QString();
}

QString decodeJournalCsvFile(const QByteArray& bytes) { return decodeCsvBytes(bytes); }

// --- export ------------------------------------------------------------------------------

CsvExport exportJournalCsv(const Database& unit, VoucherRange range, const QString& path,
                           const JournalProgress& progress) {
    CsvExport result;
    try {
        const std::vector<JournalColumn> columns = journalColumns(unit);
        if (columns.empty())
            throw DbError(unit.path(), QStringLiteral("denpyou1"), QStringLiteral("the journal table is missing"));
        AtomicFile file(path);
        if (!file.open()) {
            result.outcome =
                Outcome::error(QString::fromUtf8(kCsvCannotWrite).arg(path) + QLatin1Char('\n') + file.errorString());
            return result;
        }

        Statement count = unit.prepare(QStringLiteral("SELECT COUNT(*) FROM denpyou1 where SNo>=:PM1 and SNo<=:PM2"));
        count.bind(":PM1", range.from).bind(":PM2", range.to);
        count.step();
        const qint64 total = count.int64(0);
        report(progress, 0, total);

        std::string buffer("\xEF\xBB\xBF");
        buffer.reserve(kWriteChunk + 4096);
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) buffer += ',';
            appendQuoted(buffer, columns[c].name.toUtf8());
        }
        buffer += "\r\n";

        // Values are taken as SQLite holds them (whole numbers written here, text as its UTF-8)
        // and written without going through QString.
        BulkStatement rows(unit, QStringLiteral("Select %1 From denpyou1 where SNo>=:PM1 and SNo<=:PM2 "
                                                "Order By SNo, Sub_No")
                                     .arg(quotedColumnList(columns)));
        rows.bindInt64(1, range.from);
        rows.bindInt64(2, range.to);
        const int columnCount = static_cast<int>(columns.size());
        auto textOf = [](sqlite3_value* value) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
        };
        bool written = true;
        while (rows.step()) {
            for (int c = 0; c < columnCount; ++c) {
                const JournalColumn& column = columns[static_cast<size_t>(c)];
                if (c > 0) buffer += ',';
                sqlite3_value* value = rows.value(c);
                const int type = sqlite3_value_type(value);
                if (type == SQLITE_NULL) {
                    if (!column.isNumeric()) buffer += "\"\"";
                    continue;
                }
                switch (column.kind) {
                    case JournalColumn::Kind::Integer:
                    case JournalColumn::Kind::Real:
                        if (type == SQLITE_INTEGER)
                            appendInteger(buffer, sqlite3_value_int64(value));
                        else
                            append(buffer, textOf(value));
                        break;
                    case JournalColumn::Kind::Money:
                        if (type == SQLITE_INTEGER) {
                            appendInteger(buffer, sqlite3_value_int64(value));
                        } else if (std::optional<Money> amount = Money::fromVariant(QString::fromUtf8(textOf(value)))) {
                            append(buffer, amount->toPlainString().toUtf8());
                        } else {
                            append(buffer, textOf(value));
                        }
                        break;
                    case JournalColumn::Kind::Date:
                        appendQuotedDate(buffer, textOf(value));
                        break;
                    case JournalColumn::Kind::Text:
                        appendQuoted(buffer, textOf(value));
                        break;
                }
            }
            buffer += "\r\n";
            if (buffer.size() >= static_cast<size_t>(kWriteChunk)) {
                written = written && file.write(QByteArrayView(buffer.data(), static_cast<qsizetype>(buffer.size())));
                buffer.clear();
            }
            if (++result.lines % kProgressStep == 0) report(progress, result.lines, total);
        }
        written = written && file.write(QByteArrayView(buffer.data(), static_cast<qsizetype>(buffer.size())));
        if (!written || !file.commit()) {
            // The file that was there (if any) is as it was.
            result = CsvExport{
                Outcome::error(QString::fromUtf8(kCsvCannotWrite).arg(path) + QLatin1Char('\n') + file.errorString()),
                0};
            return result;
        }
        report(progress, total, total);
        result.outcome = Outcome::information(QString::fromUtf8(kCsvExportDone));
    } catch (const DbError& error) {
        result =
            CsvExport{Outcome::error(QString::fromUtf8(kCsvExportFailed) + QLatin1Char('\n') + error.message()), 0};
    }
    return result;
}

// --- import ------------------------------------------------------------------------------

CsvImport importJournalCsv(const Database& unit, const QString& path, CsvImportMode mode,
                           const JournalProgress& progress) {
    CsvImport result;
    // The file is read as the lines go in, a part of it at a time. The header and the first
    // data line are read before anything changes.
    CsvFileReader reader(path);
    std::deque<CsvRecord> first;
    if (reader.open()) {
        CsvRecord record;
        while (first.size() < 2 && reader.next(record)) first.push_back(std::move(record));
    }
    if (!reader.errorString().isEmpty()) {
        result.outcome = Outcome::error(QString::fromUtf8(kCsvCannotRead).arg(path));
        return result;
    }
    const qint64 total = reader.size();
    if (mode == CsvImportMode::ReplaceAll && first.size() < 2) {
        // Replacing the journal by nothing is never what a file meant.
        result.outcome = Outcome::error(QString::fromUtf8(kCsvNoDataLine));
        return result;
    }

    try {
        const std::vector<JournalColumn> columns = journalColumns(unit);
        if (columns.empty())
            throw DbError(unit.path(), QStringLiteral("denpyou1"), QStringLiteral("the journal table is missing"));
        ScopedCacheSize cache(unit, QStringLiteral("main"), kImportCacheKibibytes);
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryImportOperations[static_cast<int>(mode)], true);
        // Replacing: the file's lines make a new journal, which takes the old one's place at the end.
        std::optional<JournalRebuild> rebuild;
        if (mode == CsvImportMode::ReplaceAll) rebuild.emplace(unit);
        const QString table = rebuild ? JournalRebuild::table() : QStringLiteral("denpyou1");
        report(progress, 0, total);

        // The header gives the values per line; a file of nothing but a header stores nothing.
        if (!first.empty()) {
            const qsizetype expected = first.front().values.size();
            const qsizetype assigned = std::min<qsizetype>(expected, static_cast<qsizetype>(columns.size()));
            first.pop_front();
            int linesPerInsert = kLinesPerInsert;
            const qsizetype parameters = sqlite3_limit(unit.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
            while (linesPerInsert > 1 && linesPerInsert * std::max<qsizetype>(assigned, 1) > parameters)
                linesPerInsert /= 2;
            BulkStatement single(unit, insertStatement(table, columns, assigned, mode, 1));
            BulkStatement batch(unit, insertStatement(table, columns, assigned, mode, linesPerInsert));
            auto store = [&](BulkStatement& insert, const ConvertedLines& lines, qsizetype line, int row) {
                const StoredValue* values = lines.line(line);
                for (qsizetype c = 0; c < assigned; ++c) {
                    const int index = static_cast<int>(row * assigned + c + 1);
                    const StoredValue& value = values[c];
                    switch (value.type) {
                        case StoredValue::Type::Null:
                            insert.bindNull(index);
                            break;
                        case StoredValue::Type::Integer:
                            insert.bindInt64(index, value.integer);
                            break;
                        case StoredValue::Type::Real:
                            insert.bindDouble(index, value.real);
                            break;
                        case StoredValue::Type::Text: {
                            const std::string_view text = lines.textOf(value);
                            insert.bindUtf8Kept(index,
                                                QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
                            break;
                        }
                    }
                }
            };
            auto storeOne = [&](const ConvertedLines& lines, qsizetype line) {
                store(single, lines, line, 0);
                try {
                    single.execute();
                } catch (const DbError& error) {
                    throw LineFailure{lines.lineNumbers[static_cast<size_t>(line)], error};
                }
                result.stored += unit.changes();
            };
            // The lines go in linesPerInsert to a statement; the rest of a batch one by one.
            static_assert(ConvertedLines::kLines % kLinesPerInsert == 0);
            JournalCsvLines lines(reader, first.empty() ? CsvRecord{} : std::move(first.front()), columns, expected,
                                  assigned);
            // While the next lines are still being read, the old journal's lines go into the
            // history.
            bool recordingRemoved = rebuild.has_value();
            auto nextLines = [&] {
                while (recordingRemoved && !lines.ready())
                    recordingRemoved = rebuild->recordRemovedLinesAhead(kRemovedLinesWhileWaiting);
                return lines.next();
            };
            EarlyWriteback writeback(unit);
            int batches = 0;
            while (ConvertedLines* converted = nextLines()) {
                if (++batches % kBatchesPerWriteback == 0) writeback.start();
                qsizetype line = 0;
                for (; line + linesPerInsert <= converted->lines(); line += linesPerInsert) {
                    for (int row = 0; row < linesPerInsert; ++row) store(batch, *converted, line + row, row);
                    try {
                        batch.execute();
                        result.stored += unit.changes();
                    } catch (const DbError& error) {
                        // The failed statement was undone as a whole; line by line finds the line
                        // to name.
                        for (int row = 0; row < linesPerInsert; ++row) storeOne(*converted, line + row);
                        throw LineFailure{converted->lineNumbers[static_cast<size_t>(line)], error};
                    }
                }
                for (; line < converted->lines(); ++line) storeOne(*converted, line);
                report(progress, converted->position, total);
                lines.done(converted);
            }
            if (!reader.errorString().isEmpty()) throw DbError(path, QStringLiteral("read"), reader.errorString());
            const LineTally& tally = lines.tally();
            result.accepted = tally.accepted;
            result.skipped = tally.skipped;
            result.refusals = tally.refusals;
            result.conversionNotice = tally.notice;
            result.clearedCategories = tally.clearedCategories;
        }
        if (rebuild) rebuild->replaceJournal();
        transaction.commit();
        result.journalLines = unit.scalar(QStringLiteral("SELECT Count(*) FROM denpyou1")).toLongLong();
        report(progress, total, total);
        QString message = QString::fromUtf8(kCsvImportCount).arg(result.journalLines);
        if (result.clearedCategories > 0)
            message += QLatin1Char('\n') + QString::fromUtf8(kCsvCategoriesCleared).arg(result.clearedCategories);
        if (result.skipped > 0) {
            message += QLatin1Char('\n') + QString::fromUtf8(kCsvImportTally).arg(result.accepted).arg(result.skipped);
            for (qsizetype i = 0; i < std::min<qsizetype>(result.refusals.size(), kRefusalsShown); ++i)
                message += QLatin1Char('\n') + result.refusals[i];
        }
        result.outcome = Outcome::information(message);
    } catch (const LineFailure& failure) {
        result.outcome = Outcome::error(QString::fromUtf8(kCsvImportFailed) + QLatin1Char('\n') +
                                        QStringLiteral("%1 行目: ").arg(failure.lineNumber) + failure.error.message());
    } catch (const DbError& error) {
        result.outcome = Outcome::error(QString::fromUtf8(kCsvImportFailed) + QLatin1Char('\n') + error.message());
    }
    if (!result.outcome.ok()) result.stored = 0;
    return result;
}

JournalCsvService::JournalCsvService(Workspace& workspace) : workspace_(workspace) {}

QString JournalCsvService::folder() const {
    return workspace_.unitFolder().isEmpty() ? workspace_.state.programDir : workspace_.unitFolder();
}

CsvExport JournalCsvService::exportCsv(VoucherRange range, const QString& path, const JournalProgress& progress) {
    return exportJournalCsv(workspace_.unit, range, path, progress);
}

CsvImport JournalCsvService::importCsv(const QString& path, CsvImportMode mode, const JournalProgress& progress) {
    return importJournalCsv(workspace_.unit, path, mode, progress);
}

}  // namespace mdr
