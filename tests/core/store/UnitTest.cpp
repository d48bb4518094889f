// The unit registry, selecting a unit and its initial settings.

#include "store/TDM.h"
#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace mdr;

namespace {
struct Program {
    test::TempProgramDir dir;
    TDM dm{dir.path()};
    Program() {
        dm.SetPathHM();
        dm.state.CompanyName = QStringLiteral("ミドリ商店");
    }
    UnitRegistry registry() { return UnitRegistry(dm.ConnectHM); }
    // Fills the unit list the way the main window does.
    void loadList() {
        QVector<UnitRow> rows = registry().list();
        for (int i = 0; i < rows.size(); ++i) dm.state.UnitPathList[i] = rows[i].path;
    }
};
} // namespace

TEST(UnitRegistry, FirstUseHasTenEmptyRowsAndNoEleventh) {
    Program p;
    p.registry().ensureRows();
    QVector<UnitRow> rows = p.registry().list();
    ASSERT_EQ(rows.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rows[i].code, i);
        EXPECT_TRUE(rows[i].name.isEmpty() && rows[i].path.isEmpty());
    }
    EXPECT_FALSE(p.registry().canAppend());
    EXPECT_FALSE(p.registry().save({10, QStringLiteral("x"), QStringLiteral("x")}));
    p.registry().ensureRows();  // rows exist: nothing added
    EXPECT_EQ(p.registry().list().size(), 10);
}

TEST(UnitRegistry, ExecuteAddsTheSeparatorAndCreatesFoldersOnlyThen) {
    Program p;
    p.registry().ensureRows();
    p.registry().save({0, QStringLiteral("令和7年度"), QStringLiteral("2025")});
    p.registry().save({1, QStringLiteral("古い会計"), QStringLiteral("old\\2024\\")});
    EXPECT_EQ(p.registry().list()[0].path, QStringLiteral("2025"));
    EXPECT_FALSE(QFileInfo::exists(p.dir.file(QStringLiteral("2025"))));
    p.registry().execute(p.dm.state.ProgramDir);
    QVector<UnitRow> rows = p.registry().list();
    EXPECT_EQ(rows[0].path, QStringLiteral("2025/"));
    EXPECT_EQ(rows[1].path, QStringLiteral("old/2024/"));
    EXPECT_TRUE(rows[2].path.isEmpty());
    EXPECT_TRUE(QDir(p.dir.file(QStringLiteral("2025"))).exists());
    EXPECT_TRUE(QDir(p.dir.file(QStringLiteral("old/2024"))).exists());
}

TEST(UnitSelection, NewFolderGetsDatabaseHeadAndInitialSettings) {
    Program p;
    p.registry().addUnit(p.dm.state.ProgramDir, {0, QStringLiteral("令和7年度"), QStringLiteral("units/2025")});
    QDir(p.dir.file(QStringLiteral("units/2025"))).removeRecursively();  // a folder that does not exist yet
    p.loadList();
    int initialSettingsRuns = 0;
    Outcome outcome = selectUnit(p.dm, 0, QStringLiteral("令和7年度"), [&] {
        ++initialSettingsRuns;
        beginInitialSettings(p.dm.ConnectMain, QDate(2026, 5, 1));
        finishInitialSettings(p.dm.ConnectMain, p.dm.ConnectHM, {0, 1, 1, 1}, p.dm.state);
    });
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    EXPECT_EQ(initialSettingsRuns, 1);
    EXPECT_EQ(p.dm.state.SelectedUnitIndex, 0);
    EXPECT_EQ(p.dm.state.UnitDataPath, QStringLiteral("units/2025/"));
    EXPECT_TRUE(QFileInfo::exists(p.dir.file(QStringLiteral("units/2025/mdrE5Data.db"))));
    {
    Statement head = p.dm.ConnectMain.prepare(
        QStringLiteral("SELECT 施設名, 法人名, PassWord, 会計期首, PM9, COUNT(*) OVER () FROM Head"));
    ASSERT_TRUE(head.step());
    EXPECT_EQ(head.text(0), QStringLiteral("令和7年度"));
    EXPECT_EQ(head.text(1), QStringLiteral("ミドリ商店"));
    EXPECT_EQ(head.text(2), QStringLiteral("mdrE5"));
    EXPECT_EQ(head.text(3), QStringLiteral("2026-01-01"));
    EXPECT_EQ(head.integer(4), 1);
    EXPECT_EQ(head.integer(5), 1);
    }  // the statement ends before the connection is opened again
    EXPECT_EQ(p.dm.state.FiscalStart, QDate(2026, 1, 1));
    EXPECT_EQ(p.dm.state.TaxMode, 1);
    EXPECT_EQ(p.dm.state.TaxBasis, 0);  // forced: not the general method
    EXPECT_TRUE(chartIsEmpty(p.dm.ConnectMain));

    // Selecting it again asks for nothing.
    EXPECT_TRUE(selectUnit(p.dm, 0, QStringLiteral("令和7年度"), [&] { ++initialSettingsRuns; }).ok());
    EXPECT_EQ(initialSettingsRuns, 1);
}

TEST(UnitSelection, FailuresLeaveNothingSelected) {
    Program p;
    QFile blocker(p.dir.file(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    p.registry().ensureRows();
    p.registry().save({0, QStringLiteral("ok"), QStringLiteral("good/")});
    p.registry().save({1, QStringLiteral("impossible"), QStringLiteral("plainfile/unit/")});
    p.loadList();

    ASSERT_TRUE(selectUnit(p.dm, 0, QStringLiteral("ok"), [&] {
                    beginInitialSettings(p.dm.ConnectMain, QDate(2026, 1, 1));
                }).ok());
    Outcome failed = selectUnit(p.dm, 1, QStringLiteral("impossible"), {});
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message, QStringLiteral("パス名が不正です\n\n「会計の登録メニュー」に入ってパス名を確認ください。"));
    EXPECT_EQ(p.dm.state.SelectedUnitIndex, -1);
    EXPECT_FALSE(p.dm.ConnectMain.isOpen());

    // An item without a path: nothing selected, nothing said.
    Outcome empty = selectUnit(p.dm, 2, QString(), {});
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.message.isEmpty());
    EXPECT_EQ(p.dm.state.SelectedUnitIndex, -1);
}

TEST(InitialSettings, DefaultsOfANewUnitAndTheTaxBasisRule) {
    Program p;
    Database& unit = p.dm.ConnectMain;
    p.dir.makeUnit(QStringLiteral("u"), unit);
    HeadSettings fresh = beginInitialSettings(unit, QDate(2026, 12, 13));
    EXPECT_EQ(fresh.fiscalStart, QDate(2026, 1, 1));
    EXPECT_EQ(fresh.taxBasis, 1);
    EXPECT_EQ(fresh.rounding, 1);
    EXPECT_EQ(fresh.taxMode, 1);

    struct Case {
        InitialSettingsChoice choice;
        int storedBasis;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, 1},  // general method keeps the tax-exclusive basis
        {{1, 1, 1, 2}, 0},  // no tax computation: inclusive
        {{0, 2, 1, 1}, 0},  // simplified: inclusive
    };
    for (const Case& c : cases) {
        finishInitialSettings(unit, p.dm.ConnectHM, c.choice, p.dm.state);
        HeadSettings stored = readHead(unit);
        EXPECT_EQ(stored.taxBasis, c.storedBasis);
        EXPECT_EQ(stored.taxMode, c.choice.taxMode);
        EXPECT_EQ(stored.calendarMode, c.choice.calendarMode);
        EXPECT_EQ(stored.rounding, c.choice.rounding);
        EXPECT_EQ(p.dm.state.TaxBasis, c.storedBasis);
    }

    // A unit already set up is left as it is on opening.
    setFiscalStart(unit, QDate(2025, 4, 1));
    HeadSettings again = beginInitialSettings(unit, QDate(2026, 12, 13));
    EXPECT_EQ(again.fiscalStart, QDate(2025, 4, 1));
    EXPECT_EQ(again.taxMode, 2);
    EXPECT_EQ(again.rounding, 1);
}

TEST(InitialSettings, CompanyNameMustHaveMoreThanBlanks) {
    Program p;
    AppState& state = p.dm.state;
    state.CompanyName.clear();
    EXPECT_FALSE(registerCompanyName(p.dm.ConnectHM, QStringLiteral(" 　 "), state));
    EXPECT_TRUE(state.CompanyName.isEmpty());
    EXPECT_TRUE(registerCompanyName(p.dm.ConnectHM, QStringLiteral("ミドリ　商店 "), state));
    EXPECT_EQ(state.CompanyName, QStringLiteral("ミドリ商店"));
    EXPECT_EQ(storedCompanyName(p.dm.ConnectHM), QStringLiteral("ミドリ　商店 "));
}
