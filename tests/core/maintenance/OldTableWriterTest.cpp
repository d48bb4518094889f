// In-place changes of a live row: the row comes out exactly as a freshly written table would
// hold it (hash included), the update stamp moves on, and refused changes leave the file as it was.

#include "maintenance/OldTableReader.h"
#include "maintenance/OldTableWriter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace mdr;
using namespace mdr::oldtable;

namespace {

// Tests OldTableWriter's in-place edits on a six-field table built by salesLines, whose third row
// holds the values that change. After an update the file is compared with a second table written
// whole from salesLines with the new values. So the writer must encode the fields and the row hash
// exactly as writeOldTable does, leave the descriptors alone and raise the header's update stamp
// by one. Refused changes are checked against the whole file, so a refusal may leave no byte
// altered.
QByteArray bytesOf(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

OldTableContents salesLines(const QVariant& number, const QVariant& kubun, const QVariant& date) {
    OldTableContents contents;
    contents.fields = {{QStringLiteral("管理番号"), kInteger},  {QStringLiteral("会計伝票番号"), kInteger},
                       {QStringLiteral("会計日付"), kDate},     {QStringLiteral("摘要"), kString, 0, 40},
                       {QStringLiteral("更新区分"), kSmallInt}, {QStringLiteral("備考"), kBlob, kSubMemo}};
    // The second row is deleted, so slot 3 is the second live row. Index {1} names field number 1,
    // the first field, which is why changing it is refused as an index key.
    contents.rows = {{{1, 0, QVariant(), QStringLiteral("売上"), 1, QStringLiteral("メモ")}},
                     {{2, 0, QVariant(), QStringLiteral("消した"), 1, QVariant()}, true},
                     {{3, number, date, QStringLiteral("売上２"), kubun, QStringLiteral("別のメモ")}}};
    contents.indexes = {{1}};
    return contents;
}

class OldTableUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dat = dir.filePath(QStringLiteral("SiwakeMeisai.dat"));
        writeOldTable(dat, salesLines(0, 1, QVariant()));
    }
    QTemporaryDir dir;
    QString dat;
};

TEST_F(OldTableUpdate, RowMatchesAFreshlyWrittenTableAndTheStampMovesOn) {
    const QByteArray before = bytesOf(dat);
    OldTableWriter(dat).updateRow(3, {{QStringLiteral("会計伝票番号"), 42},
                                      {QStringLiteral("更新区分"), 0},
                                      {QStringLiteral("会計日付"), QDate(2025, 4, 1)}});
    const QByteArray after = bytesOf(dat);

    const QString expectedFile = dir.filePath(QStringLiteral("expected.dat"));
    writeOldTable(expectedFile, salesLines(42, 0, QDate(2025, 4, 1)));
    const QByteArray expected = bytesOf(expectedFile);
    // Rows begin at 512 + 768 * 6 = 5120. The header's first 512 bytes are left out of the
    // equality checks because the stamp changes.
    const qint64 rows = 512 + 768 * 6;
    ASSERT_EQ(after.size(), expected.size());
    EXPECT_EQ(after.mid(rows), expected.mid(rows));  // every row, the third one's hash included
    EXPECT_EQ(after.mid(512, rows - 512), before.mid(512, rows - 512));
    quint32 stampBefore = 0, stampAfter = 0;
    std::memcpy(&stampBefore, before.constData(), 4);
    std::memcpy(&stampAfter, after.constData(), 4);
    EXPECT_EQ(stampAfter, stampBefore + 1);

    const OldTable table = readOldTable(dat);
    ASSERT_EQ(table.rows.size(), 2);
    // rows[1] is slot 3, since deleted slot 2 is skipped. The memo checked below was not part of
    // the change and must survive it.
    EXPECT_EQ(table.rows[1].values[1].toLongLong(), 42);
    EXPECT_EQ(table.rows[1].values[2], QVariant(QDate(2025, 4, 1)));
    EXPECT_EQ(table.rows[1].values[5], QVariant(QStringLiteral("別のメモ")));
}

TEST_F(OldTableUpdate, RefusalsLeaveTheFileAsItWas) {
    struct Case {
        const char* name;
        int slot;
        QString field;
        QVariant value;
        const char* reason;
    };
    const Case cases[] = {
        {"index key", 1, QStringLiteral("管理番号"), 9, "索引のキー"},
        {"deleted row", 2, QStringLiteral("更新区分"), 0, "削除されています"},
        {"no such slot", 4, QStringLiteral("更新区分"), 0, "ありません"},
        {"no such field", 1, QStringLiteral("会計伝票行番号"), 0, "ありません"},
        {"memo field", 1, QStringLiteral("備考"), QStringLiteral("x"), "固定長ではありません"},
        {"text too long", 1, QStringLiteral("摘要"), QString(41, QLatin1Char('a')), "長すぎます"},
        {"number out of range", 1, QStringLiteral("更新区分"), 70000, "範囲外"},
    };
    const QByteArray before = bytesOf(dat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Every attempt pairs an acceptable change with the bad one. An unchanged file then
            // shows that the acceptable part was not written either.
            OldTableWriter(dat).updateRow(c.slot, {{QStringLiteral("会計伝票番号"), 5}, {c.field, c.value}});
            ADD_FAILURE() << "not refused";
        } catch (const OldTableError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.reason))) << error.text().toStdString();
        }
        EXPECT_EQ(bytesOf(dat), before);
    }
    // Rows of an indexed table are not deleted: the index would still point at them.
    EXPECT_THROW(OldTableWriter(dat).deleteRow(1), OldTableError);
    EXPECT_EQ(bytesOf(dat), before);

    // A table indexed on its row hash takes no change at all.
    OldTableContents hashed = salesLines(0, 1, QVariant());
    // The index is now keyed on the row hash, which every change alters. Even a field outside any
    // key is refused.
    hashed.indexes = {{kKeyOnRecordHash}};
    writeOldTable(dat, hashed);
    EXPECT_THROW(OldTableWriter(dat).updateRow(1, {{QStringLiteral("更新区分"), 0}}), OldTableError);
}

}  // namespace
