#pragma once
// Shared by the reader and the writer of the previous release's table files: little-endian
// access to a byte buffer and the checked header and field descriptions of a ".dat" file.

#include "maintenance/OldTableReader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstring>

namespace mdr::oldtable {

// Little-endian reads; callers have checked that the bytes lie inside the buffer.
struct Bytes {
    const QByteArray& data;
    template <typename T>
    T get(qint64 at) const {
        T value;
        std::memcpy(&value, data.constData() + at, sizeof value);
        return value;
    }
    quint8 u8(qint64 at) const { return get<quint8>(at); }
    quint16 u16(qint64 at) const { return get<quint16>(at); }
    quint32 u32(qint64 at) const { return get<quint32>(at); }
    qint32 i32(qint64 at) const { return get<qint32>(at); }
    qint64 i64(qint64 at) const { return get<qint64>(at); }
    double f64(qint64 at) const { return get<double>(at); }
};

template <typename T>
void put(QByteArray& data, qint64 at, T value) {
    std::memcpy(data.data() + at, &value, sizeof value);
}

struct TableHeader {
    int recordLength = 0;
    int fieldCount = 0;
    int blobFieldCount = 0;
    quint32 blobBlockSize = 0;
    quint32 recordCount = 0;
    quint32 nextEndingRecord = 0;
    qint64 rowsStart = 0;
    qint64 slotCount = 0;
};

QByteArray readWhole(const QString& file);
// Both throw OldTableError naming the file.
TableHeader parseHeader(const QString& file, const QByteArray& data);
QVector<OldField> parseFields(const QString& file, const QByteArray& data, const TableHeader& head);

}  // namespace mdr::oldtable
