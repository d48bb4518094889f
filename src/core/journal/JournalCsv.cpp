#include "journal/JournalCsv.h"

#include "common/AtomicFile.h"
#include "common/Cp932.h"
#include "common/CsvReader.h"
#include "common/Limits.h"
#include "common/Money.h"
#include "common/TextRoutines.h"
#include "journal/BulkStatement.h"
#include "journal/JournalColumns.h"
#include "journal/JournalHistory.h"
#include "journal/JournalRebuild.h"
#include "journal/Voucher.h"
#include "journal/VoucherCsv.h"
#include "store/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sqlite3.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace mdr {

namespace {

constexpr qint64 kProgressStep = 4096;
constexpr qsizetype kWriteChunk = 1 << 20;
// Lines stored by one insert statement (40 x 21 values stay far below SQLite's parameter limit).
constexpr int kLinesPerInsert = 40;
// A bounded page cache while importing: the lines go in in the file's order, mostly in the
// order of the journal's keys.
constexpr int kImportCacheKibibytes = 32 * 1024;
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

// Whole numbers written plainly ("-300", "10000"): the common case, read without allocating.
std::optional<qint64> plainInteger(QStringView text, int maxDigits) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative || (!text.isEmpty() && text[0] == u'+')) ++i;
    if (i == text.size() || text.size() - i > maxDigits) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// "yyyy/MM/dd" as the export writes it, as 'yyyy-MM-dd'; empty for any other form.
QString exportedDate(QStringView text) {
    if (text.size() != 10 || text[4] != u'/' || text[7] != u'/') return {};
    const auto year = plainInteger(text.first(4), 4), month = plainInteger(text.sliced(5, 2), 2),
               day = plainInteger(text.sliced(8, 2), 2);
    if (!year || !month || !day || !QDate::isValid(int(*year), int(*month), int(*day))) return {};
    QString iso = text.toString();
    iso[4] = u'-';
    iso[7] = u'-';
    return iso;
}

bool withinJournalYears(int year) { return year >= kJournalFirstYear && year <= kJournalLastYear; }

bool isTaxCategory(const JournalColumn& column) {
    return column.name.compare(QLatin1String("LflgS"), Qt::CaseInsensitive) == 0 ||
           column.name.compare(QLatin1String("RflgS"), Qt::CaseInsensitive) == 0;
}

// Why a data line cannot be stored at all; empty when it can.
QString refusalOf(const CsvRecord& record, qsizetype expected, qsizetype snoColumn, qsizetype subNoColumn,
                  const std::vector<JournalColumn>& columns, qsizetype assigned) {
    if (record.values.size() != expected) return QString::fromUtf8(kCsvWrongValueCount);
    if (record.containsNul()) return QString::fromUtf8(kCsvNulCharacter);
    auto numberIn = [&](qsizetype column, qint64 last) {
        if (column < 0) return true;
        const auto number = plainInteger(QStringView(record.values[column]).trimmed(), 10);
        return number && *number >= 1 && *number <= last;
    };
    if (!numberIn(snoColumn, kMaxVoucherNumber))
        return QString::fromUtf8(kCsvBadVoucherNumber).arg(record.values[snoColumn].trimmed()).arg(kMaxVoucherNumber);
    if (!numberIn(subNoColumn, kVoucherLineCount))
        return QString::fromUtf8(kCsvBadLineNumber).arg(record.values[subNoColumn].trimmed()).arg(kVoucherLineCount);
    // A number too large to be an amount refuses the line; other text converts as below.
    for (qsizetype c = 0; c < assigned; ++c) {
        const JournalColumn& column = columns[static_cast<size_t>(c)];
        if (column.kind != JournalColumn::Kind::Money) continue;
        const QStringView value = QStringView(record.values[c]).trimmed();
        // Whole yen of at most twelve digits are within the limit: the usual case, without parsing.
        if (value.isEmpty() || plainInteger(value, 12)) continue;
        if (Money::exceedsLimit(value.toString()))
            return QString::fromUtf8(kAmountTooLarge) + QStringLiteral("（%1 %2）").arg(column.name, value);
    }
    return {};
}

// Binds file values converted to their columns' types: empty gives NULL, and so does a value
// that cannot be converted, the first of which is kept for the notice.
class Converter {
public:
    QString notice;                // the first conversion error, as the notice shows it
    qint64 clearedCategories = 0;  // tax categories above kLastTaxCategory stored as NULL

    void bind(BulkStatement& insert, int index, const QString& text, const JournalColumn& column, qint64 lineNumber) {
        using Kind = JournalColumn::Kind;
        if (column.kind == Kind::Text) {
            if (text.isEmpty())
                insert.bindNull(index);
            else if (column.width > 0 && text.size() > column.width / 2)
                insert.bindText(index, truncateCp932(text, column.width));
            else
                insert.bindText(index, text);
            return;
        }
        const QStringView value = QStringView(text).trimmed();
        if (value.isEmpty()) {
            insert.bindNull(index);
            return;
        }
        switch (column.kind) {
            case Kind::Integer: {
                std::optional<qint64> number = plainInteger(value, 9);
                if (bool ok = false; !number && ((void)value.toInt(&ok, 10), ok)) number = value.toInt(nullptr, 10);
                if (!number) return fail(insert, index, kCsvNotAnInteger, text, column, lineNumber);
                // A category above the valid ones is cleared, as opening an older unit does.
                if (isTaxCategory(column) && *number > kLastTaxCategory) {
                    ++clearedCategories;
                    return insert.bindNull(index);
                }
                return insert.bindInt64(index, *number);
            }
            case Kind::Money:
                if (const auto yen = plainInteger(value, 12)) return insert.bindInt64(index, *yen);
                if (const std::optional<Money> amount = Money::parse(value.toString())) {
                    if (amount->isWhole()) return insert.bindInt64(index, amount->units() / Money::kScale);
                    return insert.bindDouble(index, amount->toDouble());
                }
                return fail(insert, index, kCsvNotAnAmount, text, column, lineNumber);
            case Kind::Real:
                if (bool ok = false; (void)value.toDouble(&ok), ok) return insert.bindDouble(index, value.toDouble());
                return fail(insert, index, kCsvNotANumber, text, column, lineNumber);
            case Kind::Date:
                if (const QString iso = exportedDate(value); !iso.isEmpty() && withinJournalYears(iso.left(4).toInt()))
                    return insert.bindText(index, iso);
                if (const QDate date = parseJournalCsvDate(value.toString());
                    date.isValid() && withinJournalYears(date.year()))
                    return insert.bindText(index, date.toString(Qt::ISODate));
                return fail(insert, index, kCsvNotADate, text, column, lineNumber);
            case Kind::Text:
                break;
        }
    }

private:
    void fail(BulkStatement& insert, int index, const char* what, const QString& text, const JournalColumn& column,
              qint64 lineNumber) {
        insert.bindNull(index);
        if (notice.isEmpty())
            notice = QString::fromLatin1(kCsvConversionError) + QLatin1Char('\n') +
                     QString::fromUtf8(what).arg(text).arg(lineNumber).arg(column.name) + QLatin1Char('\n') +
                     QString::fromUtf8(kCsvConversionContinues);
    }
};

// The insert of `rows` lines of `count` values each; the mode decides what a line whose
// (SNo, Sub_No) is already there does. Several rows are taken in the order written, so a later
// line of the same statement sees an earlier one as the database would one by one.
QString insertStatement(const QString& table, const std::vector<JournalColumn>& columns, qsizetype count,
                        CsvImportMode mode, int rows) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (int r = 0; r < rows; ++r) values << row;
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                      .arg(quoteIdentifier(table), quotedColumnList(columns, count), values.join(QLatin1Char(',')));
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
        // and written without going through QString. The connection's mutex is held for the
        // pass, so the value accessors need no lock of their own.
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
        sqlite3_mutex* mutex = sqlite3_db_mutex(unit.handle());
        sqlite3_mutex_enter(mutex);
        struct Leave {
            sqlite3_mutex* mutex;
            ~Leave() { sqlite3_mutex_leave(mutex); }
        } leave{mutex};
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
        Converter convert;
        ScopedCacheSize cache(unit, QStringLiteral("main"), kImportCacheKibibytes);
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryImportOperations[static_cast<int>(mode)], true);
        // Replacing: the file's lines make a new journal, which takes the old one's place at the end.
        std::optional<JournalRebuild> rebuild;
        if (mode == CsvImportMode::ReplaceAll) rebuild.emplace(unit);
        const QString table = rebuild ? JournalRebuild::table() : QStringLiteral("denpyou1");
        report(progress, 0, total);

        qsizetype expected = -1;  // values per line, from the header
        qsizetype assigned = 0;   // values that have a column
        qsizetype snoColumn = -1, subNoColumn = -1;
        std::unique_ptr<BulkStatement> single, batch;
        // Accepted lines wait here until a batch of kLinesPerInsert can go in one statement.
        struct Pending {
            qint64 lineNumber;
            QStringList values;
        };
        std::vector<Pending> pending;
        pending.reserve(kLinesPerInsert);
        auto store = [&](BulkStatement& insert, const Pending& line, int row) {
            for (qsizetype c = 0; c < assigned; ++c)
                convert.bind(insert, static_cast<int>(row * assigned + c + 1), line.values[c],
                             columns[static_cast<size_t>(c)], line.lineNumber);
        };
        auto storeOne = [&](const Pending& line) {
            store(*single, line, 0);
            try {
                single->execute();
            } catch (const DbError& error) {
                throw LineFailure{line.lineNumber, error};
            }
            result.stored += unit.changes();
        };
        auto flush = [&] {
            if (pending.size() == static_cast<size_t>(kLinesPerInsert)) {
                for (int row = 0; row < kLinesPerInsert; ++row) store(*batch, pending[static_cast<size_t>(row)], row);
                try {
                    batch->execute();
                    result.stored += unit.changes();
                } catch (const DbError& error) {
                    // The failed statement was undone as a whole; line by line finds the line to name.
                    for (const Pending& line : pending) storeOne(line);
                    throw LineFailure{pending.front().lineNumber, error};
                }
            } else {
                for (const Pending& line : pending) storeOne(line);
            }
            pending.clear();
        };

        qint64 done = 0;
        CsvRecord record;
        auto nextRecord = [&] {
            if (!first.empty()) {
                record = std::move(first.front());
                first.pop_front();
                return true;
            }
            return reader.next(record);
        };
        while (nextRecord()) {
            if (++done % kProgressStep == 0) report(progress, reader.position(), total);
            if (expected < 0) {
                expected = record.values.size();
                assigned = std::min<qsizetype>(expected, static_cast<qsizetype>(columns.size()));
                for (qsizetype c = 0; c < assigned; ++c) {
                    const QString& name = columns[static_cast<size_t>(c)].name;
                    if (name.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0) snoColumn = c;
                    if (name.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0) subNoColumn = c;
                }
                single = std::make_unique<BulkStatement>(unit, insertStatement(table, columns, assigned, mode, 1));
                batch = std::make_unique<BulkStatement>(
                    unit, insertStatement(table, columns, assigned, mode, kLinesPerInsert));
                continue;
            }
            if (const QString reason = refusalOf(record, expected, snoColumn, subNoColumn, columns, assigned);
                !reason.isEmpty()) {
                ++result.skipped;
                result.refusals << QStringLiteral("%1 行目: ").arg(record.lineNumber) + reason;
                continue;
            }
            ++result.accepted;
            pending.push_back({record.lineNumber, std::move(record.values)});
            if (pending.size() == static_cast<size_t>(kLinesPerInsert)) flush();
        }
        if (!reader.errorString().isEmpty()) throw DbError(path, QStringLiteral("read"), reader.errorString());
        flush();
        if (rebuild) {
            single.reset();
            batch.reset();
            rebuild->replaceJournal();
        }
        transaction.commit();
        result.conversionNotice = convert.notice;
        result.clearedCategories = convert.clearedCategories;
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
