#include "journal/JournalCsv.h"

#include "common/Cp932.h"
#include "common/Money.h"
#include "common/TextRoutines.h"
#include "journal/JournalColumns.h"
#include "journal/VoucherCsv.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace mdr {

namespace {

constexpr qint64 kProgressStep = 4096;
constexpr qsizetype kWriteChunk = 1 << 20;

void report(const JournalProgress& progress, qint64 done, qint64 total) {
    if (progress) progress(done, total);
}

// A text value inside its quotes: a double quote doubled, a line break (which would end the
// line) as a blank.
void appendQuoted(QString& line, const QString& value) {
    line += QLatin1Char('"');
    for (QChar c : value) {
        if (c == QLatin1Char('"')) line += QLatin1String("\"\"");
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) line += QLatin1Char(' ');
        else line += c;
    }
    line += QLatin1Char('"');
}

// Thrown by an insert, with the file's line number it came from.
struct LineFailure {
    qint64 lineNumber;
    DbError error;
};

class Converter {
public:
    QString notice;  // the first conversion error, as the notice shows it

    QVariant operator()(const QString& text, const JournalColumn& column, qint64 lineNumber) {
        using Kind = JournalColumn::Kind;
        if (column.kind == Kind::Text) {
            if (text.isEmpty()) return {};
            return column.width > 0 ? TruncateMB(text, column.width) : text;
        }
        const QString value = text.trimmed();
        if (value.isEmpty()) return {};
        switch (column.kind) {
        case Kind::Integer: {
            bool ok = false;
            const int number = value.toInt(&ok, 10);
            if (ok) return number;
            return fail(kCsvNotAnInteger, text, column, lineNumber);
        }
        case Kind::Money:
            if (std::optional<Money> amount = Money::parse(value)) return amount->toVariant();
            return fail(kCsvNotAnAmount, text, column, lineNumber);
        case Kind::Real: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) return number;
            return fail(kCsvNotANumber, text, column, lineNumber);
        }
        case Kind::Date:
            if (QDate date = parseJournalCsvDate(value); date.isValid()) return date;
            return fail(kCsvNotADate, text, column, lineNumber);
        case Kind::Text:
            break;
        }
        return {};
    }

private:
    QVariant fail(const char* what, const QString& text, const JournalColumn& column, qint64 lineNumber) {
        if (notice.isEmpty())
            notice = QString::fromLatin1(kCsvConversionError) + QLatin1Char('\n') +
                     QString::fromUtf8(what).arg(text).arg(lineNumber).arg(column.name) + QLatin1Char('\n') +
                     QString::fromUtf8(kCsvConversionContinues);
        return {};
    }
};

QString insertStatement(const std::vector<JournalColumn>& columns, qsizetype count, CsvImportMode mode) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    QString sql = QStringLiteral("INSERT INTO denpyou1 (%1) VALUES (%2)")
                      .arg(quotedColumnList(columns, count), marks.join(QLatin1Char(',')));
    if (mode == CsvImportMode::AddOnly) return sql + QStringLiteral(" ON CONFLICT DO NOTHING");
    if (mode == CsvImportMode::AddOverwrite) {
        QStringList assignments;
        for (qsizetype i = 0; i < count; ++i) {
            const QString& name = columns[static_cast<size_t>(i)].name;
            if (name.compare(QLatin1String("SNo"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("Sub_No"), Qt::CaseInsensitive) == 0)
                continue;
            assignments << QStringLiteral("%1=excluded.%1").arg(quoteIdentifier(name));
        }
        if (assignments.isEmpty()) return sql + QStringLiteral(" ON CONFLICT DO NOTHING");
        return sql + QStringLiteral(" ON CONFLICT (SNo, Sub_No) DO UPDATE SET ") + assignments.join(QLatin1Char(','));
    }
    return sql;
}

} // namespace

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

QString decodeJournalCsvFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(QByteArrayView(bytes).sliced(2));
    }
    return cp932::decode(bytes);
}

// --- export ------------------------------------------------------------------------------

CsvExport ExportJournalCsv(const Database& unit, VoucherRange range, const QString& path,
                           const JournalProgress& progress) {
    CsvExport result;
    try {
        const std::vector<JournalColumn> columns = journalColumns(unit);
        if (columns.empty())
            throw DbError(unit.path(), QStringLiteral("denpyou1"), QStringLiteral("the journal table is missing"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            result.outcome = Outcome::error(QString::fromUtf8(kCsvCannotWrite).arg(path));
            return result;
        }

        Statement count = unit.prepare(QStringLiteral("SELECT COUNT(*) FROM denpyou1 where SNo>=:PM1 and SNo<=:PM2"));
        count.bind(":PM1", range.from).bind(":PM2", range.to);
        count.step();
        const qint64 total = count.int64(0);
        report(progress, 0, total);

        QByteArray buffer("\xEF\xBB\xBF");
        buffer.reserve(kWriteChunk + 4096);
        QString line;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) line += QLatin1Char(',');
            appendQuoted(line, columns[c].name);
        }
        line += QLatin1String("\r\n");
        buffer += line.toUtf8();

        Statement rows = unit.prepare(QStringLiteral("Select %1 From denpyou1 where SNo>=:PM1 and SNo<=:PM2 "
                                                     "Order By SNo, Sub_No")
                                          .arg(quotedColumnList(columns)));
        rows.bind(":PM1", range.from).bind(":PM2", range.to);
        const int columnCount = static_cast<int>(columns.size());
        bool written = true;
        while (rows.step()) {
            line.clear();
            for (int c = 0; c < columnCount; ++c) {
                const JournalColumn& column = columns[static_cast<size_t>(c)];
                if (c > 0) line += QLatin1Char(',');
                if (rows.isNull(c)) {
                    if (!column.isNumeric()) line += QLatin1String("\"\"");
                    continue;
                }
                switch (column.kind) {
                case JournalColumn::Kind::Integer:
                case JournalColumn::Kind::Real:
                    line += rows.text(c);
                    break;
                case JournalColumn::Kind::Money:
                    if (std::optional<Money> amount = Money::fromVariant(rows.value(c)))
                        line += amount->toPlainString();
                    else
                        line += rows.text(c);
                    break;
                case JournalColumn::Kind::Date:
                    if (const QDate date = rows.date(c); date.isValid())
                        appendQuoted(line, journalCsvDate(date));
                    else
                        appendQuoted(line, rows.text(c));
                    break;
                case JournalColumn::Kind::Text:
                    appendQuoted(line, rows.text(c));
                    break;
                }
            }
            line += QLatin1String("\r\n");
            buffer += line.toUtf8();
            if (buffer.size() >= kWriteChunk) {
                written = written && file.write(buffer) == buffer.size();
                buffer.clear();
            }
            if (++result.lines % kProgressStep == 0) report(progress, result.lines, total);
        }
        written = written && file.write(buffer) == buffer.size();
        if (!written || !file.commit()) {
            result = CsvExport{Outcome::error(QString::fromUtf8(kCsvCannotWrite).arg(path)), 0};
            return result;
        }
        report(progress, total, total);
        result.outcome = Outcome::information(QString::fromUtf8(kCsvExportDone));
    } catch (const DbError& error) {
        result = CsvExport{Outcome::error(QString::fromUtf8(kCsvExportFailed) + QLatin1Char('\n') + error.message()), 0};
    }
    return result;
}

// --- import ------------------------------------------------------------------------------

CsvImport ImportJournalCsv(const Database& unit, const QString& path, CsvImportMode mode,
                           const JournalProgress& progress) {
    CsvImport result;
    QString text;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.outcome = Outcome::error(QString::fromUtf8(kCsvCannotRead).arg(path));
            return result;
        }
        text = decodeJournalCsvFile(file.readAll());
    }
    const qint64 total = text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);

    qint64 lineNumber = 0;
    try {
        const std::vector<JournalColumn> columns = journalColumns(unit);
        if (columns.empty())
            throw DbError(unit.path(), QStringLiteral("denpyou1"), QStringLiteral("the journal table is missing"));
        Converter convert;
        Transaction transaction(unit);
        if (mode == CsvImportMode::ReplaceAll) unit.exec(QStringLiteral("DELETE FROM denpyou1"));
        report(progress, 0, total);

        qsizetype expected = -1;  // values per line, from line 1
        qsizetype assigned = 0;   // values that have a column
        Statement insert;
        qsizetype position = 0;
        while (position < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), position);
            if (end < 0) end = text.size();
            QStringView view = QStringView(text).sliced(position, end - position);
            if (view.endsWith(QLatin1Char('\r'))) view.chop(1);
            position = end + 1;
            ++lineNumber;
            if (lineNumber % kProgressStep == 0) report(progress, lineNumber, total);

            const QStringList values = splitJournalCsvLine(view.toString());
            if (expected < 0) {
                expected = values.size();
                assigned = std::min<qsizetype>(expected, static_cast<qsizetype>(columns.size()));
                insert = unit.prepare(insertStatement(columns, assigned, mode));
                continue;
            }
            if (values.size() != expected) {
                ++result.skipped;
                continue;
            }
            ++result.accepted;
            for (qsizetype c = 0; c < assigned; ++c)
                insert.bind(static_cast<int>(c + 1), convert(values[c], columns[static_cast<size_t>(c)], lineNumber));
            try {
                insert.run();
            } catch (const DbError& error) {
                throw LineFailure{lineNumber, error};
            }
            result.stored += unit.changes();
        }
        transaction.commit();
        result.conversionNotice = convert.notice;
        result.journalLines = unit.scalar(QStringLiteral("SELECT Count(*) FROM denpyou1")).toLongLong();
        report(progress, total, total);
        result.outcome = Outcome::information(QString::fromUtf8(kCsvImportCount).arg(result.journalLines));
    } catch (const LineFailure& failure) {
        result.outcome = Outcome::error(QString::fromUtf8(kCsvImportFailed) + QLatin1Char('\n') +
                                        QStringLiteral("%1 行目: ").arg(failure.lineNumber) + failure.error.message());
    } catch (const DbError& error) {
        result.outcome = Outcome::error(QString::fromUtf8(kCsvImportFailed) + QLatin1Char('\n') + error.message());
    }
    if (!result.outcome.ok()) result.stored = 0;
    return result;
}

} // namespace mdr
