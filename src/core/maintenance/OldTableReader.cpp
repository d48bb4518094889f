/*
 * Reads a table file of the previous release whole into memory and turns it into field
 * descriptions and rows of QVariant values. parseHeader checks the header and that the file splits
 * into whole rows. parseFields checks each field description against its type and its place in the
 * row. readOldTable then walks the row slots and decodes each non-null field with fieldValue. Memo
 * and blob values live in a companion .blb file that BlobFile opens only when the first non-empty
 * blob is read; any inconsistency throws OldTableError, so a table is read completely or not at
 * all.
 */
#include "maintenance/OldTableReader.h"

#include "common/Cp932.h"
#include "maintenance/OldTableLayout.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTime>

#include <cmath>
#include <cstring>

namespace mdr {

// what() and text() both read "file name: reason" with only the bare file name, while file_ keeps
// the full path.
OldTableError::OldTableError(const QString& file, const QString& reason)
    : std::runtime_error((QFileInfo(file).fileName() + QStringLiteral(": ") + reason).toStdString()),
      file_(file),
      reason_(reason) {}

QString OldTableError::text() const { return QFileInfo(file_).fileName() + QStringLiteral(": ") + reason_; }

// Returns the first field whose name matches ignoring case, or -1 when none does.
int OldTable::fieldIndex(const QString& fieldName) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace oldtable {

namespace {
constexpr qint64 kJulianDayBeforeDayOne = 1721425;  // 0001-01-01 is day 1
constexpr qint64 kMsPerDay = 86'400'000;
}  // namespace

// Day numbers count 0001-01-01 as day 1, so dayNumber(0001-01-02) is 2 and dateOfDayNumber maps it
// back exactly.
qint64 dayNumber(const QDate& date) { return date.toJulianDay() - kJulianDayBeforeDayOne; }
QDate dateOfDayNumber(qint64 day) { return QDate::fromJulianDay(day + kJulianDayBeforeDayOne); }

QByteArray readWhole(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw OldTableError(file, QStringLiteral("ファイルを開けません"));
    return in.readAll();
}

TableHeader parseHeader(const QString& file, const QByteArray& data) {
    const Bytes bytes{data};
    // The header must be present before any fixed offset in it is read, because Bytes does no
    // bounds checking.
    if (data.size() < kHeaderSize) throw OldTableError(file, QStringLiteral("ファイルが短すぎます"));
    if (bytes.u8(header::kVersion) != kVersion)
        throw OldTableError(file, QStringLiteral("形式の版が違います（%1）").arg(bytes.u8(header::kVersion)));
    if (std::memcmp(data.constData() + header::kSignature, kSignature, sizeof kSignature) != 0)
        throw OldTableError(file, QStringLiteral("ファイルの署名が違います"));
    if (bytes.u8(header::kEncrypted) != 0)
        throw OldTableError(file, QStringLiteral("暗号化されたテーブルは読めません"));

    TableHeader head;
    head.recordLength = bytes.u16(header::kRecordLength);
    head.fieldCount = bytes.u16(header::kFieldCount);
    head.blobFieldCount = bytes.u16(header::kBlobFieldCount);
    head.blobBlockSize = bytes.u32(header::kBlobBlockSize);
    head.recordCount = bytes.u32(header::kRecordCount);
    head.nextEndingRecord = bytes.u32(header::kNextEndingRecord);
    if (head.fieldCount < 1 || head.fieldCount > kMaxFields)
        throw OldTableError(file, QStringLiteral("フィールド数が正しくありません（%1）").arg(head.fieldCount));
    if (head.recordLength <= kRowHeaderSize)
        throw OldTableError(file, QStringLiteral("行の長さが正しくありません（%1）").arg(head.recordLength));
    // Rows start after the header and one fixed-size description per field. This size check also
    // keeps parseFields' reads inside the buffer.
    head.rowsStart = qint64(kHeaderSize) + qint64(kFieldDescriptionSize) * head.fieldCount;
    if (data.size() < head.rowsStart) throw OldTableError(file, QStringLiteral("フィールド定義の途中で切れています"));

    const qint64 rowBytes = data.size() - head.rowsStart;
    // For example, with a record length of 100, 300 row bytes give 3 slots, while 250 bytes are
    // rejected as a cut row.
    if (rowBytes % head.recordLength != 0) throw OldTableError(file, QStringLiteral("行の途中で切れています"));
    head.slotCount = rowBytes / head.recordLength;
    // The header's next ending record lies one past the last slot, so 3 slots need it to be 4.
    // Testing for 0 first keeps the unsigned subtraction from wrapping.
    if (head.nextEndingRecord < 1 || head.nextEndingRecord - 1 != head.slotCount)
        throw OldTableError(file, QStringLiteral("行数がヘッダーと合いません（ヘッダー %1 行、ファイル %2 行）")
                                      .arg(qint64(head.nextEndingRecord) - 1)
                                      .arg(head.slotCount));
    return head;
}

namespace {

// The data size each type must have; 0 when any size will do.
int expectedDataSize(const OldField& f) {
    // A negative result marks a data type that parseFields refuses. Strings need one byte beyond
    // their length, and wide strings two per character plus one.
    switch (f.dataType) {
        case kString:
            if (f.subType == kSubGuid) return 39;
            if (f.subType == kSubWideString) return 2 * f.length + 1;
            return f.length + 1;
        case kDate:
        case kTime:
        case kInteger:
            return 4;
        case kBlob:
            return 8;
        case kBoolean:
        case kSmallInt:
        case kWord:
            return 2;
        case kLargeInt:
        case kFloat:
        case kTimeStamp:
            return 8;
        case kBcd:
            return 34;
        case kBytes:
            return f.length;
        default:
            return -1;
    }
}

}  // namespace

QVector<OldField> parseFields(const QString& file, const QByteArray& data, const TableHeader& head) {
    const Bytes bytes{data};
    QVector<OldField> fields;
    fields.reserve(head.fieldCount);
    int blobs = 0;
    // The first field starts right after the row header, and each later one must start where the
    // previous one ended.
    int nextOffset = kRowHeaderSize;
    for (int i = 0; i < head.fieldCount; ++i) {
        const qint64 at = kHeaderSize + qint64(i) * kFieldDescriptionSize;
        OldField f;
        f.number = bytes.u16(at + field::kNumber);
        const int nameLength = bytes.u8(at + field::kName);
        // The name is a length byte followed by that many CP932 bytes.
        if (nameLength > 60) throw OldTableError(file, QStringLiteral("フィールド %1 の名前が壊れています").arg(i + 1));
        f.name = cp932::decode(data.mid(at + field::kName + 1, nameLength));
        f.dataType = bytes.u8(at + field::kDataType);
        f.subType = bytes.u8(at + field::kSubType);
        f.length = bytes.u16(at + field::kLength);
        f.decimals = bytes.u8(at + field::kDecimals);
        f.dataSize = bytes.u16(at + field::kDataSize);
        f.offset = bytes.u16(at + field::kOffset);
        f.compression = bytes.u8(at + field::kCompression);
        f.hidden = bytes.u8(at + field::kHidden) != 0;
        const QString which = QStringLiteral("フィールド %1（%2）").arg(i + 1).arg(f.name);
        const int expected = expectedDataSize(f);
        if (expected < 0)
            throw OldTableError(file,
                                which + QStringLiteral(" の型 %1/%2 は読めません").arg(f.dataType).arg(f.subType));
        // The size must match the type exactly and be non-zero, so a zero-length bytes field is
        // refused as well.
        if (f.dataSize != expected || f.dataSize == 0)
            throw OldTableError(file, which + QStringLiteral(" の長さが型と合いません"));
        // Fields follow one another: a null flag, then the data.
        if (f.offset != nextOffset || qint64(f.offset) + 1 + f.dataSize > head.recordLength)
            throw OldTableError(file, which + QStringLiteral(" の位置が行の外か、ずれています"));
        // For example, a 4-byte integer at offset 10 has its null flag at 10 and its data at
        // 11–14, so the next field must start at 15.
        nextOffset = f.offset + 1 + f.dataSize;
        if (f.isBlob()) ++blobs;
        fields << f;
    }
    if (blobs != head.blobFieldCount)
        throw OldTableError(file, QStringLiteral("メモ・BLOBフィールドの数がヘッダーと合いません"));
    return fields;
}

}  // namespace oldtable

namespace {

using namespace oldtable;

// The blob file, read once, and the chains of blocks in it.
class BlobFile {
public:
    BlobFile(QString datFile, const TableHeader& head) : datFile_(std::move(datFile)), head_(head) {}

    // Follows the chain from firstBlock; block n sits after the header plus n−1 block sizes. In
    // each block the i32 at +4 is the next block, the u16 at +8 the bytes it carries, and the i32
    // at +10 a signature that must equal the row's. In the first block only, the i32 at +14 gives
    // the total length.
    QByteArray read(const OldField& f, qint32 firstBlock, qint32 signature) {
        load();
        const Bytes bytes{data_};
        const qint64 blockSize = head_.blobBlockSize;
        const qint64 blocks = (data_.size() - kHeaderSize) / blockSize;
        const qint64 payloadMax = blockSize - kBlobBlockHeaderSize;
        QByteArray out;
        qint64 total = -1;
        QSet<qint64> seen;
        qint64 block = firstBlock;
        while (true) {
            if (block < 1 || block > blocks)
                throw error(f, QStringLiteral("ブロック %1 がファイルの外です").arg(block));
            // The set of visited blocks stops a chain that loops back on itself instead of reading
            // forever.
            if (seen.contains(block)) throw error(f, QStringLiteral("ブロックの連鎖が輪になっています"));
            seen.insert(block);
            const qint64 at = kHeaderSize + (block - 1) * blockSize;
            const qint32 next = bytes.i32(at + 4);
            const qint64 length = bytes.u16(at + 8);
            if (bytes.i32(at + 10) != signature) throw error(f, QStringLiteral("ブロックの署名が合いません"));
            if (total < 0) {
                total = bytes.i32(at + 14);
                // The total may not exceed what all blocks of the file could hold, which caps the
                // output before anything is appended.
                if (total < 0 || total > payloadMax * blocks) throw error(f, QStringLiteral("長さが正しくありません"));
            }
            if (length > payloadMax || out.size() + length > total)
                throw error(f, QStringLiteral("ブロックの長さが正しくありません"));
            out.append(data_.constData() + at + kBlobBlockHeaderSize, length);
            // For example, a total of 1000 with 400 payload bytes per block takes three blocks of
            // 400, 400 and 200. Reading stops once the total is reached, even if a next link
            // remains.
            if (out.size() == total) break;
            if (next == 0) throw error(f, QStringLiteral("途中で切れています"));
            block = next;
        }
        if (f.compression > 0) {
            // Inflate a zlib stream; Qt's routine wants the expected size in front (a hint only).
            QByteArray framed(4, '\0');
            framed.append(out);
            QByteArray plain = qUncompress(framed);
            if (plain.isEmpty() && !out.isEmpty()) throw error(f, QStringLiteral("圧縮データを展開できません"));
            return plain;
        }
        return out;
    }

private:
    // Loaded on first use, so a table whose blob fields are all empty or null never needs the .blb
    // file.
    void load() {
        if (loaded_) return;
        loaded_ = true;
        // Replaces the last four characters of the .dat path, so "ACCT.dat" gives "ACCT.blb". When
        // that name is absent, a case-insensitive match in the same folder is used, the last one
        // listed winning.
        file_ = datFile_.left(datFile_.size() - 4) + QStringLiteral(".blb");
        if (!QFileInfo::exists(file_)) {
            // A file name in another case, as Windows would find it.
            const QFileInfo info(datFile_);
            const QString stem = info.completeBaseName();
            for (const QString& entry : info.dir().entryList(QDir::Files))
                if (entry.compare(stem + QStringLiteral(".blb"), Qt::CaseInsensitive) == 0)
                    file_ = info.dir().filePath(entry);
        }
        if (!QFileInfo::exists(file_))
            throw OldTableError(datFile_, QStringLiteral("メモ・BLOBのファイルがありません"));
        data_ = readWhole(file_);
        // The block size must leave room for payload after the block header and be at most 1 MiB.
        // This also keeps the block count in read from dividing by zero.
        if (head_.blobBlockSize <= kBlobBlockHeaderSize || head_.blobBlockSize > (1u << 20))
            throw OldTableError(file_, QStringLiteral("ブロックの大きさが正しくありません"));
        if (data_.size() < kHeaderSize) throw OldTableError(file_, QStringLiteral("ファイルが短すぎます"));
    }

    OldTableError error(const OldField& f, const QString& what) const {
        return OldTableError(file_, QStringLiteral("フィールド %1 のデータ：").arg(f.name) + what);
    }

    QString datFile_;
    TableHeader head_;
    bool loaded_ = false;
    QString file_;
    QByteArray data_;
};

// For example, bytes 03 01 12 30 give three digits 1, 2, 3 with one decimal and no sign: 123 / 10
// = 12.3. At most 64 digits fit the 32 digit bytes after the two leading bytes of the 34-byte
// field.
QVariant bcdValue(const QString& file, const OldField& f, const char* p) {
    // Byte 0 the number of digits, byte 1 the sign (bit 7) and the decimals (bits 0-5), then the
    // digits packed two to a byte, the high nibble first.
    const int precision = static_cast<unsigned char>(p[0]);
    const int scale = static_cast<unsigned char>(p[1]) & 0x3f;
    const bool negative = (static_cast<unsigned char>(p[1]) & 0x80) != 0;
    if (precision > 64 || scale > precision)
        throw OldTableError(file, QStringLiteral("フィールド %1 の数値が壊れています").arg(f.name));
    double value = 0;
    for (int i = 0; i < precision; ++i) {
        const unsigned char byte = static_cast<unsigned char>(p[2 + i / 2]);
        const int digit = (i % 2 == 0) ? (byte >> 4) : (byte & 0x0f);
        if (digit > 9) throw OldTableError(file, QStringLiteral("フィールド %1 の数値が壊れています").arg(f.name));
        value = value * 10 + digit;
    }
    value /= std::pow(10.0, scale);
    return negative ? -value : value;
}

QVariant fieldValue(const QString& file, const OldField& f, const char* p, BlobFile& blobs) {
    // Bytes is bounded here by the field's data size, which parseFields matched to the type, so
    // each fixed read stays inside the field.
    const Bytes bytes{QByteArray::fromRawData(p, f.dataSize)};
    switch (f.dataType) {
        case kString: {
            if (f.subType == kSubWideString) {
                int units = 0;
                while (units < f.length && (p[2 * units] != 0 || p[2 * units + 1] != 0)) ++units;
                return QString::fromUtf16(reinterpret_cast<const char16_t*>(QByteArray(p, 2 * units).constData()),
                                          units);
            }
            // A narrow string ends at its first NUL or at the end of the field, and is then
            // decoded from CP932.
            const qsizetype n = qstrnlen(p, f.dataSize);
            return cp932::decode(QByteArray(p, n));
        }
        case kDate: {
            const QDate date = dateOfDayNumber(bytes.i32(0));
            if (!date.isValid())
                throw OldTableError(file, QStringLiteral("フィールド %1 の日付が正しくありません").arg(f.name));
            return date;
        }
        case kTime: {
            const qint32 ms = bytes.i32(0);
            if (ms < 0 || ms >= kMsPerDay)
                throw OldTableError(file, QStringLiteral("フィールド %1 の時刻が正しくありません").arg(f.name));
            return QTime::fromMSecsSinceStartOfDay(ms);
        }
        case kTimeStamp: {
            const double v = bytes.f64(0);
            // The value counts milliseconds from the start of day number 0, so day 1 begins at one
            // day's worth. For example, 2 × 86,400,000 + 3,600,000 gives day 2 at 01:00, which is
            // 0001-01-02 01:00.
            if (!std::isfinite(v) || v < kMsPerDay || v > 3'652'059.0 * kMsPerDay)
                throw OldTableError(file, QStringLiteral("フィールド %1 の日時が正しくありません").arg(f.name));
            const qint64 total = static_cast<qint64>(std::llround(v));
            const qint64 day = total / kMsPerDay;
            return QDateTime(dateOfDayNumber(day),
                             QTime::fromMSecsSinceStartOfDay(static_cast<int>(total % kMsPerDay)));
        }
        case kBoolean:
            return bytes.u16(0) != 0;
        case kSmallInt:
            // SmallInt is sign-extended through qint16 and Word stays unsigned; every integer kind
            // comes back as qint64.
            return qint64(static_cast<qint16>(bytes.u16(0)));
        case kWord:
            return qint64(bytes.u16(0));
        case kInteger:
            return qint64(bytes.i32(0));
        case kLargeInt:
            return bytes.i64(0);
        case kFloat: {
            const double v = bytes.f64(0);
            if (!std::isfinite(v))
                throw OldTableError(file, QStringLiteral("フィールド %1 の数値が壊れています").arg(f.name));
            return v;
        }
        case kBcd:
            return bcdValue(file, f, p);
        case kBytes:
            return QByteArray(p, f.dataSize);
        case kBlob: {
            const qint32 first = bytes.i32(0);
            // Block 0 means no data: an empty QString for memo fields, an empty QByteArray
            // otherwise. The i32 after the block number is the signature every block of the chain
            // must carry.
            if (first == 0) return f.subType == kSubMemo ? QVariant(QString()) : QVariant(QByteArray());
            const QByteArray data = blobs.read(f, first, bytes.i32(4));
            if (f.subType == kSubMemo) return cp932::decode(data);
            return data;
        }
        default:
            break;
    }
    throw OldTableError(file, QStringLiteral("フィールド %1 の型は読めません").arg(f.name));
}

}  // namespace

// Checks the header and field descriptions without reading rows or the blob file.
QVector<OldField> readOldFields(const QString& datFile) {
    const QByteArray data = readWhole(datFile);
    return parseFields(datFile, data, parseHeader(datFile, data));
}

OldTable readOldTable(const QString& datFile) {
    const QByteArray data = readWhole(datFile);
    const TableHeader head = parseHeader(datFile, data);
    OldTable table;
    table.name = QFileInfo(datFile).completeBaseName();
    table.fields = parseFields(datFile, data, head);
    BlobFile blobs(datFile, head);
    const Bytes bytes{data};
    // Slots are numbered from 1. A status byte of 1 skips the slot, 0 marks a row to read, and
    // anything else fails the whole table.
    for (qint64 slot = 1; slot <= head.slotCount; ++slot) {
        const qint64 at = head.rowsStart + (slot - 1) * head.recordLength;
        const quint8 status = bytes.u8(at);
        if (status == 1) continue;
        if (status != 0) throw OldTableError(datFile, QStringLiteral("行 %1 の状態が正しくありません").arg(slot));
        OldRow row;
        row.slot = static_cast<int>(slot);
        // The u32 at +5 of the row becomes recordId; the slot number is kept beside it.
        row.recordId = bytes.u32(at + 5);
        row.values.reserve(table.fields.size());
        for (const OldField& f : table.fields) {
            // Each field's first byte is its null flag: 0 gives a null QVariant, and 1 a value
            // decoded from the bytes after it.
            const quint8 flag = bytes.u8(at + f.offset);
            if (flag == 0) {
                row.values << QVariant();
                continue;
            }
            if (flag != 1)
                throw OldTableError(datFile, QStringLiteral("行 %1 の NULL 標識が正しくありません").arg(slot));
            row.values << fieldValue(datFile, f, data.constData() + at + f.offset + 1, blobs);
        }
        table.rows << std::move(row);
    }
    // Only rows actually read are counted, so the skipped slots must make up exactly the
    // difference between the slot count and the header's record count.
    if (table.rows.size() != qint64(head.recordCount))
        throw OldTableError(datFile,
                            QStringLiteral("有効な行の数がヘッダーと合いません（ヘッダー %1 行、ファイル %2 行）")
                                .arg(head.recordCount)
                                .arg(table.rows.size()));
    return table;
}

}  // namespace mdr
