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
constexpr qint64 kChunkBytes = 256 * 1024;

bool isBlank(QChar c) { return c == kCr || c == kLf || c == u' '; }

// Where the bytes end once a final Ctrl-Z (with blanks after it) is left out.
qsizetype endBeforeCtrlZ(QByteArrayView bytes) {
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n' || bytes[end - 1] == ' ')) --end;
    return end > 0 && bytes[end - 1] == '\x1A' ? end - 1 : bytes.size();
}
}  // namespace

bool CsvRecord::containsNul() const {
    for (const QString& value : values)
        if (value.contains(QChar(u'\0'))) return true;
    return false;
}

QString decodeCsvBytes(const QByteArray& input) {
    // A Ctrl-Z byte that ends the file goes before decoding: the code page would turn it into
    // another character.
    const QByteArrayView bytes = QByteArrayView(input).first(endBeforeCtrlZ(input));
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(bytes.sliced(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return cp932::decode(bytes.toByteArray());
}

// --- CsvParser -----------------------------------------------------------------------------

void CsvParser::feed(QStringView piece, bool last, const std::function<void(CsvRecord&&)>& take) {
    QString joined;
    QStringView text = piece;
    if (!held_.isEmpty()) {
        joined.reserve(held_.size() + piece.size());
        joined += held_;
        joined += piece;
        held_.clear();
        text = joined;
    }
    if (last) {
        // A Ctrl-Z that ends the file, possibly followed by blank lines.
        qsizetype end = text.size();
        while (end > 0 && isBlank(text[end - 1])) --end;
        if (end > 0 && text[end - 1] == kCtrlZ) text = text.first(end - 1);
    } else {
        // What may still turn out to be that end, or needs the next character (quotes that may
        // be doubled, a CR that may be followed by LF), waits for the next piece.
        qsizetype end = text.size();
        while (end > 0 && isBlank(text[end - 1])) --end;
        if (end > 0 && text[end - 1] == kCtrlZ) --end;
        while (end > 0 && text[end - 1] == kQuote) --end;  // a run of quotes pairs up only whole
        held_ = text.sliced(end).toString();
        text = text.first(end);
    }

    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // The run of ordinary characters up to the next one that means something here.
        qsizetype run = i;
        if (quoted_) {
            while (run < size && text[run] != kQuote && text[run] != kCr && text[run] != kLf) ++run;
        } else {
            while (run < size && text[run] != kQuote && text[run] != kComma && text[run] != kCr && text[run] != kLf)
                ++run;
        }
        if (run > i) value_ += text.sliced(i, run - i);
        i = run;
        if (i == size) break;
        const QChar c = text[i++];
        if (quoted_) {
            if (c == kQuote) {
                if (i < size && text[i] == kQuote) {
                    value_ += kQuote;
                    ++i;
                } else {
                    quoted_ = false;
                }
            } else {  // a line break inside the quotes belongs to the value
                value_ += c;
                if (c == kCr && i < size && text[i] == kLf) {
                    value_ += kLf;
                    ++i;
                }
                ++line_;
            }
            continue;
        }
        if (c == kQuote) {
            quoted_ = true;
            recordHasContent_ = true;
        } else if (c == kComma) {
            record_.values << value_;
            value_.clear();
            recordHasContent_ = true;
        } else {  // CR or LF
            if (c == kCr && i < size && text[i] == kLf) ++i;
            endRecord(take);
            ++line_;
            record_.lineNumber = line_;
        }
    }
    if (last) endRecord(take);
}

void CsvParser::endRecord(const std::function<void(CsvRecord&&)>& take) {
    const qsizetype values = record_.values.size() + 1;
    if (recordHasContent_ || !value_.trimmed().isEmpty()) {
        record_.values << value_;
        take(std::move(record_));
    }
    record_ = CsvRecord{};
    record_.lineNumber = line_;
    record_.values.reserve(values);  // the next record most likely has as many
    value_.clear();
    recordHasContent_ = false;
}

QList<CsvRecord> parseCsv(const QString& source) {
    QList<CsvRecord> records;
    CsvParser().feed(source, true, [&](CsvRecord&& record) { records << std::move(record); });
    return records;
}

// --- CsvFileReader -------------------------------------------------------------------------

struct CsvFileReader::Source {
    QFile file;
    qint64 end = 0;  // the bytes read: the file up to a final Ctrl-Z
    std::optional<QStringDecoder> decoder;
    QString whole;  // a CP932 file, decoded at once
    bool finished = false;
};

CsvFileReader::CsvFileReader(const QString& path) : source_(std::make_unique<Source>()) {
    source_->file.setFileName(path);
}

CsvFileReader::~CsvFileReader() = default;

bool CsvFileReader::fail() {
    error_ = source_->file.errorString();
    return false;
}

bool CsvFileReader::open() {
    QFile& file = source_->file;
    if (!file.open(QIODevice::ReadOnly)) return fail();
    size_ = file.size();
    // The end: the last bytes tell whether the file ends in a Ctrl-Z.
    const qint64 tailStart = std::max<qint64>(0, size_ - 64 * 1024);
    if (!file.seek(tailStart)) return fail();
    const QByteArray tail = file.read(size_ - tailStart);
    if (file.error() != QFileDevice::NoError) return fail();
    source_->end = tailStart + endBeforeCtrlZ(tail);

    if (!file.seek(0)) return fail();
    const QByteArray mark = file.peek(3);
    if (mark.startsWith("\xEF\xBB\xBF")) {
        source_->decoder.emplace(QStringConverter::Utf8);
        file.seek(3);
    } else if (mark.startsWith("\xFF\xFE") || mark.startsWith("\xFE\xFF")) {
        source_->decoder.emplace(mark.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        file.seek(2);
    } else {
        // Without a mark the file is UTF-8 only when all of it is.
        QStringDecoder check(QStringConverter::Utf8);
        for (qint64 at = 0; at < source_->end && !check.hasError();) {
            const QByteArray chunk = file.read(std::min(kChunkBytes, source_->end - at));
            if (chunk.isEmpty()) return fail();
            at += chunk.size();
            const QString decoded = check.decode(chunk);
        }
        if (file.error() != QFileDevice::NoError) return fail();
        file.seek(0);
        if (!check.hasError()) {
            source_->decoder.emplace(QStringConverter::Utf8);
        } else {
            const QByteArray bytes = file.read(source_->end);
            if (file.error() != QFileDevice::NoError) return fail();
            source_->whole = cp932::decode(bytes);
        }
    }
    return true;
}

bool CsvFileReader::next(CsvRecord& record) {
    while (ready_.empty()) {
        if (source_->finished) return false;
        auto take = [this](CsvRecord&& r) { ready_.push_back(std::move(r)); };
        if (!source_->decoder) {
            parser_.feed(source_->whole, true, take);
            source_->whole.clear();
            source_->finished = true;
            continue;
        }
        QFile& file = source_->file;
        const qint64 left = source_->end - file.pos();
        const QByteArray chunk = left > 0 ? file.read(std::min(kChunkBytes, left)) : QByteArray();
        if (file.error() != QFileDevice::NoError) return fail();
        const bool last = file.pos() >= source_->end || chunk.isEmpty();
        const QString text = (*source_->decoder)(chunk);
        parser_.feed(text, last, take);
        if (last) source_->finished = true;
    }
    record = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

qint64 CsvFileReader::position() const {
    if (source_->decoder) return source_->file.pos();
    return source_->finished ? source_->end : 0;
}

std::optional<QList<CsvRecord>> readCsvFile(const QString& path, QString* error) {
    CsvFileReader reader(path);
    QList<CsvRecord> records;
    if (reader.open()) {
        CsvRecord record;
        while (reader.next(record)) records << std::move(record);
    }
    if (!reader.errorString().isEmpty()) {
        if (error) *error = reader.errorString();
        return std::nullopt;
    }
    return records;
}

}  // namespace mdr
