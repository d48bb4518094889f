#include "accounts/ChartTemplates.h"

#include "accounts/CsvTableLoader.h"
#include "common/Cp932.h"
#include "store/UnitSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace mdr {

QString templateFileName(int index) { return QStringLiteral("mdrM%1.CSV").arg(index + 1); }

QString templateFolder(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("kamokuM")) + QLatin1Char('/');
}

const QStringList& templateFields() {
    static const QStringList fields = {QStringLiteral("code"), QStringLiteral("科目名"), QStringLiteral("FlgA"),
                                       QStringLiteral("FlgB"), QStringLiteral("FlgC"),   QStringLiteral("FlgE"),
                                       QStringLiteral("FlgD"), QStringLiteral("FlgF")};
    return fields;
}

QStringList splitTemplateLine(const QString& line) {
    const QChar blank(QLatin1Char(' '));
    const qsizetype length = line.size();
    QStringList values;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < length && line.at(i) == blank) ++i;
    };
    skipBlanks();
    if (i == length) return values;
    while (true) {
        QString value;
        bool quoted = false;
        for (; i < length; ++i) {
            QChar ch = line.at(i);
            if (ch == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && (ch == QLatin1Char(',') || ch == blank))
                break;
            else
                value += ch;
        }
        values << value;
        skipBlanks();
        if (i == length) break;
        if (line.at(i) == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            if (i == length) {
                values << QString();
                break;
            }
        }
    }
    return values;
}

int loadChartTemplate(const Database& unit, const QString& programDir, int templateIndex) {
    if (templateIndex < 0 || templateIndex >= kTemplateCount)
        throw std::out_of_range("loadChartTemplate: template index must be 0 to 5");

    const QString file = templateFolder(programDir) + templateFileName(templateIndex);
    if (QFileInfo(file).isFile()) {
        CsvLoadResult loaded = loadCsvIntoTable(unit, file, QStringLiteral("kamoku"), templateFields(), 0);
        return loaded.appended + loaded.updated;
    }

    const QStringList& fields = templateFields();
    QStringList columns;
    for (const QString& field : fields) columns << quoteIdentifier(field);
    Transaction transaction(unit);
    Statement insert = unit.prepare(QStringLiteral("INSERT INTO kamoku (%1) VALUES (%2)")
                                        .arg(columns.join(QLatin1Char(',')),
                                             QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    const QStringList lines = builtInTemplateText(templateIndex).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int stored = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList values = splitTemplateLine(lines[i]);
        for (qsizetype k = 0; k < fields.size(); ++k) {
            bool hasValue = k < values.size() && !values[k].isEmpty();
            insert.bind(static_cast<int>(k + 1), hasValue ? QVariant(values[k]) : QVariant());
        }
        insert.run();
        ++stored;
    }
    transaction.commit();
    return stored;
}

Outcome loadTemplateIntoEmptyChart(const Database& unit, const QString& programDir, int templateIndex) {
    if (!chartIsEmpty(unit)) return Outcome::warning(QString::fromUtf8(kChartNotEmpty));
    try {
        loadChartTemplate(unit, programDir, templateIndex);
    } catch (const DbError& error) {
        return Outcome::error(QString::fromUtf8(kTemplateLoadFailed) + QLatin1Char('\n') + error.message());
    }
    return Outcome::done();
}

std::optional<QString> templateFileText(const QString& programDir, int templateIndex) {
    QFile file(templateFolder(programDir) + templateFileName(templateIndex));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    QString text = cp932::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace mdr
