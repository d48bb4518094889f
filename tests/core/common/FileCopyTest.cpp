/*
 * Tests copyFolder and copyFileInto on a fresh temporary folder per test. copyFolder puts the
 * source folder itself, by name, inside the target. It accepts backslashes and trailing
 * separators, merges into an earlier copy and overwrites matching files. It refuses a missing
 * source, a plain file, a copy into itself and a target blocked by a file. copyFileInto copies one
 * named file between folders, creating the target folder and overwriting. When the source file is
 * missing it leaves the target as it was.
 */
#include "common/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mdr {
namespace {

class FileCopyTest : public ::testing::Test {
protected:
    // Every path is taken relative to the test's temporary folder.
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& content) const {
        // Creates the parent folders first so that nested paths such as "unit/sub/deeper/note.txt"
        // can be written.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        // "<missing>" marks a file that could not be opened, so an absent copy never compares
        // equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // QTemporaryDir removes its folder and contents when the fixture is destroyed, so each test
    // starts empty.
    QTemporaryDir dir;
};

// A dot file and an empty folder must be copied too, and the source must stay in place.
TEST_F(FileCopyTest, CopyFolderPutsTheFolderItselfIntoANewTarget) {
    write(QStringLiteral("unit/mdrE5Data.db"), "db");
    write(QStringLiteral("unit/Memo1.rih"), "memo");
    write(QStringLiteral("unit/.hidden"), "h");
    write(QStringLiteral("unit/sub/deeper/note.txt"), "deep");
    QDir().mkpath(path(QStringLiteral("unit/empty")));

    // Old data writes "\" and leaves the trailing separator off.
    QString target = path(QStringLiteral("backup/2024_0401")).replace(u'/', u'\\');
    ASSERT_TRUE(copyFolder(path(QStringLiteral("unit/")), target));

    EXPECT_EQ(read(QStringLiteral("backup/2024_0401/unit/mdrE5Data.db")), "db");
    EXPECT_EQ(read(QStringLiteral("backup/2024_0401/unit/Memo1.rih")), "memo");
    EXPECT_EQ(read(QStringLiteral("backup/2024_0401/unit/.hidden")), "h");
    EXPECT_EQ(read(QStringLiteral("backup/2024_0401/unit/sub/deeper/note.txt")), "deep");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("backup/2024_0401/unit/empty"))).isDir());
    EXPECT_EQ(read(QStringLiteral("unit/mdrE5Data.db")), "db");
}

// The target already holds an older copy. a.txt is overwritten, and left.txt, which is absent from
// the source, survives.
TEST_F(FileCopyTest, CopyFolderMergesIntoAnEarlierCopyAndOverwrites) {
    write(QStringLiteral("unit/a.txt"), "new");
    write(QStringLiteral("temp/unit/a.txt"), "old content");
    write(QStringLiteral("temp/unit/left.txt"), "left");

    ASSERT_TRUE(copyFolder(path(QStringLiteral("unit")), path(QStringLiteral("temp/"))));
    EXPECT_EQ(read(QStringLiteral("temp/unit/a.txt")), "new");
    EXPECT_EQ(read(QStringLiteral("temp/unit/left.txt")), "left");
}

TEST_F(FileCopyTest, CopyFolderRefusesWhatCannotWork) {
    write(QStringLiteral("unit/a.txt"), "a");
    write(QStringLiteral("plain.txt"), "p");
    EXPECT_FALSE(copyFolder(path(QStringLiteral("missing")), path(QStringLiteral("t1"))));
    EXPECT_FALSE(copyFolder(path(QStringLiteral("plain.txt")), path(QStringLiteral("t2"))));
    // Into itself: would never end.
    EXPECT_FALSE(copyFolder(path(QStringLiteral("unit")), path(QStringLiteral("unit/inner"))));
    // Copying a folder onto itself is refused, like copying it into its own subfolder.
    EXPECT_FALSE(copyFolder(path(QStringLiteral("unit")), path(QStringLiteral("unit"))));
    // The target cannot be a folder because a file is in the way.
    EXPECT_FALSE(copyFolder(path(QStringLiteral("unit")), path(QStringLiteral("plain.txt"))));
}

TEST_F(FileCopyTest, CopyFileIntoCreatesTheTargetAndOverwrites) {
    write(QStringLiteral("from/kamoku.CSV"), "fresh");
    ASSERT_TRUE(
        copyFileInto(path(QStringLiteral("from")), path(QStringLiteral("to/year2")), QStringLiteral("kamoku.CSV")));
    EXPECT_EQ(read(QStringLiteral("to/year2/kamoku.CSV")), "fresh");

    write(QStringLiteral("from/kamoku.CSV"), "second");
    // The same call with trailing separators on both folders must overwrite the earlier copy.
    ASSERT_TRUE(
        copyFileInto(path(QStringLiteral("from/")), path(QStringLiteral("to/year2/")), QStringLiteral("kamoku.CSV")));
    EXPECT_EQ(read(QStringLiteral("to/year2/kamoku.CSV")), "second");
}

TEST_F(FileCopyTest, CopyFileIntoKeepsTheTargetWhenTheSourceIsMissing) {
    write(QStringLiteral("to/kamoku.CSV"), "keep");
    // The copy fails, and the existing target file keeps its old content.
    EXPECT_FALSE(copyFileInto(path(QStringLiteral("from")), path(QStringLiteral("to")), QStringLiteral("kamoku.CSV")));
    EXPECT_EQ(read(QStringLiteral("to/kamoku.CSV")), "keep");
}

}  // namespace
}  // namespace mdr
