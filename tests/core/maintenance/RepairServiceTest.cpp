// The repair: index rebuild of both databases, then their check in plain words.

#include "maintenance/RepairService.h"

#include "core/maintenance/MaintenanceFixture.h"

using namespace mdr;

namespace {

using Repair = test::MaintenanceFixture;

// Runs RepairService over the fixture's two databases, unit and master, and checks the message it
// builds: a done line, then one verdict line per database with the unit first. Closing the unit
// leaves only the master's line. The second test damages the unit's file on disk and expects a
// Warning whose unit line asks for a restore from backup.
TEST_F(Repair, SoundDatabasesGiveTheSameMessageEveryRun) {
    const QString expected = QStringLiteral(
        "データ修復及びインデックスの再構築が終わりました。\nmdrE5Data.db：異常はありません。\nHM."
        "db：異常はありません。");
    // A second run must report the same thing, so the rebuild itself must leave nothing the check
    // would then flag.
    for (int run = 0; run < 2; ++run) {
        const RepairResult result = RepairService(workspace).run();
        EXPECT_EQ(result.outcome.kind, Outcome::Kind::Information);
        EXPECT_EQ(result.outcome.message, expected);
    }
    // Without a unit only the master database is looked at.
    workspace.unit.close();
    EXPECT_EQ(RepairService(workspace).run().outcome.message,
              QStringLiteral("データ修復及びインデックスの再構築が終わりました。\nHM.db：異常はありません。"));
}

TEST_F(Repair, DamageIsReportedNotHidden) {
    // 398 extra rows (3 to 400) make denpyou1 span several pages before its root page is damaged.
    workspace.unit.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                       "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, tekiyou1) SELECT i, 1, '2025-05-01', "
                       "'頁を増やすための摘要' FROM n"));
    const int root =
        workspace.unit.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'denpyou1'")).toInt();
    const QString file = workspace.unit.path();
    // The unit is closed first so that no open connection is writing over the damaged page. It is
    // reopened afterwards for the repair.
    workspace.unit.close();
    damagePage(file, root);
    workspace.unit.openExisting(file);

    const RepairResult result = RepairService(workspace).run();
    EXPECT_EQ(result.outcome.kind, Outcome::Kind::Warning);
    ASSERT_EQ(result.reports.size(), 2);
    EXPECT_FALSE(result.reports[0].sound());
    EXPECT_TRUE(result.reports[1].sound());
    const QStringList lines = result.outcome.message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromUtf8(kRepairDone));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("mdrE5Data.db：")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("バックアップをしたデータで復旧させてください。")));
    EXPECT_EQ(lines[2], QStringLiteral("HM.db：異常はありません。"));
}

}  // namespace
