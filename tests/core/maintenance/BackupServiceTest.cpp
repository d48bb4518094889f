// Backup of a unit folder: the time-stamped target, the path check, a copy that restores as a
// unit through the registry, and failures reported as failures.

#include "maintenance/BackupService.h"

#include "core/maintenance/MaintenanceFixture.h"

#include <QFileInfo>

using namespace mdr;

namespace {

// Runs BackupService against the fixture's workspace, with the base folder inside the temporary
// program folder and a fixed time for the target.
class Backup : public test::MaintenanceFixture {
protected:
    // setCopyHook is static, so a hook left by one test would run in the next; it is reset to
    // empty after each test.
    void TearDown() override { BackupService::setCopyHook({}); }

    QString base() const { return dir.file(QStringLiteral("backups")); }
    // 2025-03-05 14:07 fixes the target name, so repeated runs hit the same folder.
    QString target() const { return BackupService::targetFolder(base(), QDateTime(QDate(2025, 3, 5), QTime(14, 7))); }

    BackupService backup{workspace};
};

// targetFolder turns backslashes into "/", drops a trailing separator, appends a zero-padded stamp
// down to the minute (14:07:59 gives 14時07分), and returns empty for an empty base.
TEST(BackupTarget, TimeStampedFolderUnderTheBaseAndThePathCheck) {
    const QDateTime at(QDate(2025, 3, 5), QTime(14, 7, 59));
    EXPECT_EQ(BackupService::targetFolder(QStringLiteral("C:\\バックアップ\\"), at),
              QStringLiteral("C:/バックアップ/2025年03月05日14時07分"));
    EXPECT_EQ(BackupService::targetFolder(QStringLiteral("/srv/保存"), QDateTime(QDate(2025, 12, 31), QTime(23, 5))),
              QStringLiteral("/srv/保存/2025年12月31日23時05分"));
    EXPECT_EQ(BackupService::targetFolder(QString(), at), QString());

    struct Case {
        const char* base;
        bool accepted;
    } cases[] = {{"C:x", false}, {"x", false}, {"", false}, {"C:\\x", true}, {"/srv/保存", true}};
    for (const Case& c : cases) {
        const QString base = QString::fromUtf8(c.base);
        EXPECT_EQ(BackupService::pathAcceptable(base, BackupService::targetFolder(base, at)), c.accepted) << c.base;
    }
}

// The unit folder is copied into the target under its own last name, 2025, and registering that
// copy as unit 3 reopens the same journal rows.
TEST_F(Backup, CopyRestoresAsAUnitWithTheSameJournal) {
    const QStringList journal = rows(workspace.unit, QStringLiteral("denpyou1"));
    const BackupResult result = backup.run(base(), target());
    ASSERT_TRUE(result.outcome.ok()) << result.outcome.message.toStdString();
    EXPECT_EQ(result.outcome.message, QStringLiteral("データのバックアップは終わりました。\n保存先は　") + target() +
                                          QStringLiteral("　のフォルダの中です。"));
    // The unit folder arrives under its own name, with everything below it.
    EXPECT_EQ(result.writtenFolder, target() + QStringLiteral("/2025/"));
    EXPECT_TRUE(QFileInfo(result.writtenFolder + QStringLiteral("Memo1.rih")).isFile());
    EXPECT_TRUE(QFileInfo(result.writtenFolder + QStringLiteral("sub/note.txt")).isFile());

    // Registering the copied folder brings the unit back.
    UnitRegistry(workspace.master).save({3, QStringLiteral("復元"), result.writtenFolder});
    select(3, QStringLiteral("復元"));
    EXPECT_EQ(workspace.unitFolder(), result.writtenFolder);
    EXPECT_EQ(rows(workspace.unit, QStringLiteral("denpyou1")), journal);
}

// Same target, 3 rows: the fixture's two vouchers plus the one inserted between runs, so the
// second copy replaced the first.
TEST_F(Backup, ASecondBackupInTheSameMinuteReplacesTheFirst) {
    ASSERT_TRUE(backup.run(base(), target()).outcome.ok());
    workspace.unit.exec(QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No, hizuke) VALUES (3, 1, '2025-04-03')"));
    const BackupResult second = backup.run(base(), target());
    ASSERT_TRUE(second.outcome.ok()) << second.outcome.message.toStdString();
    Database copy;
    copy.openExisting(second.writtenFolder + QStringLiteral("mdrE5Data.db"));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toInt(), 3);
}

// A base folder stored with storeBaseFolder is read back by a fresh service on the same workspace.
TEST_F(Backup, TheChosenBaseFolderIsProposedAgain) {
    EXPECT_TRUE(backup.storedBaseFolder().endsWith(QStringLiteral("/青色申告ミドリ5保存/")));
    backup.storeBaseFolder(QStringLiteral("/srv/保存/"));
    EXPECT_EQ(BackupService(workspace).storedBaseFolder(), QStringLiteral("/srv/保存/"));
}

// Each case must fail as an Error that starts with kBackupFailed, contains its reason and leaves
// writtenFolder empty; the hooks spoil the copied folder after the copy.
TEST_F(Backup, FailuresAreReportedAsFailures) {
    writeFile(QStringLiteral("plainfile"), "x");
    struct Case {
        const char* name;
        QString base;
        std::function<void(const QString&)> afterCopy;
        const char* reason;
    } cases[] = {
        {"target under a file", dir.file(QStringLiteral("plainfile/backups")), {}, kBackupTargetNotWritable},
        {"target inside the unit folder", dir.file(QStringLiteral("units/2025/inner")), {}, kBackupTargetInsideSource},
        {"damaged database copy", base(),
         [](const QString& copied) { damagePage(copied + QStringLiteral("mdrE5Data.db"), 2); }, kBackupCopyDamaged},
        {"changed file copy", base(),
         [](const QString& copied) {
             QFile memo(copied + QStringLiteral("Memo1.rih"));
             ASSERT_TRUE(memo.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         kBackupCopyDiffers},
    };
    for (const Case& c : cases) {
        BackupService::setCopyHook(c.afterCopy);
        // The current time serves here because only the failure is checked.
        const QString to = BackupService::targetFolder(c.base, QDateTime::currentDateTime());
        const BackupResult result = backup.run(c.base, to);
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error) << c.name;
        EXPECT_TRUE(result.outcome.message.startsWith(QString::fromUtf8(kBackupFailed))) << c.name;
        // Only the text before the first "%" is compared, so the reason's placeholders need not be
        // filled.
        EXPECT_TRUE(result.outcome.message.contains(QString::fromUtf8(c.reason).section(QLatin1Char('%'), 0, 0)))
            << c.name << ": " << result.outcome.message.toStdString();
        EXPECT_FALSE(result.outcome.message.contains(QString::fromUtf8(kBackupDone))) << c.name;
        EXPECT_TRUE(result.writtenFolder.isEmpty()) << c.name;
    }

    // A drive-relative base is refused as a Warning.
    const BackupResult refused = backup.run(QStringLiteral("C:x"), QStringLiteral("C:x/2025年03月05日14時07分"));
    EXPECT_EQ(refused.outcome.kind, Outcome::Kind::Warning);
    EXPECT_EQ(refused.outcome.message, QString::fromUtf8(kBackupPathRefused));
}

// An uncommitted exclusive transaction locks the database, so copying mdrE5Data.db fails as busy;
// the rollback comes only after the run.
TEST_F(Backup, ADatabaseAWriterKeepsLockedFailsAsBusy) {
    workspace.unit.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    workspace.unit.exec(QStringLiteral("INSERT INTO denpyou1 (SNo, Sub_No) VALUES (9, 1)"));
    const BackupResult result = backup.run(base(), target());
    workspace.unit.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Error);
    EXPECT_EQ(result.outcome.message,
              QStringLiteral("データのバックアップが出来ませんでした。\n"
                             "コピーできなかったファイルがあります: mdrE5Data.db\n"
                             "他の処理がデータを使用中です。しばらくしてからもう一度実行してください。"));
}

}  // namespace
