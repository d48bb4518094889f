// Files are written whole or not at all: a failure at any writer leaves the old file as it was.

#include "accounts/CsvTableWriter.h"
#include "common/AtomicFile.h"
#include "common/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace mdr {
namespace {

// Returns "<missing>" when the file cannot be opened, so an absent file never equals the expected
// content.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes every commit to a path fail as a full disk would, for the life of the object.
struct FullDisk {
    // The hook answers true for every path, so every commit fails. The destructor installs an
    // empty function, which ends the failures when the scope closes.
    FullDisk() {
        AtomicFile::setFailureHook([](const QString&) { return true; });
    }
    ~FullDisk() { AtomicFile::setFailureHook({}); }
};

TEST(AtomicFile, ReplacesTheFileOnlyWhenEverythingWasWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // Gives every writer an existing "old" file to try to replace.
    ASSERT_TRUE(writeFileWhole(path, "old"));

    struct Case {
        const char* name;
        std::function<bool(const QString&, QString*)> write;
    };
    // Each writer reports its error text through the QString pointer, so the message can be
    // checked after the failure.
    const Case writers[] = {
        {"bytes", [](const QString& p, QString* e) { return writeFileWhole(p, "new", e); }},
        {"spreadsheet",
         [](const QString& p, QString* e) {
             XlsxWriter writer(p);
             const bool ok = writer.writeRow({QStringLiteral("a")}) && writer.close();
             *e = writer.lastError();
             return ok;
         }},
        {"table as CSV",
         [](const QString& p, QString* e) {
             Database db;
             db.open(QStringLiteral(":memory:"));
             db.exec(QStringLiteral("CREATE TABLE t (a TEXT)"));
             db.exec(QStringLiteral("INSERT INTO t VALUES ('x')"));
             const Outcome outcome = saveTableAsCsv(
                 db, p, QStringLiteral("t"), {{QStringLiteral("a"), QStringLiteral("a")}}, {QStringLiteral("a")});
             *e = outcome.message;
             return outcome.kind == Outcome::Kind::Done;
         }},
    };
    for (const Case& c : writers) {
        SCOPED_TRACE(c.name);
        QString error;
        {
            // FullDisk lives only inside this block. The checks below, and the next writer, run
            // without the hook.
            FullDisk full;
            EXPECT_FALSE(c.write(path, &error));
        }
        // Each of the three writers must pass on the kDiskFull text, not just fail.
        EXPECT_TRUE(error.contains(QString::fromUtf8(kDiskFull))) << error.toStdString();
        EXPECT_EQ(contents(path), QByteArray("old"));
        // Nothing is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});
    }
    // With the hook gone, the same path can be replaced, which shows the earlier failures came
    // from the hook.
    EXPECT_TRUE(writeFileWhole(path, "new"));
    EXPECT_EQ(contents(path), QByteArray("new"));
}

TEST(AtomicFile, AFolderThatCannotHoldTheFileIsReported) {
    QTemporaryDir dir;
    QString error;
    // The parent folder "missing" does not exist. The write fails and must explain why.
    EXPECT_FALSE(writeFileWhole(dir.filePath(QStringLiteral("missing/out.csv")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace mdr
