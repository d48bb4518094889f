#include "common/CsvReader.h"

#include "common/Cp932.h"

#include <QFile>
#include <QStringDecoder>

namespace mdr {

namespace {
constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';
constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';
constexpr QChar kCtrlZ = u'\x1A';
}  // namespace

bool CsvRecord::containsNul() const {
    for (const QString& value : values)
        if (value.contains(QChar(u'\0'))) return true;
    return false;
}

QString decodeCsvBytes(const QByteArray& input) {
    // A Ctrl-Z byte that ends the file goes before decoding: the code page would turn it into
    // another character.
    QByteArray bytes = input;
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n' || bytes[end - 1] == ' ')) --end;
    if (end > 0 && bytes[end - 1] == '\x1A') bytes.truncate(end - 1);
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return cp932::decode(bytes);
}

QList<CsvRecord> parseCsv(const QString& source) {
    QStringView text(source);
    // A Ctrl-Z that ends the file, possibly followed by blank lines.
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == kCr || text[end - 1] == kLf || text[end - 1] == u' ')) --end;
    if (end > 0 && text[end - 1] == kCtrlZ) text = text.first(end - 1);

    QList<CsvRecord> records;
    CsvRecord record;
    QString value;
    bool quoted = false;
    bool recordHasContent = false;  // a comma or a quote since the record began
    qint64 line = 1;
    record.lineNumber = 1;

    auto endRecord = [&] {
        if (recordHasContent || !value.trimmed().isEmpty()) {
            record.values << value;
            records << record;
        }
        record = CsvRecord{};
        value.clear();
        recordHasContent = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == kQuote) {
                if (i + 1 < text.size() && text[i + 1] == kQuote) {
                    value += kQuote;
                    ++i;
                } else {
                    quoted = false;
                }
                continue;
            }
            if (c == kCr || c == kLf) {
                if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf) {
                    value += kCr;
                    ++i;
                    value += kLf;
                } else {
                    value += c;
                }
                ++line;
                continue;
            }
            value += c;
            continue;
        }
        if (c == kQuote) {
            quoted = true;
            recordHasContent = true;
        } else if (c == kComma) {
            record.values << value;
            value.clear();
            recordHasContent = true;
        } else if (c == kCr || c == kLf) {
            if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf) ++i;
            endRecord();
            ++line;
            record.lineNumber = line;
        } else {
            value += c;
        }
    }
    endRecord();
    return records;
}

std::optional<QList<CsvRecord>> readCsvFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return parseCsv(decodeCsvBytes(bytes));
}

}  // namespace mdr
