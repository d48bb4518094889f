/*
 * Checks the spreadsheet writer end to end. A writer is built on a target path, given header
 * titles with column widths, fed rows of text and then closed, and the first sheet is unzipped and
 * read back. The tests cover which texts are stored as numbers, how one failing cell affects only
 * its own record, and a path that cannot be written.
 */
#include "common/XlsxWriter.h"

#include "core/common/SheetReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mdr {
namespace {

using test::readFirstSheet;

TEST(XlsxWriter, WritesHeaderWidthsAndRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("残高.xlsx"));
    XlsxWriter writer(path);
    ASSERT_TRUE(writer.isOpen());
    // The widths 6, 20 and 12 are checked further down only by their order, not as exact sheet
    // widths.
    ASSERT_TRUE(writer.writeHeader(
        {{QStringLiteral("コード"), 6}, {QStringLiteral("科目名"), 20}, {QStringLiteral("残高"), 12}}));
    ASSERT_TRUE(writer.writeRow({QStringLiteral("1000"), QStringLiteral("現　金"), QStringLiteral("1,234,567")}));
    ASSERT_TRUE(writer.writeRow({QStringLiteral("001"), QString(), QStringLiteral("-500")}));
    // A slashed date and the grouping "1,23" look numeric, but they must come out as text in B4
    // and C4.
    ASSERT_TRUE(writer.writeRow({QStringLiteral("1100"), QStringLiteral("12/04/01"), QStringLiteral("1,23")}));
    ASSERT_TRUE(writer.close()) << writer.lastError().toStdString();
    ASSERT_TRUE(test::startsLikeZip(path));

    ASSERT_TRUE(test::hasUnzip()) << "unzip reads the sheet back; scripts/install-deps.sh installs it";
    const test::Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.text(QStringLiteral("A1")), QStringLiteral("コード"));
    EXPECT_EQ(sheet.text(QStringLiteral("B1")), QStringLiteral("科目名"));
    EXPECT_EQ(sheet.text(QStringLiteral("C1")), QStringLiteral("残高"));
    EXPECT_EQ(sheet.text(QStringLiteral("B2")), QStringLiteral("現　金"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("B3")));  // an empty text leaves the cell empty

    // Amounts as they are shown become numbers; codes with leading zeros, dates and odd
    // groupings stay text.
    EXPECT_TRUE(sheet.isNumber(QStringLiteral("C2")));
    // Once the amount is stored as a number, the grouping commas are gone, so the read-back text
    // is only the digits.
    EXPECT_EQ(sheet.text(QStringLiteral("C2")), QStringLiteral("1234567"));
    EXPECT_TRUE(sheet.isNumber(QStringLiteral("C3")));
    EXPECT_EQ(sheet.text(QStringLiteral("C3")), QStringLiteral("-500"));
    // "1000" becomes a number, while "001" stays text so that it keeps its leading zeros.
    EXPECT_TRUE(sheet.isNumber(QStringLiteral("A2")));
    EXPECT_FALSE(sheet.isNumber(QStringLiteral("A3")));
    EXPECT_EQ(sheet.text(QStringLiteral("A3")), QStringLiteral("001"));
    EXPECT_FALSE(sheet.isNumber(QStringLiteral("B4")));
    EXPECT_FALSE(sheet.isNumber(QStringLiteral("C4")));

    ASSERT_EQ(sheet.widths.size(), 3);
    // The widths are keyed by column from 1, so 6 < 12 < 20 puts the columns in the order A, C, B.
    EXPECT_LT(sheet.widths[1], sheet.widths[3]);
    EXPECT_LT(sheet.widths[3], sheet.widths[2]);
}

TEST(XlsxWriter, AFailingCellSkipsTheRestOfItsRecordOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    XlsxWriter writer(path);
    // With every width at zero, the sheet ends up with no column widths, as the last check shows.
    ASSERT_TRUE(writer.writeHeader({{QStringLiteral("a"), 0}, {QStringLiteral("b"), 0}, {QStringLiteral("c"), 0}}));
    const QString tooLong(40000, u'x');  // over the spreadsheet's limit for one cell
    // The 40,000-unit cell fails and sets lastError. The cell before it is kept and the one after
    // it is not written.
    EXPECT_FALSE(writer.writeRow({QStringLiteral("first"), tooLong, QStringLiteral("skipped")}));
    EXPECT_FALSE(writer.lastError().isEmpty());
    // The failed record still used row 2, so this record lands in row 3.
    EXPECT_TRUE(writer.writeRow({QStringLiteral("next"), QStringLiteral("b3"), QStringLiteral("c3")}));
    ASSERT_TRUE(writer.close());

    ASSERT_TRUE(test::hasUnzip()) << "unzip reads the sheet back; scripts/install-deps.sh installs it";
    const test::Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("first"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("B2")));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("C2")));
    EXPECT_EQ(sheet.text(QStringLiteral("A3")), QStringLiteral("next"));
    EXPECT_EQ(sheet.text(QStringLiteral("C3")), QStringLiteral("c3"));
    EXPECT_TRUE(sheet.widths.isEmpty());
}

TEST(XlsxWriter, ReportsAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    XlsxWriter writer(dir.filePath(QStringLiteral("no-such-folder/out.xlsx")));
    writer.writeHeader({{QStringLiteral("a"), 5}});
    EXPECT_FALSE(writer.close());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no-such-folder/out.xlsx"))));
}

}  // namespace
}  // namespace mdr
