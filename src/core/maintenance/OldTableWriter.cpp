/*
 * Writes table files in the previous release's layout and edits single rows of existing ones in
 * place. writeOldTable lays out the fields, encodes every row with encodeFixed or, for blob
 * fields, with BlobBuilder chains, stamps each row with rowHash, then writes the ".dat" file and,
 * when there are blob fields or indexes, the ".blb" and ".idx" files. OldTableWriter reads the
 * whole table through the layout parsers and checks the slot, the row's deleted flag and the index
 * file. Only after those checks does it rewrite the bytes it touched. Its check methods run the
 * same path and return before the file is opened for writing.
 */
#include "maintenance/OldTableWriter.h"

#include "common/Cp932.h"
#include "maintenance/OldTableLayout.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <cmath>

namespace mdr {

using namespace oldtable;

namespace {

constexpr double kDayNumberOfZeroDate = 693594.0;  // 1899-12-30

// Cuts the last four characters, taken to be ".dat", and appends the extension: "data/t.dat" with
// ".blb" gives "data/t.blb".
QString siblingFile(const QString& datFile, const char* extension) {
    return datFile.left(datFile.size() - 4) + QLatin1String(extension);
}

// The file is truncated on open, so no tail of an older, longer file remains; a failed open or a
// short write throws OldTableError naming the file.
void writeFile(const QString& file, const QByteArray& data) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size())
        throw OldTableError(file, QStringLiteral("書き込めません"));
}

// Length-prefixed text: one count byte at at, then at most capacity CP932 bytes, so the buffer
// must hold at+1+capacity bytes.
void putShortString(QByteArray& data, qint64 at, const QString& text, int capacity) {
    const QByteArray bytes = cp932::encode(text).left(capacity);
    put<quint8>(data, at, static_cast<quint8>(bytes.size()));
    std::memcpy(data.data() + at + 1, bytes.constData(), bytes.size());
}

// Bytes a field takes in the row after its null flag. A string of length 10 takes 11, keeping one
// byte for a terminating zero; a wide string of length 10 takes 21; a GUID takes 39. A blob takes
// 8, holding its first block and chain signature; unlisted types take their length.
int dataSizeOf(const OldFieldDefinition& f) {
    switch (f.dataType) {
        case kString:
            return f.subType == kSubGuid ? 39 : f.subType == kSubWideString ? 2 * f.length + 1 : f.length + 1;
        case kDate:
        case kTime:
        case kInteger:
            return 4;
        case kBoolean:
        case kSmallInt:
        case kWord:
            return 2;
        case kBlob:
        case kLargeInt:
        case kFloat:
        case kTimeStamp:
            return 8;
        case kBcd:
            return 34;
        default:
            return f.length;
    }
}

// Writes the value of a fixed-length field into its data bytes (zeroed before). False when the
// value is NULL (an empty string included); throws when it does not fit.
bool encodeFixed(const QString& file, const OldField& f, const QVariant& value, char* out) {
    // NULL or invalid values write nothing and report absent, so the caller sets the flag byte to
    // 0.
    if (!value.isValid() || value.isNull()) return false;
    // The value is encoded into a scratch buffer and copied out only at the end, so a throw leaves
    // out unchanged.
    QByteArray buffer(f.dataSize, '\0');
    auto refuse = [&](const QString& why) {
        return OldTableError(file, QStringLiteral("フィールド %1 に書けません：").arg(f.name) + why);
    };
    switch (f.dataType) {
        case kString: {
            if (f.subType == kSubWideString) {
                const QString text = value.toString();
                if (text.isEmpty()) return false;
                // Wide text counts UTF-16 units against length; its two-byte units then fill at
                // most 2*length of the 2*length+1 bytes.
                if (text.size() > f.length) throw refuse(QStringLiteral("長すぎます"));
                std::memcpy(buffer.data(), text.utf16(), text.size() * 2);
                break;
            }
            const QByteArray bytes = cp932::encode(value.toString());
            if (bytes.isEmpty()) return false;
            // One byte is held back for the terminating zero: a field of length 10 (dataSize 11)
            // takes at most 10 CP932 bytes.
            if (bytes.size() > f.dataSize - 1) throw refuse(QStringLiteral("長すぎます"));
            std::memcpy(buffer.data(), bytes.constData(), bytes.size());
            break;
        }
        case kDate: {
            const QDate date = value.toDate();
            if (!date.isValid()) throw refuse(QStringLiteral("日付ではありません"));
            put<qint32>(buffer, 0, static_cast<qint32>(dayNumber(date)));
            break;
        }
        case kTime: {
            const QTime time = value.toTime();
            if (!time.isValid()) throw refuse(QStringLiteral("時刻ではありません"));
            // Milliseconds since midnight: 13:00:00 is stored as 46800000.
            put<qint32>(buffer, 0, time.msecsSinceStartOfDay());
            break;
        }
        case kTimeStamp: {
            const QDateTime stamp = value.toDateTime();
            if (!stamp.isValid()) throw refuse(QStringLiteral("日時ではありません"));
            // Milliseconds counted on the same day numbers as dates: 0001-01-02 at 00:00:01 gives
            // 2*86400000+1000 = 172801000.
            put<double>(buffer, 0,
                        double(dayNumber(stamp.date())) * 86'400'000.0 + stamp.time().msecsSinceStartOfDay());
            break;
        }
        case kBoolean:
            // Any value converts to bool, so booleans never throw.
            put<quint16>(buffer, 0, value.toBool() ? 1 : 0);
            break;
        case kSmallInt:
        case kWord:
        case kInteger:
        case kLargeInt: {
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            // LargeInt takes any value toLongLong converts; the narrower types are checked against
            // their width.
            const bool fits = f.dataType == kSmallInt  ? v >= -32768 && v <= 32767
                              : f.dataType == kWord    ? v >= 0 && v <= 65535
                              : f.dataType == kInteger ? v >= INT32_MIN && v <= INT32_MAX
                                                       : true;
            if (!ok || !fits) throw refuse(QStringLiteral("整数の範囲外です"));
            if (f.dataType == kLargeInt)
                put<qint64>(buffer, 0, v);
            else if (f.dataType == kInteger)
                put<qint32>(buffer, 0, static_cast<qint32>(v));
            else
                put<quint16>(buffer, 0, static_cast<quint16>(v));
            break;
        }
        case kFloat: {
            bool ok = false;
            const double v = value.toDouble(&ok);
            // NaN and infinities are refused as well as values that are not numbers.
            if (!ok || !std::isfinite(v)) throw refuse(QStringLiteral("数値ではありません"));
            put<double>(buffer, 0, v);
            break;
        }
        case kBytes: {
            const QByteArray bytes = value.toByteArray();
            // A shorter byte value leaves the rest of the field zero.
            if (bytes.size() > f.dataSize) throw refuse(QStringLiteral("長すぎます"));
            std::memcpy(buffer.data(), bytes.constData(), bytes.size());
            break;
        }
        default:
            // Bcd, VarBytes and any other unlisted type can only be written as NULL.
            throw refuse(QStringLiteral("この型は書けません"));
    }
    std::memcpy(out, buffer.constData(), f.dataSize);
    return true;
}

// The row's hash: MD5 of everything after the row header, with the blob fields (flag and data)
// and hidden fields zeroed first when the table has blob fields.
QByteArray rowHash(const QByteArray& row, const QVector<OldField>& fields, int blobFieldCount) {
    // Field offsets count from the row start and are shifted by kRowHeaderSize into body. The row
    // header, which holds the hash itself at bytes 9 to 24, is never hashed.
    QByteArray body = row.mid(kRowHeaderSize);
    // Without blob fields nothing is zeroed, hidden fields included.
    if (blobFieldCount > 0)
        for (const OldField& f : fields)
            if (f.isBlob() || f.hidden) std::memset(body.data() + f.offset - kRowHeaderSize, 0, 1 + f.dataSize);
    return QCryptographicHash::hash(body, QCryptographicHash::Md5);
}

double nowAsDayNumber() {
    const QDateTime now = QDateTime::currentDateTime();
    const double fraction = now.time().msecsSinceStartOfDay() / 86'400'000.0;
    // Days since 1899-12-30 plus the elapsed fraction of today, moved by kDayNumberOfZeroDate:
    // noon on 1899-12-31 gives 1 + 0.5 + 693594 = 693595.5.
    return double(now.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay()) + fraction + kDayNumberOfZeroDate;
}

// The blob file being built: chains of blocks after a 512-byte header.
struct BlobBuilder {
    // Must exceed kBlobBlockHeaderSize for a block to carry any payload.
    int blockSize;
    // Block n, numbered from 1, starts at 512 + (n-1)*blockSize.
    QByteArray data = QByteArray(kHeaderSize, '\0');
    qint32 blocks = 0;
    // Counts the chains. Each chain's blocks and the row that refers to it carry the same value,
    // and the last value goes into the table header.
    qint32 signature = 0;

    // Returns the first block of the chain.
    qint32 add(const QByteArray& payload) {
        ++signature;
        const int capacity = blockSize - kBlobBlockHeaderSize;
        const qint32 first = blocks + 1;
        qint64 done = 0;
        // The do-while gives an empty payload one block of length 0, so the row still gets a first
        // block.
        do {
            const int length = static_cast<int>(std::min<qint64>(capacity, payload.size() - done));
            ++blocks;
            QByteArray block(blockSize, '\0');
            // Block header: previous block (0 on the first), next block (0 on the last), bytes in
            // this block, chain signature, and total size on the first block only. Example:
            // blockSize 64 leaves 46 bytes per block, so a first payload of 100 bytes fills blocks
            // 1, 2 and 3 with 46, 46 and 8 bytes.
            put<qint32>(block, 0, blocks == first ? 0 : blocks - 1);
            put<qint32>(block, 4, done + length < payload.size() ? blocks + 1 : 0);
            put<quint16>(block, 8, static_cast<quint16>(length));
            put<qint32>(block, 10, signature);
            put<qint32>(block, 14, blocks == first ? static_cast<qint32>(payload.size()) : 0);
            std::memcpy(block.data() + kBlobBlockHeaderSize, payload.constData() + done, length);
            data.append(block);
            done += length;
        } while (done < payload.size());
        // The header's next ending block follows the last block written, 4 in that example.
        put<quint32>(data, header::kNextEndingBlock, static_cast<quint32>(blocks + 1));
        return first;
    }
};

}  // namespace

// Every encoding throw happens before any file is written; the ".dat" file is written before the
// ".blb" and ".idx" files.
void writeOldTable(const QString& datFile, const OldTableContents& contents) {
    const int fieldCount = static_cast<int>(contents.fields.size());
    QVector<OldField> fields;
    int offset = kRowHeaderSize;
    int blobFieldCount = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const OldFieldDefinition& s = contents.fields[i];
        OldField f;
        // Fields are numbered from 1 in the given order, which is also the order of their
        // descriptions.
        f.number = i + 1;
        f.name = s.name;
        f.dataType = s.dataType;
        f.subType = s.subType;
        f.length = s.length;
        f.decimals = s.decimals;
        f.dataSize = dataSizeOf(s);
        f.offset = offset;
        f.compression = s.compression;
        // Each field is a flag byte followed by its data, packed after the 25-byte row header.
        offset += 1 + f.dataSize;
        if (f.isBlob()) ++blobFieldCount;
        fields << f;
    }
    // Rounded up to a multiple of 8: one string of length 10 ends at 25+1+11 = 37, giving 40-byte
    // rows.
    const int recordLength = (offset + 7) / 8 * 8;

    QByteArray data(kHeaderSize + kFieldDescriptionSize * fieldCount, '\0');
    for (const OldField& f : fields) {
        const qint64 at = kHeaderSize + qint64(f.number - 1) * kFieldDescriptionSize;
        put<quint16>(data, at + field::kNumber, static_cast<quint16>(f.number));
        putShortString(data, at + field::kName, f.name, 60);
        put<quint8>(data, at + field::kDataType, f.dataType);
        put<quint8>(data, at + field::kSubType, f.subType);
        put<quint16>(data, at + field::kLength, static_cast<quint16>(f.length));
        put<quint8>(data, at + field::kDecimals, static_cast<quint8>(f.decimals));
        put<quint16>(data, at + field::kDataSize, static_cast<quint16>(f.dataSize));
        put<quint16>(data, at + field::kOffset, static_cast<quint16>(f.offset));
        put<quint8>(data, at + field::kCompression, static_cast<quint8>(f.compression));
    }

    BlobBuilder blobs{contents.blobBlockSize};
    quint32 live = 0;
    quint32 slot = 0;
    quint32 lastFree = 0;
    for (const OldRowContents& r : contents.rows) {
        // Every entry of contents.rows takes a slot, deleted or not, and its slot number is also
        // its record id.
        ++slot;
        QByteArray row(recordLength, '\0');
        put<quint8>(row, 0, r.deleted ? 1 : 0);
        if (r.deleted) {
            // Deleted rows form a chain: each points to the previous deleted slot, ending in 0,
            // and the header points to the last one. With slots 2 and 5 deleted, slot 5 links to
            // 2, slot 2 to 0, and next free is 5.
            put<quint32>(row, 1, lastFree);
            lastFree = slot;
        } else {
            ++live;
        }
        put<quint32>(row, 5, slot);
        // Values past the field count are ignored; fields without a value keep flag 0 and zero
        // data.
        for (int i = 0; i < fieldCount && i < r.values.size(); ++i) {
            const OldField& f = fields[i];
            const QVariant& value = r.values[i];
            char* out = row.data() + f.offset + 1;
            bool present = false;
            if (f.isBlob()) {
                if (value.isValid() && !value.isNull()) {
                    // Memos are stored as CP932 text; other blobs are taken as raw bytes.
                    QByteArray payload = f.subType == kSubMemo ? cp932::encode(value.toString()) : value.toByteArray();
                    // qCompress puts a four-byte big-endian length before the zlib stream; that
                    // prefix is dropped.
                    if (f.compression > 0) payload = qCompress(payload, f.compression).mid(4);
                    put<qint32>(row, f.offset + 1, blobs.add(payload));
                    // After add, blobs.signature is the signature of the chain just built.
                    put<qint32>(row, f.offset + 5, blobs.signature);
                    present = true;
                }
            } else {
                present = encodeFixed(datFile, f, value, out);
            }
            row[f.offset] = present ? 1 : 0;
        }
        // The hash is computed last, once every flag and value is in place.
        row.replace(9, 16, rowHash(row, fields, blobFieldCount));
        data.append(row);
    }

    put<quint32>(data, header::kUpdateStamp, 1);
    put<quint8>(data, header::kVersion, kVersion);
    std::memcpy(data.data() + header::kSignature, kSignature, sizeof kSignature);
    put<quint32>(data, header::kNextFreeRecord, lastFree);
    // The next unused slot and the last record id follow from the slot count; the record count
    // holds live rows only.
    put<quint32>(data, header::kNextEndingRecord, slot + 1);
    put<quint32>(data, header::kLastRecordId, slot);
    put<quint32>(data, header::kRecordCount, live);
    put<quint16>(data, header::kRecordLength, static_cast<quint16>(recordLength));
    put<quint16>(data, header::kFieldCount, static_cast<quint16>(fieldCount));
    put<quint16>(data, header::kBlobFieldCount, static_cast<quint16>(blobFieldCount));
    put<quint32>(data, header::kBlobBlockSize, static_cast<quint32>(contents.blobBlockSize));
    put<qint32>(data, header::kLastBlobSignature, blobs.signature);
    put<quint32>(data, header::kIndexPageSize, 4096);
    put<double>(data, header::kLastUpdated, nowAsDayNumber());
    writeFile(datFile, data);

    // Only tables with blob fields get a blob file. Besides the next ending block set by add, its
    // header gets only the version and signature.
    if (blobFieldCount > 0) {
        put<quint8>(blobs.data, header::kVersion, kVersion);
        std::memcpy(blobs.data.data() + header::kSignature, kSignature, sizeof kSignature);
        writeFile(siblingFile(datFile, ".blb"), blobs.data);
    }
    if (!contents.indexes.isEmpty()) {
        QByteArray index(kHeaderSize + kIndexDefinitions * kIndexDefinitionSize, '\0');
        put<quint8>(index, header::kVersion, kVersion);
        std::memcpy(index.data() + header::kSignature, kSignature, sizeof kSignature);
        put<quint16>(index, header::kIndexCount, static_cast<quint16>(contents.indexes.size()));
        // At most 32 definitions, each with up to 128 key field numbers, are stored; unfilled
        // entries stay 0.
        for (int i = 0; i < contents.indexes.size() && i < kIndexDefinitions; ++i)
            for (int k = 0; k < contents.indexes[i].size() && k < 128; ++k)
                put<quint16>(index, kHeaderSize + qint64(i) * kIndexDefinitionSize + field::kIndexKeyFields + 2 * k,
                             contents.indexes[i][k]);
        writeFile(siblingFile(datFile, ".idx"), index);
    }
}

OldTableWriter::OldTableWriter(QString datFile) : datFile_(std::move(datFile)) {}

// Each check variant runs every validation and encoding of its write counterpart and returns
// before the file is opened for writing.
void OldTableWriter::updateRow(int slot, const QVector<QPair<QString, QVariant>>& values) const {
    update(slot, values, true);
}

void OldTableWriter::checkUpdate(int slot, const QVector<QPair<QString, QVariant>>& values) const {
    update(slot, values, false);
}

void OldTableWriter::deleteRow(int slot) const { remove(slot, true); }
void OldTableWriter::checkDelete(int slot) const { remove(slot, false); }

void OldTableWriter::remove(int slot, bool write) const {
    QByteArray data = readWhole(datFile_);
    const TableHeader head = parseHeader(datFile_, data);
    // The fields are parsed only so that a damaged description fails here; the result is not used.
    parseFields(datFile_, data, head);
    if (slot < 1 || slot > head.slotCount)
        throw OldTableError(datFile_, QStringLiteral("行 %1 はありません").arg(slot));
    const qint64 at = head.rowsStart + qint64(slot - 1) * head.recordLength;
    // A nonzero first byte marks the row as deleted.
    if (data[at] != 0) throw OldTableError(datFile_, QStringLiteral("行 %1 は削除されています").arg(slot));
    const QString indexFile = siblingFile(datFile_, ".idx");
    // Deleting is allowed only without an index file or with one that declares zero indexes; an
    // index file shorter than its header counts as indexed.
    if (QFileInfo::exists(indexFile)) {
        const QByteArray index = readWhole(indexFile);
        if (index.size() < kHeaderSize || Bytes{index}.u16(header::kIndexCount) != 0)
            throw OldTableError(datFile_, QStringLiteral("索引のあるテーブルの行は削除できません"));
    }
    if (!write) return;
    // Only the row's first five bytes and three header fields are rewritten; the row's data and
    // hash stay. The row is pushed onto the free chain: deleting slot 3 while the header points to
    // 5 makes slot 3 link to 5 and the header point to 3.
    const Bytes bytes{data};
    QByteArray rowHead(5, '\0');
    put<quint8>(rowHead, 0, 1);
    put<quint32>(rowHead, 1, bytes.u32(header::kNextFreeRecord));
    QByteArray counts(4, '\0');
    put<quint32>(counts, 0, static_cast<quint32>(slot));
    QByteArray live(4, '\0');
    put<quint32>(live, 0, bytes.u32(header::kRecordCount) - 1);
    QByteArray stamp(4, '\0');
    // The update stamp grows by one on every delete and every update.
    put<quint32>(stamp, 0, bytes.u32(header::kUpdateStamp) + 1);
    QFile file(datFile_);
    if (!file.open(QIODevice::ReadWrite)) throw OldTableError(datFile_, QStringLiteral("書き込めません"));
    const bool written = file.seek(at) && file.write(rowHead) == 5 && file.seek(header::kNextFreeRecord) &&
                         file.write(counts) == 4 && file.seek(header::kRecordCount) && file.write(live) == 4 &&
                         file.seek(header::kUpdateStamp) && file.write(stamp) == 4 && file.flush();
    if (!written) throw OldTableError(datFile_, QStringLiteral("書き込めません"));
}

void OldTableWriter::update(int slot, const QVector<QPair<QString, QVariant>>& values, bool write) const {
    QByteArray data = readWhole(datFile_);
    const TableHeader head = parseHeader(datFile_, data);
    const QVector<OldField> fields = parseFields(datFile_, data, head);
    if (slot < 1 || slot > head.slotCount)
        throw OldTableError(datFile_, QStringLiteral("行 %1 はありません").arg(slot));
    const qint64 at = head.rowsStart + qint64(slot - 1) * head.recordLength;
    if (data[at] != 0) throw OldTableError(datFile_, QStringLiteral("行 %1 は削除されています").arg(slot));

    // The key fields of the table's indexes: those fields keep their values.
    QVector<quint16> keys;
    const QString indexFile = siblingFile(datFile_, ".idx");
    if (QFileInfo::exists(indexFile)) {
        const QByteArray index = readWhole(indexFile);
        // 512 + 32*768 = 25088 bytes: every definition slot must be present.
        const qint64 needed = kHeaderSize + qint64(kIndexDefinitions) * kIndexDefinitionSize;
        if (index.size() < needed) throw OldTableError(indexFile, QStringLiteral("ファイルが短すぎます"));
        const Bytes bytes{index};
        const int count = bytes.u16(header::kIndexCount);
        if (count > kIndexDefinitions) throw OldTableError(indexFile, QStringLiteral("索引の数が正しくありません"));
        // All 128 entries of each defined index are collected. Unused entries are 0, which matches
        // no field because field numbers start at 1.
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 128; ++k)
                keys << bytes.u16(kHeaderSize + qint64(i) * kIndexDefinitionSize + field::kIndexKeyFields + 2 * k);
        // Any change alters the row hash, so an index keyed on the hash refuses every update.
        if (keys.contains(kKeyOnRecordHash))
            throw OldTableError(datFile_, QStringLiteral("行のハッシュに索引があるため書き換えられません"));
    }

    QByteArray row = data.mid(at, head.recordLength);
    for (const auto& [name, value] : values) {
        const OldField* target = nullptr;
        for (const OldField& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) target = &f;
        if (!target) throw OldTableError(datFile_, QStringLiteral("フィールド %1 はありません").arg(name));
        if (target->isBlob())
            throw OldTableError(datFile_, QStringLiteral("フィールド %1 は固定長ではありません").arg(name));
        if (keys.contains(static_cast<quint16>(target->number)))
            throw OldTableError(datFile_, QStringLiteral("フィールド %1 は索引のキーです").arg(name));
        // The field's bytes are cleared first because encodeFixed writes nothing for NULL; a later
        // pair naming the same field overwrites an earlier one.
        char* out = row.data() + target->offset + 1;
        std::memset(out, 0, target->dataSize);
        row[target->offset] = encodeFixed(datFile_, *target, value, out) ? 1 : 0;
    }
    // The hash is rebuilt before the write check, so checkUpdate runs the whole encoding too.
    row.replace(9, 16, rowHash(row, fields, head.blobFieldCount));
    if (!write) return;

    const Bytes bytes{data};
    QByteArray stamp(4, '\0');
    put<quint32>(stamp, 0, bytes.u32(header::kUpdateStamp) + 1);
    QByteArray updated(8, '\0');
    put<double>(updated, 0, nowAsDayNumber());

    QFile file(datFile_);
    if (!file.open(QIODevice::ReadWrite)) throw OldTableError(datFile_, QStringLiteral("書き込めません"));
    // The whole row is written back, then the update stamp and the last-updated time; the record
    // count and the free chain stay as they were.
    const bool written = file.seek(at) && file.write(row) == row.size() && file.seek(header::kUpdateStamp) &&
                         file.write(stamp) == 4 && file.seek(header::kLastUpdated) && file.write(updated) == 8 &&
                         file.flush();
    if (!written) throw OldTableError(datFile_, QStringLiteral("書き込めません"));
}

}  // namespace mdr
