// The unit registry, selecting a unit and its initial settings.

#include "store/UnitRegistry.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace mdr;

namespace {
// Shared fixture for the unit tests. Members are built in declaration order, so `dir` already
// exists when `workspace` is built from its path. The constructor opens the master database and
// sets a company name, and the new-unit test later expects that name in the head's second column.
struct Program {
    test::TempProgramDir dir;
    Workspace workspace{dir.path()};
    Program() {
        // Must run before `registry()`, which wraps `workspace.master`.
        workspace.openMaster();
        workspace.state.companyName = QStringLiteral("ミドリ商店");
    }
    // Builds a new `UnitRegistry` on `workspace.master` at every call. Each test's `save`, `list`
    // and `execute` calls therefore meet only through what the master database stores.
    UnitRegistry registry() { return UnitRegistry(workspace.master); }
    // Fills the unit list the way the main window does.
    void loadList() {
        // Writes by index instead of appending, so row i's path lands in slot i. `selectUnit` is
        // later called with that same index.
        QVector<UnitRow> rows = registry().list();
        for (int i = 0; i < rows.size(); ++i) workspace.state.unitPathList[i] = rows[i].path;
    }
};
}  // namespace

// Checks first use. `ensureRows` creates ten rows coded 0 to 9, each with an empty name and path.
// The list is fixed at ten rows, and a second `ensureRows` adds nothing.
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
    // Code 10 is past the last row, so the save is refused and returns false instead of adding an
    // eleventh row.
    EXPECT_FALSE(p.registry().save({10, QStringLiteral("x"), QStringLiteral("x")}));
    p.registry().ensureRows();  // rows exist: nothing added
    EXPECT_EQ(p.registry().list().size(), 10);
}

// `save` stores the path exactly as typed. Only `execute` rewrites it: a backslash becomes '/', a
// trailing '/' is added, and the folder is created under `programDir`. Rows with an empty path
// stay empty and get no folder.
TEST(UnitRegistry, ExecuteAddsTheSeparatorAndCreatesFoldersOnlyThen) {
    Program p;
    p.registry().ensureRows();
    p.registry().save({0, QStringLiteral("令和7年度"), QStringLiteral("2025")});
    p.registry().save({1, QStringLiteral("古い会計"), QStringLiteral("old\\2024\\")});
    EXPECT_EQ(p.registry().list()[0].path, QStringLiteral("2025"));
    // Saving alone has not touched the file system.
    EXPECT_FALSE(QFileInfo::exists(p.dir.file(QStringLiteral("2025"))));
    // For example, row 1's "old\\2024\\" becomes "old/2024/", and the folder `old/2024` is made
    // inside the program directory.
    p.registry().execute(p.workspace.state.programDir);
    QVector<UnitRow> rows = p.registry().list();
    EXPECT_EQ(rows[0].path, QStringLiteral("2025/"));
    EXPECT_EQ(rows[1].path, QStringLiteral("old/2024/"));
    EXPECT_TRUE(rows[2].path.isEmpty());
    EXPECT_TRUE(QDir(p.dir.file(QStringLiteral("2025"))).exists());
    EXPECT_TRUE(QDir(p.dir.file(QStringLiteral("old/2024"))).exists());
}

TEST(UnitSelection, NewFolderGetsDatabaseHeadAndInitialSettings) {
    Program p;
    // Removing the folder right after registering means selection starts from a registered path
    // with nothing on disk.
    p.registry().addUnit(p.workspace.state.programDir, {0, QStringLiteral("令和7年度"), QStringLiteral("units/2025")});
    QDir(p.dir.file(QStringLiteral("units/2025"))).removeRecursively();  // a folder that does not exist yet
    // `selectUnit` receives only an index and a name, so the path must already be in
    // `state.unitPathList`.
    p.loadList();
    int initialSettingsRuns = 0;
    // The callback stands in for the initial-settings dialog of a new unit. Begun with 2026-05-01,
    // it yields a fiscal start of 2026-01-01. In the choice {0, 1, 1, 1}, the second field is the
    // tax mode, as the check on `state.taxMode` confirms.
    Outcome outcome = selectUnit(p.workspace, 0, QStringLiteral("令和7年度"), [&] {
        ++initialSettingsRuns;
        beginInitialSettings(p.workspace.unit, QDate(2026, 5, 1));
        finishInitialSettings(p.workspace.unit, p.workspace.master, {0, 1, 1, 1}, p.workspace.state);
    });
    // On failure, the message is printed to help diagnose the cause.
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    EXPECT_EQ(initialSettingsRuns, 1);
    EXPECT_EQ(p.workspace.state.selectedUnitIndex, 0);
    // The stored path gains a trailing separator even though it was registered without one.
    EXPECT_EQ(p.workspace.state.unitDataPath, QStringLiteral("units/2025/"));
    // The unit's database file is created inside the new folder.
    EXPECT_TRUE(QFileInfo::exists(p.dir.file(QStringLiteral("units/2025/mdrE5Data.db"))));
    {
        Statement head = p.workspace.unit.prepare(
            QStringLiteral("SELECT 施設名, 法人名, PassWord, 会計期首, PM9, COUNT(*) OVER () FROM Head"));
        ASSERT_TRUE(head.step());
        // The facility name is the name passed to `selectUnit`. The corporate name comes from the
        // company name set in `Program`.
        EXPECT_EQ(head.text(0), QStringLiteral("令和7年度"));
        EXPECT_EQ(head.text(1), QStringLiteral("ミドリ商店"));
        EXPECT_EQ(head.text(2), QStringLiteral("mdrE5"));
        // The fiscal start is stored as ISO date text.
        EXPECT_EQ(head.text(3), QStringLiteral("2026-01-01"));
        EXPECT_EQ(head.integer(4), 1);
        EXPECT_EQ(head.integer(5), 1);
    }  // the statement ends before the connection is opened again
    EXPECT_EQ(p.workspace.state.fiscalStart, QDate(2026, 1, 1));
    EXPECT_EQ(p.workspace.state.taxMode, 1);
    EXPECT_EQ(p.workspace.state.taxBasis, 0);  // forced: not the general method
    EXPECT_TRUE(chartIsEmpty(p.workspace.unit));

    // Selecting it again asks for nothing.
    EXPECT_TRUE(selectUnit(p.workspace, 0, QStringLiteral("令和7年度"), [&] { ++initialSettingsRuns; }).ok());
    // The unit now has its head and settings, so the callback is not called again and the count
    // stays at 1.
    EXPECT_EQ(initialSettingsRuns, 1);
}

// A failed selection must also clear any earlier selection, and an item with no path must be
// ignored silently.
TEST(UnitSelection, FailuresLeaveNothingSelected) {
    Program p;
    // This plain file sits where the path "plainfile/unit/" needs a directory, so that folder
    // cannot be created.
    QFile blocker(p.dir.file(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    p.registry().ensureRows();
    // These rows are saved without `execute`, so their paths are written with the trailing '/'
    // already in place.
    p.registry().save({0, QStringLiteral("ok"), QStringLiteral("good/")});
    p.registry().save({1, QStringLiteral("impossible"), QStringLiteral("plainfile/unit/")});
    p.loadList();

    // Selecting unit 0 first creates a selection that the failing call must undo.
    ASSERT_TRUE(selectUnit(p.workspace, 0, QStringLiteral("ok"), [&] {
                    beginInitialSettings(p.workspace.unit, QDate(2026, 1, 1));
                }).ok());
    Outcome failed = selectUnit(p.workspace, 1, QStringLiteral("impossible"), {});
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message,
              QStringLiteral("パス名が不正です\n\n「会計の登録メニュー」に入ってパス名を確認ください。"));
    // The failure resets the index to -1 and closes the unit database, instead of leaving unit 0
    // open.
    EXPECT_EQ(p.workspace.state.selectedUnitIndex, -1);
    EXPECT_FALSE(p.workspace.unit.isOpen());

    // An item without a path: nothing selected, nothing said.
    Outcome empty = selectUnit(p.workspace, 2, QString(), {});
    // Row 2 still has the empty name and path left by `ensureRows`.
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.message.isEmpty());
    EXPECT_EQ(p.workspace.state.selectedUnitIndex, -1);
}

// On a fresh unit, `beginInitialSettings` returns defaults. `finishInitialSettings` stores a tax
// basis of 0 for every mode except the general one, and `state.taxBasis` follows the stored value.
TEST(InitialSettings, DefaultsOfANewUnitAndTheTaxBasisRule) {
    Program p;
    Database& unit = p.workspace.unit;
    p.dir.makeUnit(QStringLiteral("u"), unit);
    // The fiscal start default is January 1 of the given date's year: 2026-12-13 gives 2026-01-01.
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
    // All cases run on the same unit, so each one overwrites the head written by the case before
    // it.
    for (const Case& c : cases) {
        finishInitialSettings(unit, p.workspace.master, c.choice, p.workspace.state);
        HeadSettings stored = readHead(unit);
        EXPECT_EQ(stored.taxBasis, c.storedBasis);
        EXPECT_EQ(stored.taxMode, c.choice.taxMode);
        EXPECT_EQ(stored.calendarMode, c.choice.calendarMode);
        EXPECT_EQ(stored.rounding, c.choice.rounding);
        EXPECT_EQ(p.workspace.state.taxBasis, c.storedBasis);
    }

    // A unit already set up is left as it is on opening.
    setFiscalStart(unit, QDate(2025, 4, 1));
    // The unit is now treated as set up, so its stored values come back instead of defaults. The
    // tax mode of 2 is left over from the last case.
    HeadSettings again = beginInitialSettings(unit, QDate(2026, 12, 13));
    EXPECT_EQ(again.fiscalStart, QDate(2025, 4, 1));
    EXPECT_EQ(again.taxMode, 2);
    EXPECT_EQ(again.rounding, 1);
}

// A name made only of ASCII and full-width spaces is refused and leaves the state untouched.
TEST(InitialSettings, CompanyNameMustHaveMoreThanBlanks) {
    Program p;
    AppState& state = p.workspace.state;
    // Clearing first lets the refusal be checked against an empty name, not the one the fixture
    // set.
    state.companyName.clear();
    EXPECT_FALSE(registerCompanyName(p.workspace.master, QStringLiteral(" 　 "), state));
    EXPECT_TRUE(state.companyName.isEmpty());
    EXPECT_TRUE(registerCompanyName(p.workspace.master, QStringLiteral("ミドリ　商店 "), state));
    // The name keeps its inner blank wherever it is shown or printed; only the ends are trimmed.
    EXPECT_EQ(state.companyName, QStringLiteral("ミドリ　商店"));
    // The master database keeps the raw text, trailing blank included. Only the values read back
    // are trimmed.
    EXPECT_EQ(storedCompanyName(p.workspace.master), QStringLiteral("ミドリ　商店 "));
    EXPECT_EQ(companyNameOf(p.workspace.master), QStringLiteral("ミドリ　商店"));
}
