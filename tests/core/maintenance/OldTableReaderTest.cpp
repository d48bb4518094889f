// The previous release's table files: values of every type back as written, deleted rows
// skipped, the public layout facts in the bytes, every kind of damage reported with the file's
// name, and a mutation fuzz that must end in a value or an error, never a crash.

#include "maintenance/OldTableReader.h"
#include "maintenance/OldTableWriter.h"

#include "core/maintenance/OldTableFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

using namespace mdr;
using namespace mdr::oldtable;

namespace {

// Checks readOldTable against tables made by writeOldTable from the shared every-type fixture.
// Before each test the fixture class writes kamoku.dat and its kamoku.blb memo file into a fresh
// temporary folder. Tests read the good bytes with bytesOf, alter copies in memory and put them
// back with overwrite, so each case starts from the same file. The reader must either return an
// OldTable or throw OldTableError, and the damage and fuzz tests rely on that being the only way
// out.
QByteArray bytesOf(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

// Truncate matters: without it a shortened copy would leave the old tail in place, and the
// cut-file cases would read the original bytes again.
void overwrite(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// Copies the value's bytes in host order with no bounds check, so the caller must keep at +
// sizeof(T) inside data. The little-endian fields patched below match the layout only on a
// little-endian host.
template <typename T>
void patch(QByteArray& data, qint64 at, T value) {
    std::memcpy(data.data() + at, &value, sizeof value);
}

class OldTableFiles : public ::testing::Test {
protected:
    // The fixture is written again for every test, so damage left by one test never reaches the
    // next. A failed ASSERT here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dat = dir.filePath(QStringLiteral("kamoku.dat"));
        writeOldTable(dat, test::everyTypeTable());
    }
    // The memo and BLOB blocks sit in a file named after the table with its extension swapped. The
    // missing-blob case deletes exactly this path.
    QString blb() const { return dir.filePath(QStringLiteral("kamoku.blb")); }

    QTemporaryDir dir;
    QString dat;
};

TEST_F(OldTableFiles, ReadsEveryTypeBackAndSkipsDeletedRows) {
    const OldTableContents contents = test::everyTypeTable();
    const OldTable table = readOldTable(dat);
    EXPECT_EQ(table.name, QStringLiteral("kamoku"));
    ASSERT_EQ(table.fields.size(), contents.fields.size());
    EXPECT_EQ(table.fields[0].name, QStringLiteral("名前"));
    // Slot 2 is deleted, so the two live rows report slots 1 and 3. A slot is a position in the
    // file, not an index into rows.
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0].slot, 1);
    EXPECT_EQ(table.rows[1].slot, 3);

    const QVector<QVariant>& full = table.rows[0].values;
    const QVector<QVariant>& written = contents.rows[0].values;
    // Integer fields are compared as 64-bit values, so the check does not depend on which integer
    // QVariant type the reader picks. Every other type must compare equal as a QVariant.
    for (int i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(table.fields[i].name.toStdString());
        if (table.fields[i].dataType == kSmallInt || table.fields[i].dataType == kWord ||
            table.fields[i].dataType == kInteger || table.fields[i].dataType == kLargeInt)
            EXPECT_EQ(full[i].toLongLong(), written[i].toLongLong());
        else
            EXPECT_EQ(full[i], written[i]);
    }
    // Checking the epoch timestamp again as text makes a value shifted by hours or days show up
    // plainly in the failure message.
    EXPECT_EQ(full[4].toDateTime().toString(Qt::ISODate), QStringLiteral("1970-01-01T00:00:00"));

    // NULL fields come back NULL; an empty memo is an empty text; false and zero are values.
    const QVector<QVariant>& sparse = table.rows[1].values;
    // These indices follow the fixture's field order: 0 to 4 are the two strings, the date, the
    // time and the timestamp, 13 is the compressed memo and 14 the raw bytes. All of them are
    // QVariant() in the third fixture row.
    for (int i : {0, 1, 2, 3, 4, 13, 14}) EXPECT_TRUE(sparse[i].isNull()) << i;
    // False, zero and -0.5 must come back as values and not as NULL.
    EXPECT_EQ(sparse[5], QVariant(false));
    EXPECT_EQ(sparse[8].toLongLong(), 0);
    EXPECT_EQ(sparse[11].toDouble(), -0.5);
    EXPECT_EQ(sparse[12].toString(), QStringLiteral("短い"));
}

TEST_F(OldTableFiles, FixtureBytesFollowThePublicLayout) {
    const QByteArray data = bytesOf(dat);
    EXPECT_EQ(data[0x08], 6);
    EXPECT_EQ(data.mid(0x09, 16).toHex(), QByteArray("8abe8e592364cb403d71d2e3bc64d001"));
    // Only the low byte of the 16-bit field count is read, which is enough while the count is 15.
    const int fieldCount = static_cast<unsigned char>(data[0x2F]);
    const int recordLength = static_cast<unsigned char>(data[0x2D]) | static_cast<unsigned char>(data[0x2E]) << 8;
    EXPECT_EQ(fieldCount, 15);
    // Records are padded to a multiple of 8. After the 512-byte header and the 768-byte
    // descriptors, the file holds whole records only.
    EXPECT_EQ(recordLength % 8, 0);
    EXPECT_EQ((data.size() - 512 - 768 * fieldCount) % recordLength, 0);
    // Third field: a date at offset 25 + (1+21) + (1+5) = 53; 2025-01-02 is B5 47 0B 00.
    const qint64 descriptor = 512 + 2 * 768;
    EXPECT_EQ(static_cast<unsigned char>(data[descriptor + 0xAC]), 53);
    const qint64 row = 512 + 768 * fieldCount;
    // In each row, status byte 0 marks a live row and 1 a deleted one. A field's first byte is 1
    // when the field has a value.
    EXPECT_EQ(data[row], 0);
    EXPECT_EQ(data[row + 53], 1);
    EXPECT_EQ(data.mid(row + 54, 4).toHex(), QByteArray("b5470b00"));
    EXPECT_EQ(data[row + recordLength], 1);  // the second slot is deleted
}

// apply edits the in-memory copies of the table and memo files. reason is a fragment the error
// text must contain.
struct Damage {
    const char* name;
    std::function<void(QByteArray& dat, QByteArray& blb)> apply;
    const char* reason;  // part of the error text
};

TEST_F(OldTableFiles, DamageIsReportedWithTheFileName) {
    const QByteArray goodDat = bytesOf(dat);
    const QByteArray goodBlb = bytesOf(blb());
    // Rows start after 512 + 768 * 15 = 12032 bytes. memoDescriptor is the 13th descriptor, the
    // field named memo.
    const qint64 rows = 512 + 768 * 15;
    const qint64 memoDescriptor = 512 + 12 * 768;
    // The memo field's row offset is read from the descriptor's 16-bit offset at 0xAC. The pointer
    // patched in the outside-the-file case sits one byte after it, past the null flag.
    const int memoOffset = static_cast<unsigned char>(goodDat[memoDescriptor + 0xAC]) |
                           static_cast<unsigned char>(goodDat[memoDescriptor + 0xAD]) << 8;
    // Each case breaks one thing. Some cut the file at the header, the descriptors or the last
    // row. Truncating at rows keeps no record while the header still counts two. Others set the
    // field count to zero, move the last field to offset 4000, give field 1 type 99 or claim 3
    // live rows. The rest put 7 in a row status or 2 in the first field's null flag, which allows
    // only 0 or 1, or break the blob chain links.
    const Damage cases[] = {
        {"empty file", [](QByteArray& d, QByteArray&) { d.clear(); }, "短すぎます"},
        {"cut in the header", [](QByteArray& d, QByteArray&) { d.truncate(300); }, "短すぎます"},
        {"cut in the descriptions", [](QByteArray& d, QByteArray&) { d.truncate(2000); }, "フィールド定義の途中"},
        {"cut in a row", [](QByteArray& d, QByteArray&) { d.chop(3); }, "行の途中"},
        {"rows missing", [rows](QByteArray& d, QByteArray&) { d.truncate(rows); }, "ヘッダーと合いません"},
        {"wrong version", [](QByteArray& d, QByteArray&) { d[0x08] = 5; }, "版が違います"},
        {"wrong signature", [](QByteArray& d, QByteArray&) { d[0x10] = 0; }, "署名が違います"},
        {"encrypted", [](QByteArray& d, QByteArray&) { d[0xAC] = 1; }, "暗号化"},
        {"no fields", [](QByteArray& d, QByteArray&) { patch<quint16>(d, 0x2F, 0); }, "フィールド数"},
        {"field offset outside the row",
         [](QByteArray& d, QByteArray&) { patch<quint16>(d, 512 + 14 * 768 + 0xAC, 4000); }, "行の外"},
        {"unknown type", [](QByteArray& d, QByteArray&) { d[512 + 0xA4] = 99; }, "読めません"},
        {"row count differs", [](QByteArray& d, QByteArray&) { patch<quint32>(d, 0x29, 3); }, "有効な行の数"},
        {"bad row status", [rows](QByteArray& d, QByteArray&) { d[rows] = 7; }, "状態"},
        {"bad null flag", [rows](QByteArray& d, QByteArray&) { d[rows + 25] = 2; }, "NULL"},
        {"blob chain loops",
         [](QByteArray&, QByteArray& b) {
             // With this link the chain comes back to block 1, so the reader has to notice the
             // revisit instead of following links without end.
             patch<qint32>(b, 512 + 64 + 4, 1);  // second block points back at the first
         },
         "輪"},
        {"blob block outside the file",
         [rows, memoOffset](QByteArray& d, QByteArray&) { patch<qint32>(d, rows + memoOffset + 1, 100000); },
         "ファイルの外"},
        {"blob chain cut short", [](QByteArray&, QByteArray& b) { patch<qint32>(b, 512 + 4, 0); }, "途中で切れて"},
        {"blob signature differs", [](QByteArray&, QByteArray& b) { patch<qint32>(b, 512 + 10, 77); },
         "署名が合いません"},
        {"blob file missing", [](QByteArray&, QByteArray& b) { b = QByteArray("gone"); },
         "メモ・BLOBのファイルがありません"},
    };
    // Each case starts again from the good bytes, so only one kind of damage is present at a time.
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray d = goodDat;
        QByteArray b = goodBlb;
        c.apply(d, b);
        overwrite(dat, d);
        // The missing-blob case replaces the memo bytes with this marker, and the loop then
        // removes the file instead of writing it.
        if (b == "gone")
            QFile::remove(blb());
        else
            overwrite(blb(), b);
        try {
            readOldTable(dat);
            ADD_FAILURE() << "no error";
        } catch (const OldTableError& error) {
            // The prefix kamoku. fits both kamoku.dat and kamoku.blb, so memo-file damage must
            // also name the file.
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("kamoku."))) << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.reason))) << error.text().toStdString();
        }
    }
}

// Random byte changes, cuts and extensions of valid files: every read ends in a table or an
// OldTableError (the sanitizer build catches anything worse).
TEST_F(OldTableFiles, MutatedFilesNeverCrashTheReader) {
    const QByteArray goodDat = bytesOf(dat);
    const QByteArray goodBlb = bytesOf(blb());
    // A fixed seed gives the same 800 mutations on every run, so a failure can be reproduced.
    std::mt19937 random(20250102);
    // Gives a value from 0 to n - 1. n must be at least 1, which is why the change loop stops on
    // an empty target.
    auto below = [&random](qint64 n) { return std::uniform_int_distribution<qint64>(0, n - 1)(random); };
    int read = 0;
    int refused = 0;
    for (int round = 0; round < 800; ++round) {
        QByteArray d = goodDat;
        QByteArray b = goodBlb;
        // In one round out of four the memo file is damaged instead of the table file.
        QByteArray& target = below(4) == 0 ? b : d;
        // Cases 0 and 1 each take a quarter of the rounds: a cut to a shorter length, or up to 199
        // copies of one byte appended. The other half change 1 to 4 bytes.
        switch (below(4)) {
            case 0:
                target.truncate(below(target.size()));
                break;
            case 1:
                target.append(QByteArray(below(200), static_cast<char>(below(256))));
                break;
            default: {
                // A few bytes, mostly in the header, descriptions and row headers where they matter.
                const int changes = 1 + static_cast<int>(below(4));
                for (int i = 0; i < changes && !target.isEmpty(); ++i) {
                    // Half of the changes are kept inside the first 12032 bytes, where header and
                    // descriptor damage is most likely to reach the reader's checks.
                    const qint64 limit =
                        below(2) == 0 ? std::min<qint64>(target.size(), 512 + 768 * 15) : target.size();
                    target[below(limit)] = static_cast<char>(below(256));
                }
            }
        }
        // Both files are rewritten every round, so damage from the previous round never stays
        // behind.
        overwrite(dat, d);
        overwrite(blb(), b);
        try {
            readOldTable(dat);
            ++read;
        } catch (const OldTableError&) {
            ++refused;
        }
    }
    // Any exception other than OldTableError escapes the loop and fails the test, so reaching this
    // line means every round ended in one of the two outcomes.
    EXPECT_EQ(read + refused, 800);
    // At least one refusal shows that the mutations reach the reader's checks.
    EXPECT_GT(refused, 0);
}

}  // namespace
