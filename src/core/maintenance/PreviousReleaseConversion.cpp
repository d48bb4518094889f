#include "maintenance/PreviousReleaseConversion.h"

#include "common/FileCopy.h"
#include "journal/JournalHistory.h"
#include "maintenance/OldTableReader.h"
#include "store/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace mdr {

namespace {

constexpr char kLoaded[] = "%1：%2 件";
constexpr char kSkipped[] = "%1：読み込みませんでした（%2）";
constexpr char kFailed[] = "%1：変換できませんでした（%2）";
constexpr char kNoSuchTable[] = "変換先にテーブル %1 がありません";
constexpr char kTooManyFields[] = "フィールドが %1 個あり、変換先の列 %2 個より多いです";

// A value as the unit's tables keep it: dates as 'YYYY-MM-DD', a time stamp without time of day
// as its date, numbers as numbers.
QVariant storedValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime stamp = value.toDateTime();
            if (stamp.time() == QTime(0, 0)) return stamp.date();
            return stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        default:
            return value;
    }
}

// The unit's own spelling of a table name, or empty when the unit has no such table.
QString unitTableName(const Database& unit, const QString& name) {
    Statement statement = unit.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = :name COLLATE NOCASE"));
    statement.bind(":name", name);
    return statement.step() ? statement.text(0) : QString();
}

ConvertedTable loadTable(const Database& unit, const QString& datFile) {
    ConvertedTable result;
    result.file = QFileInfo(datFile).fileName();
    const QString table = unitTableName(unit, QFileInfo(datFile).completeBaseName());
    if (table.isEmpty()) {
        result.status = ConvertedTable::Status::Skipped;
        result.reason = QString::fromUtf8(kNoSuchTable).arg(QFileInfo(datFile).completeBaseName());
        return result;
    }
    result.status = ConvertedTable::Status::Failed;
    try {
        const OldTable source = readOldTable(datFile);
        const QStringList columns = unit.columnNames(table);
        if (source.fields.size() > columns.size()) {
            result.reason = QString::fromUtf8(kTooManyFields).arg(source.fields.size()).arg(columns.size());
            return result;
        }
        QStringList names;
        QStringList marks;
        for (int i = 0; i < source.fields.size(); ++i) {
            names << quoteIdentifier(columns[i]);
            marks << QStringLiteral("?");
        }
        Transaction transaction(unit);
        HistoryScope history(unit, kHistoryConversion, true);
        unit.exec(QStringLiteral("DELETE FROM ") + quoteIdentifier(table));
        Statement insert =
            unit.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const OldRow& row : source.rows) {
            for (int i = 0; i < row.values.size(); ++i) insert.bind(i + 1, storedValue(row.values[i]));
            insert.run();
        }
        transaction.commit();
        result.status = ConvertedTable::Status::Converted;
        result.rows = static_cast<int>(source.rows.size());
    } catch (const OldTableError& error) {
        result.reason = error.reason();
    } catch (const DbError& error) {
        const QString plain = error.plainReason();
        result.reason = plain.isEmpty() ? error.message() : plain;
    }
    return result;
}

}  // namespace

QString ConvertedTable::line() const {
    switch (status) {
        case Status::Converted:
            return QString::fromUtf8(kLoaded).arg(file).arg(rows);
        case Status::Skipped:
            return QString::fromUtf8(kSkipped).arg(file, reason);
        case Status::Failed:
            break;
    }
    return QString::fromUtf8(kFailed).arg(file, reason);
}

bool ConversionResult::anyFailed() const {
    for (const ConvertedTable& table : tables)
        if (table.status == ConvertedTable::Status::Failed) return true;
    return false;
}

PreviousReleaseConversion::PreviousReleaseConversion(Workspace& workspace) : workspace_(workspace) {}

ConversionResult PreviousReleaseConversion::run(const QString& sourceFolder,
                                                const std::function<void(const QStringList& files)>& found) const {
    ConversionResult result;
    if (sourceFolder.trimmed().isEmpty()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kConversionChooseFolder));
        return result;
    }
    if (!workspace_.unit.isOpen()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kConversionNoUnit));
        return result;
    }
    QString source = QDir::fromNativeSeparators(sourceFolder.trimmed());
    while (source.size() > 1 && source.endsWith(QLatin1Char('/'))) source.chop(1);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kConversionWrongFolder));
        return result;
    }

    // Everything is read from a working copy, removed again however the run ends.
    const QString temp = workspace_.state.programDir + QStringLiteral("/temp");
    const QString working = temp + QLatin1Char('/') + sourceInfo.fileName();
    QDir(working).removeRecursively();
    struct Cleanup {
        QString folder;
        QString temp;
        ~Cleanup() {
            QDir(folder).removeRecursively();
            QDir().rmdir(temp);  // only when empty
        }
    } cleanup{working, temp};
    if (!copyFolder(source, temp)) {
        result.outcome = Outcome::error(QString::fromUtf8(kConversionCopyFailed));
        return result;
    }

    QStringList files;
    const QFileInfoList entries = QDir(working).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        if (entry.suffix().compare(QStringLiteral("dat"), Qt::CaseInsensitive) == 0) files << entry.fileName();
    if (files.isEmpty()) {
        result.outcome = Outcome::warning(QString::fromUtf8(kConversionWrongFolder));
        return result;
    }
    if (found) found(files);

    for (const QString& file : files) result.tables << loadTable(workspace_.unit, working + QLatin1Char('/') + file);

    if (!result.anyFailed()) {
        result.outcome = Outcome::information(QString::fromUtf8(kConversionDone));
        return result;
    }
    QStringList lines{QString::fromUtf8(kConversionSomeFailed)};
    for (const ConvertedTable& table : result.tables)
        if (table.status == ConvertedTable::Status::Failed) lines << table.line();
    result.outcome = Outcome::warning(lines.join(QLatin1Char('\n')));
    return result;
}

}  // namespace mdr
