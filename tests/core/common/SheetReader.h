#pragma once
// Reads back the first worksheet of an .xlsx for tests: cell texts by reference ("B2") and
// column widths. The file is a zip; its members are read with the `unzip` tool when the
// machine has it.

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

namespace mdr::test {

struct SheetCell {
    QString text;
    bool number = false;
};

struct Sheet {
    QMap<QString, SheetCell> cells;  // "A1" -> cell
    QMap<int, double> widths;        // 1-based column -> stored width
    QString text(const QString& ref) const { return cells.value(ref).text; }
    bool isNumber(const QString& ref) const { return cells.value(ref).number; }
};

inline bool hasUnzip() { return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(); }

inline bool startsLikeZip(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "PK";
}

inline QByteArray zipMember(const QString& zipPath, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zipPath, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

// Inline strings and plain values; enough for what our writer produces.
inline Sheet readFirstSheet(const QString& xlsxPath) {
    Sheet sheet;
    QXmlStreamReader xml(zipMember(xlsxPath, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    SheetCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("col")) {
                const int first = xml.attributes().value(QLatin1String("min")).toInt();
                const int last = xml.attributes().value(QLatin1String("max")).toInt();
                const double width = xml.attributes().value(QLatin1String("width")).toDouble();
                for (int column = first; column <= last; ++column) sheet.widths[column] = width;
            } else if (name == QLatin1String("c")) {
                ref = xml.attributes().value(QLatin1String("r")).toString();
                cell = SheetCell{};
                cell.number = xml.attributes().value(QLatin1String("t")).isEmpty();
            } else if (name == QLatin1String("t") || name == QLatin1String("v")) {
                cell.text += xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            sheet.cells.insert(ref, cell);
        }
    }
    return sheet;
}

}  // namespace mdr::test
