#pragma once
// Reader of the previous release's table files: one ".dat" file per table (a 512-byte header,
// one 768-byte description per field, then fixed-length row slots) with a ".blb" file beside it
// for memo and blob fields. Yields the field descriptions and the live rows as typed values;
// deleted rows are skipped. Every fault of the file (short, truncated, wrong version or
// signature, encrypted, a field outside the row, a blob chain that breaks or loops) is an
// OldTableError naming the file, never a crash or a wrong value.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <stdexcept>

namespace mdr {

class OldTableError : public std::runtime_error {
public:
    OldTableError(const QString& file, const QString& reason);
    const QString& file() const { return file_; }
    const QString& reason() const { return reason_; }
    // "<file name>: <reason>"
    QString text() const;

private:
    QString file_;
    QString reason_;
};

namespace oldtable {

// Layout of the files.
inline constexpr int kHeaderSize = 512;
inline constexpr int kFieldDescriptionSize = 768;
inline constexpr int kRowHeaderSize = 25;
inline constexpr int kMaxFields = 1024;
inline constexpr quint8 kVersion = 6;
// The file signature every table carries unless its maker chose another.
inline constexpr unsigned char kSignature[16] = {0x8a, 0xbe, 0x8e, 0x59, 0x23, 0x64, 0xcb, 0x40,
                                                 0x3d, 0x71, 0xd2, 0xe3, 0xbc, 0x64, 0xd0, 0x01};
inline constexpr int kBlobBlockHeaderSize = 18;
inline constexpr int kIndexDefinitions = 32;
inline constexpr int kIndexDefinitionSize = 768;
inline constexpr quint16 kKeyOnRecordId = 65535;
inline constexpr quint16 kKeyOnRecordHash = 65534;

// Header offsets.
namespace header {
inline constexpr int kUpdateStamp = 0x00;
inline constexpr int kVersion = 0x08;
inline constexpr int kSignature = 0x09;
inline constexpr int kNextFreeRecord = 0x19;
inline constexpr int kNextEndingRecord = 0x1D;
inline constexpr int kLastRecordId = 0x21;
inline constexpr int kLastAutoIncId = 0x25;
inline constexpr int kRecordCount = 0x29;
inline constexpr int kRecordLength = 0x2D;
inline constexpr int kFieldCount = 0x2F;
inline constexpr int kBlobFieldCount = 0x31;
inline constexpr int kBlobBlockSize = 0x33;
inline constexpr int kLastBlobSignature = 0x37;
inline constexpr int kIndexPageSize = 0x3B;
inline constexpr int kLastUpdated = 0x3F;
inline constexpr int kEncrypted = 0xAC;
inline constexpr int kIndexCount = 0x21;       // in the index file
inline constexpr int kNextEndingBlock = 0x1D;  // in the blob file
}  // namespace header

// Field description offsets.
namespace field {
inline constexpr int kNumber = 0x000;
inline constexpr int kName = 0x002;
inline constexpr int kDataType = 0x0A4;
inline constexpr int kSubType = 0x0A5;
inline constexpr int kLength = 0x0A6;
inline constexpr int kDecimals = 0x0A8;
inline constexpr int kDataSize = 0x0A9;
inline constexpr int kOffset = 0x0AC;
inline constexpr int kCompression = 0x1DF;
inline constexpr int kHidden = 0x1E5;
inline constexpr int kIndexKeyFields = 0x103;  // in an index definition
}  // namespace field

// Data types (with the sub types that change their meaning).
enum DataType : quint8 {
    kString = 1,
    kDate = 2,
    kBlob = 3,
    kBoolean = 4,
    kSmallInt = 5,
    kInteger = 6,
    kFloat = 7,
    kBcd = 8,
    kBytes = 9,
    kTime = 10,
    kTimeStamp = 11,
    kWord = 12,
    kVarBytes = 15,
    kLargeInt = 18,
};
inline constexpr quint8 kSubFixedChar = 31;
inline constexpr quint8 kSubWideString = 32;
inline constexpr quint8 kSubGuid = 50;
inline constexpr quint8 kSubMemo = 22;
inline constexpr quint8 kSubCurrency = 21;

// Day number of a date with 0001-01-01 = 1, and back.
qint64 dayNumber(const QDate& date);
QDate dateOfDayNumber(qint64 day);

}  // namespace oldtable

struct OldField {
    int number = 0;  // as the description holds it
    QString name;
    quint8 dataType = 0;
    quint8 subType = 0;
    int length = 0;
    int decimals = 0;
    int dataSize = 0;
    int offset = 0;  // of the null flag in the row
    int compression = 0;
    bool hidden = false;

    bool isBlob() const { return dataType == oldtable::kBlob; }
};

// One live row: its slot (1-based) and record id, and one value per field in field order.
// NULL is a null QVariant; text is QString, dates QDate, times QTime, time stamps QDateTime,
// integers qint64, floats and currency double, booleans bool, memos QString and other blobs and
// byte fields QByteArray.
struct OldRow {
    int slot = 0;
    quint32 recordId = 0;
    QVector<QVariant> values;
};

struct OldTable {
    QString name;  // the file name without its extension
    QVector<OldField> fields;
    QVector<OldRow> rows;
    int fieldIndex(const QString& fieldName) const;  // -1 when there is none
};

// Reads the table file (path to the ".dat" file) whole; text is decoded from CP932.
OldTable readOldTable(const QString& datFile);

// The fields of a table file without its rows (checks the header and descriptions only).
QVector<OldField> readOldFields(const QString& datFile);

}  // namespace mdr
