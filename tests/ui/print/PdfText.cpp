/*
 * Pulls every stream body out of a PDF, inflating the compressed ones, then builds one
 * glyph-code-to-text table from the streams that hold bfrange entries. A second pass reads each
 * BT…ET text object and turns the hex codes of its Tj operators into text through that table,
 * giving one string per object in file order. The table must be complete before that pass, since
 * codes are looked up across all streams.
 */
#include "ui/print/PdfText.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>
#include <QtEndian>

namespace mdr::print {

QStringList pdfTextRuns(const QByteArray& pdf) {
    QVector<QByteArray> streams;
    // Searching on from the end of the last body skips the "stream" inside "endstream"; a CR LF or
    // LF after the keyword is stepped over.
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at)) {
        qsizetype start = at + 6;
        if (pdf.at(start) == '\r') ++start;
        if (pdf.at(start) == '\n') ++start;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        const QByteArray raw = pdf.mid(start, end - start);
        QByteArray inflated;
        if (raw.startsWith('\x78')) {
            QByteArray sized(4, '\0');
            // qUncompress wants the expected size as four big-endian bytes before the data, so a
            // generous guess is prepended: a 1,000-byte body gives 68,096. A body that does not
            // inflate is kept raw.
            qToBigEndian<quint32>(static_cast<quint32>(raw.size() * 64 + 4096), sized.data());
            inflated = qUncompress(sized + raw);
        }
        streams << (inflated.isEmpty() ? raw : inflated);
        at = end + 9;
    }

    QHash<uint, QString> unicode;
    int maps = 0;
    static const QRegularExpression kRange(
        QStringLiteral("<([0-9A-F]+)> <([0-9A-F]+)> (?:<([0-9A-F]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression kHex(QStringLiteral("<([0-9A-F]+)>"));
    // Four hex digits make one UTF-16 code unit; trailing digits short of four are dropped.
    auto codeUnits = [](const QString& hex) {
        QString text;
        for (int i = 0; i + 4 <= hex.size(); i += 4) text += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
        return text;
    };
    for (const QByteArray& stream : streams) {
        const QString text = QString::fromLatin1(stream);
        if (!text.contains(QStringLiteral("beginbfrange"))) continue;
        ++maps;
        for (const QRegularExpressionMatch& range : kRange.globalMatch(text)) {
            const uint first = range.captured(1).toUInt(nullptr, 16);
            const uint last = range.captured(2).toUInt(nullptr, 16);
            if (!range.captured(3).isEmpty()) {
                const QString start = codeUnits(range.captured(3));
                // A range with a start string counts its last code unit up: with <0010> <0012>
                // <4E00>, code 0x11 maps to U+4E01.
                for (uint code = first; code <= last; ++code)
                    unicode[code] =
                        QString(start.left(start.size() - 1)) + QChar(start.back().unicode() + (code - first));
            } else {
                uint code = first;
                for (const QRegularExpressionMatch& each : kHex.globalMatch(range.captured(4)))
                    unicode[code++] = codeUnits(each.captured(1));
            }
        }
    }
    // Any count other than one comes back as a single message string, so a comparison with the
    // expected texts fails and shows the count.
    if (maps != 1) return {QStringLiteral("%1 ToUnicode maps").arg(maps)};

    QStringList runs;
    static const QRegularExpression kTextObject(QStringLiteral("\\bBT\\b(.*?)\\bET\\b"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kShow(QStringLiteral("<([0-9A-F]+)>\\s*Tj"));
    for (const QByteArray& stream : streams) {
        for (const QRegularExpressionMatch& object : kTextObject.globalMatch(QString::fromLatin1(stream))) {
            QString run;
            for (const QRegularExpressionMatch& show : kShow.globalMatch(object.captured(1))) {
                const QString hex = show.captured(1);
                // Each glyph code is two bytes, four hex digits; a code missing from the table
                // becomes "?".
                for (int i = 0; i + 4 <= hex.size(); i += 4)
                    run += unicode.value(hex.mid(i, 4).toUInt(nullptr, 16), QStringLiteral("?"));
            }
            runs << run;
        }
    }
    return runs;
}

QStringList normalizedTexts(QStringList texts) {
    for (QString& text : texts)
        text = text.normalized(QString::NormalizationForm_KC).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return texts;
}

}  // namespace mdr::print
