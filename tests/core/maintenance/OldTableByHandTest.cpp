// A table file put together byte by byte from the published layout alone, without the
// project's own writer or layout code: the reader must take it as the layout says.

#include "maintenance/OldTableReader.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

using namespace mdr;

namespace {

void putU16(QByteArray& bytes, int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
void putU32(QByteArray& bytes, int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }
void putShortString(QByteArray& bytes, int at, const QByteArray& text) {
    bytes[at] = static_cast<char>(text.size());
    std::memcpy(bytes.data() + at + 1, text.constData(), text.size());
}

// Two fields, "NAME" a string of 10 and "QTY" an integer, and three slots: a live row, a
// deleted one and a live row with a NULL name.
QByteArray handMadeTable() {
    constexpr int kHeader = 512, kDescriptor = 768, kFields = 2;
    constexpr int kNameSize = 11, kQtySize = 4;
    constexpr int kNameOffset = 25, kQtyOffset = kNameOffset + 1 + kNameSize;
    constexpr int kRecordLength = (kQtyOffset + 1 + kQtySize + 7) / 8 * 8;  // 48
    constexpr int kSlots = 3;

    QByteArray file(kHeader + kDescriptor * kFields + kRecordLength * kSlots, '\0');
    putU32(file, 0x00, 7);  // update stamp
    file[0x08] = 6;         // version 4
    const QByteArray signature = QByteArray::fromHex("8abe8e592364cb403d71d2e3bc64d001");
    std::memcpy(file.data() + 0x09, signature.constData(), 16);
    putU32(file, 0x19, 0);           // no free slot
    putU32(file, 0x1D, kSlots + 1);  // next ending record
    putU32(file, 0x21, 3);           // last record id
    putU32(file, 0x29, 2);           // live rows
    putU16(file, 0x2D, kRecordLength);
    putU16(file, 0x2F, kFields);
    putU16(file, 0x31, 0);  // no blob fields
    putU32(file, 0x33, 512);
    putU32(file, 0x3B, 4096);

    auto descriptor = [&](int number, const QByteArray& name, quint8 type, int length, int size, int offset) {
        const int at = kHeader + (number - 1) * kDescriptor;
        putU16(file, at + 0x000, static_cast<quint16>(number));
        putShortString(file, at + 0x002, name);
        file[at + 0x0A4] = static_cast<char>(type);
        file[at + 0x0A5] = 0;
        putU16(file, at + 0x0A6, static_cast<quint16>(length));
        putU16(file, at + 0x0A9, static_cast<quint16>(size));
        putU16(file, at + 0x0AC, static_cast<quint16>(offset));
    };
    descriptor(1, "NAME", 1, 10, kNameSize, kNameOffset);
    descriptor(2, "QTY", 6, 0, kQtySize, kQtyOffset);

    auto row = [&](int slot, bool deleted, quint32 id, const QByteArray& name, qint32 qty) {
        const int at = kHeader + kDescriptor * kFields + (slot - 1) * kRecordLength;
        file[at] = deleted ? 1 : 0;
        putU32(file, at + 5, id);
        if (!name.isEmpty()) {
            file[at + kNameOffset] = 1;
            std::memcpy(file.data() + at + kNameOffset + 1, name.constData(), name.size());
        }
        file[at + kQtyOffset] = 1;
        qToLittleEndian(qty, file.data() + at + kQtyOffset + 1);
        const QByteArray hash =
            QCryptographicHash::hash(file.mid(at + 25, kRecordLength - 25), QCryptographicHash::Md5);
        std::memcpy(file.data() + at + 9, hash.constData(), 16);
    };
    row(1, false, 1, QByteArray("\x83\x7E\x83\x68\x83\x8A", 6), 12);  // "ミドリ" in CP932
    row(2, true, 2, "gone", 99);
    row(3, false, 3, QByteArray(), -5);
    return file;
}

TEST(OldTableByHand, ReadsWhatThePublishedLayoutDescribes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SHOHIN.dat"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(handMadeTable());
    out.close();

    const OldTable table = readOldTable(path);
    ASSERT_EQ(table.fields.size(), 2);
    EXPECT_EQ(table.fields[0].name, QStringLiteral("NAME"));
    EXPECT_EQ(table.fields[1].name, QStringLiteral("QTY"));
    ASSERT_EQ(table.rows.size(), 2);  // the deleted slot is skipped
    EXPECT_EQ(table.rows[0].slot, 1);
    EXPECT_EQ(table.rows[0].values[0].toString(), QStringLiteral("ミドリ"));
    EXPECT_EQ(table.rows[0].values[1].toLongLong(), 12);
    EXPECT_EQ(table.rows[1].slot, 3);
    EXPECT_TRUE(table.rows[1].values[0].isNull());
    EXPECT_EQ(table.rows[1].values[1].toLongLong(), -5);
}

}  // namespace
