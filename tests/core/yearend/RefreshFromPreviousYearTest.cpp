// The refresh of opening balances and previous-year figures from an older unit's database.

#include "yearend/RefreshFromPreviousYear.h"

#include "core/yearend/YearEndFixture.h"

#include <QFileInfo>

using namespace mdr;

namespace {

// SetUp builds an older unit under units/2024 on the same chart, with 残高合計 set on 1110, 3520, 4010
// and 6830 and on two sub-accounts. It also gives the current unit values of its own, so the test
// can see which ones are overwritten and which are kept.
class Refresh : public test::YearEndFixture {
protected:
    void SetUp() override {
        YearEndFixture::SetUp();
        // The older unit: closing balances as its statements left them.
        Database older;
        const QString folder = dir.makeUnit(QStringLiteral("units/2024"), older);
        loadChartTemplate(older, dir.path(), 0);
        older.exec(
            QStringLiteral("UPDATE kamoku SET \"残高合計\" = CASE code WHEN '1110' THEN 1200 WHEN '3520' THEN 300 "
                           "WHEN '4010' THEN 5000 WHEN '6830' THEN 77 ELSE NULL END"));
        // Marks 6830 with FlgB 3 in the older unit.
        older.exec(QStringLiteral("UPDATE kamoku SET FlgB = 3 WHERE code = '6830'"));
        older.exec(
            QStringLiteral("INSERT INTO hojokamoku (kamoku_CD, hojo_CD, \"残高合計\") VALUES "
                           "('1120', '001', 900), ('4010', '001', 40)"));
        // The current unit needs matching hojokamoku rows for the sub-account balances to have
        // somewhere to land.
        addSubAccount(QStringLiteral("1120"), QStringLiteral("001"), QStringLiteral("A銀行"));
        addSubAccount(QStringLiteral("4010"), QStringLiteral("001"), QStringLiteral("店頭"));
        set(QStringLiteral("6830"), "当初予算", 5);
        set(QStringLiteral("1210"), "期首繰越", 8);
        olderFolder = folder;
    }

    QString olderFolder;
    RefreshFromPreviousYear refresh{workspace};
};

TEST_F(Refresh, ClosingBalancesBecomeOpeningBalancesAndPreviousYearFigures) {
    // The refresh runs twice, once with the folder path and once with the database file path; 1210
    // is reset to 8 after each pass, so both passes show the older unit's NULL replacing it.
    for (const QString& field : {QStringLiteral("units/2024"), olderFolder + QStringLiteral("mdrE5Data.db")}) {
        const Outcome outcome = refresh.run(field);
        EXPECT_EQ(outcome.kind, Outcome::Kind::Information) << outcome.message.toStdString();
        EXPECT_EQ(outcome.message, QString::fromUtf8(kRefreshDone));
        EXPECT_EQ(value(QStringLiteral("1110"), "期首繰越"), QStringLiteral("1200"));
        EXPECT_EQ(value(QStringLiteral("1210"), "期首繰越"), QStringLiteral("-")) << "copied as it stands";
        // 3520 receives 300 from the older unit.
        EXPECT_EQ(value(QStringLiteral("3520"), "期首繰越"), QStringLiteral("300")) << "the profit line is not moved";
        EXPECT_EQ(value(QStringLiteral("4010"), "当初予算"), QStringLiteral("5000"));
        // 6830 keeps its current 5 and does not take the older 77.
        EXPECT_EQ(value(QStringLiteral("6830"), "当初予算"), QStringLiteral("5")) << "manufacturing stays";
        EXPECT_EQ(value(QStringLiteral("1120/001"), "期首繰越"), QStringLiteral("900"));
        // The older 40 on 4010/001 is not carried over; the sub-account stays NULL.
        EXPECT_EQ(value(QStringLiteral("4010/001"), "期首繰越"), QStringLiteral("-"));
        set(QStringLiteral("1210"), "期首繰越", 8);
    }
}

TEST_F(Refresh, RefusalsAndFailuresChangeNothing) {
    // A blank path is refused with kRefreshNoPath.
    EXPECT_EQ(refresh.run(QStringLiteral(" ")).message, QString::fromUtf8(kRefreshNoPath));
    // A folder without a database gives an Error carrying the standard prefix, and no database
    // file is created there.
    const Outcome missing = refresh.run(QStringLiteral("units/none"));
    EXPECT_EQ(missing.kind, Outcome::Kind::Error);
    EXPECT_EQ(missing.message, QStringLiteral("エラーが発生しました: ") + QString::fromUtf8(kRefreshNoDatabase));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("units/none/mdrE5Data.db"))));
    // A database without the unit's tables: the updates fail and nothing is kept.
    Database foreign;
    foreign.open(dir.file(QStringLiteral("foreign.db")));
    foreign.exec(QStringLiteral("CREATE TABLE t (x)"));
    // A database without the unit's tables makes the run fail; 1210 keeps its 8 afterwards.
    const Outcome failed = refresh.run(dir.file(QStringLiteral("foreign.db")));
    EXPECT_EQ(failed.kind, Outcome::Kind::Error);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("エラーが発生しました: "))) << failed.message.toStdString();
    EXPECT_EQ(value(QStringLiteral("1210"), "期首繰越"), QStringLiteral("8"));
    // The attachment is gone: a later run works.
    EXPECT_TRUE(refresh.run(QStringLiteral("units/2024")).ok());
}

}  // namespace
