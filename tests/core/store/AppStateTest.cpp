// Dates in the unit's calendar, heading names of an account, tax labels per method and
// folder creation.

#include "common/EraDates.h"
#include "common/Folders.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"
#include "tax/TaxCategories.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace mdr;

// displayDate picks the calendar with its first argument (0 for era years, 1 for western years)
// and the suffix with its second (0 現在, 1 より, 2 まで). Any other value of either gives an empty
// string. The era rows check the boundaries: 2019-04-30 is still 平成31 while 2019-05-01 is 令和01,
// and 1989-01-07 is 昭和64. Every year, month and day is padded to two digits.
TEST(EraDates, HeadingDatesByCalendarAndKind) {
    struct Case {
        int calendar, kubun;
        QDate date;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, QDate(2019, 10, 1), "令和01年10月01日現在"},
        {0, 1, QDate(2019, 4, 30), "平成31年04月30日より"},
        {0, 2, QDate(2019, 5, 1), "令和01年05月01日まで"},
        {0, 0, QDate(1989, 1, 7), "昭和64年01月07日現在"},
        {1, 0, QDate(2019, 10, 1), "2019年10月01日現在"},
        {1, 1, QDate(2019, 4, 30), "2019年04月30日より"},
        {1, 2, QDate(2025, 12, 31), "2025年12月31日まで"},
        {0, 3, QDate(2019, 10, 1), ""},
        {2, 0, QDate(2019, 10, 1), ""},
    };
    // Each failure names the calendar, the kind and the ISO date, so the failing row of the table
    // can be found.
    for (const Case& c : cases)
        EXPECT_EQ(displayDate(c.calendar, c.kubun, c.date), QString::fromUtf8(c.expected))
            << c.calendar << "/" << c.kubun << " " << c.date.toString(Qt::ISODate).toStdString();
}

// headDatePictures(calendar, kind) returns three pictures that formatDatePicture fills with a
// date. The fiscal-year picture shows only the year, followed by a blank and 年度, while the two
// period ends show a full date.
TEST(EraDates, ReportPicturesOfTheFiscalYearAndPeriod) {
    HeadDatePictures era = headDatePictures(0, 0);
    EXPECT_EQ(formatDatePicture(era.fiscalStart, QDate(2025, 1, 1)), QStringLiteral("令和07 年度"));
    EXPECT_EQ(formatDatePicture(era.periodFrom, QDate(2019, 4, 1)), QStringLiteral("平成31年04月01日から"));
    EXPECT_EQ(formatDatePicture(era.periodTo, QDate(2019, 5, 31)), QStringLiteral("令和01年05月31日まで"));
    // A second argument of 1 turns the period-end suffix from まで into 現在.
    EXPECT_EQ(formatDatePicture(headDatePictures(0, 1).periodTo, QDate(2019, 5, 31)),
              QStringLiteral("令和01年05月31日現在"));
    HeadDatePictures western = headDatePictures(1, 1);
    EXPECT_EQ(formatDatePicture(western.fiscalStart, QDate(2025, 1, 1)), QStringLiteral("2025 年度"));
    EXPECT_EQ(formatDatePicture(western.periodTo, QDate(2025, 12, 31)), QStringLiteral("2025年12月31日現在"));
    // An invalid date gives an empty string rather than a picture with its fields left blank.
    EXPECT_EQ(formatDatePicture(western.periodFrom, QDate()), QString());
}

namespace {
// A chart with every level above an account: section, mid heading, small heading with
// small items, and a posting account right under the section.
void fillChart(const Database& unit) {
    // FlgA grades the rows: 3 for a section, 2 for a mid heading, 1 for a small heading and 0 for
    // an account. FlgE 1 marks 1110 and 1120, the accounts the test reads as small items under
    // 1100. The names carry full-width and ASCII blanks that the lookups must drop.
    unit.execScript(QStringLiteral(
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('1000', '資　　　　産', 3, NULL);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('1050', '流 動 資 産', 2, NULL);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('1100', '　　現　金・預　金', 1, NULL);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('1110', '　　　現　　金', 0, 1);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('1120', '　　　普通預金１', 0, 1);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('1210', '　　売　　掛　　金', 0, NULL);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('2000', '負　　　　債', 3, NULL);"
        "INSERT INTO kamoku (code, 科目名, FlgA, FlgE) VALUES ('2020', '　　買　　掛　　金', 0, NULL);"));
}
}  // namespace

// lookupAccountHeadings fills four names of the state from the rows at or above a code, with the
// blanks dropped. For 1120, section 1000 gives 資産, 1050 gives 流動資産, the small heading 1100 gives
// 現金・預金 and 1120 itself gives the small item. 1210 has no small heading, so its own name becomes
// the title. 2020 has no mid heading, and the missing 1999 gets four empty names.
TEST(Kamokumei, NamesOfTheHeadingsAboveAnAccount) {
    test::TempProgramDir dir;
    Database unit;
    dir.makeUnit(QStringLiteral("u"), unit);
    fillChart(unit);
    struct Case {
        const char* code;
        const char* top;
        const char* mid;
        const char* title;
        const char* small;
    };
    const Case cases[] = {
        {"1120", "資産", "流動資産", "現金・預金", "普通預金１"},
        {"1210", "資産", "流動資産", "売掛金", ""},
        {"1100", "資産", "流動資産", "現金・預金", ""},
        {"2020", "負債", "", "買掛金", ""},
        {"1999", "", "", "", ""},
    };
    // One state serves every case, so each lookup must overwrite all four names. The empty mid
    // heading of 2020 and the empty names of 1999 would fail if an earlier code's names survived.
    AppState state;
    for (const Case& c : cases) {
        lookupAccountHeadings(unit, QString::fromLatin1(c.code), state);
        EXPECT_EQ(state.topHeadingName, QString::fromUtf8(c.top)) << c.code;
        EXPECT_EQ(state.midHeadingName, QString::fromUtf8(c.mid)) << c.code;
        EXPECT_EQ(state.accountTitleName, QString::fromUtf8(c.title)) << c.code;
        EXPECT_EQ(state.smallItemName, QString::fromUtf8(c.small)) << c.code;
    }
}

namespace {
// Every label per code 0..20, as each method shows them.
const char* const kGeneralLabels[kTaxCodeCount] = {
    "   非課税",    "   5%",       "   8%",        "   10%", "", "", "経過8%(80%)",
    "経過10%(80%)", "経過8%(50%)", "経過10%(50%)", "",       "", "", "経過8%(70%)",
    "経過10%(70%)", "経過8%(30%)", "経過10%(30%)"};
// Entries after the last initializer are null pointers, which expectLabels reads as empty strings.
// Codes 1 to 6 are the 8% classes and codes 7 to 12 the 10% classes, each stepping down from 率90
// to 率40.
const char* const kSimplifiedLabels[kTaxCodeCount] = {"非課税   ", "率90(8%)",  "率80(8%)",  "率70(8%)",  "率60(8%)",
                                                      "率50(8%)",  "率40(8%)",  "率90(10%)", "率80(10%)", "率70(10%)",
                                                      "率60(10%)", "率50(10%)", "率40(10%)"};

// Checks both the label table kept in the state and taxLabel. taxLabel returns a label only for
// codes up to kHighestTaxCode and an empty string above it.
void expectLabels(const AppState& state, const char* const (&expected)[kTaxCodeCount], const char* what) {
    for (int code = 0; code < kTaxCodeCount; ++code) {
        QString label = QString::fromUtf8(expected[code] ? expected[code] : "");
        EXPECT_EQ(state.taxLabels[code], label) << what << " code " << code;
        EXPECT_EQ(taxLabel(state, code), code <= kHighestTaxCode ? label : QString()) << what << " code " << code;
    }
}

// Selects a unit as the main window does: its folder, its database, then loadTaxSettings.
void selectUnit(Workspace& workspace, const QString& folder) {
    // openUnit opens the database at unitDataPath, so the path is set first; loadTaxSettings then
    // reads the tax mode from that unit.
    workspace.state.unitDataPath = folder;
    workspace.openUnit();
    workspace.loadTaxSettings();
}
}  // namespace

// The three units differ only in Head.PM5 (0, 1 or 2). One Workspace moves between them, so each
// selection must rebuild the whole label table instead of keeping the previous mode's labels.
TEST(loadTaxSettings, LabelsFollowTheTaxModeOfTheSelectedUnit) {
    test::TempProgramDir dir;
    Workspace workspace(dir.path());
    QString folders[3];
    for (int mode : {0, 1, 2}) {
        Database unit;
        folders[mode] = dir.makeUnit(QStringLiteral("u%1").arg(mode), unit);
        // The UPDATE below changes only a row that already exists, so the head row is made first.
        ensureHeadRow(unit);
        Statement set = unit.prepare(QStringLiteral("UPDATE Head SET PM5 = :mode"));
        set.bind(":mode", mode).run();
    }

    // Simplified first, then general in the same run: 4, 5 and 10..12 lose their labels.
    selectUnit(workspace, folders[2]);
    EXPECT_EQ(workspace.state.taxMode, 2);
    expectLabels(workspace.state, kSimplifiedLabels, "simplified");
    EXPECT_EQ(workspace.unit.scalar(QStringLiteral("SELECT PM9 FROM Head")).toInt(), 1);

    selectUnit(workspace, folders[0]);
    EXPECT_EQ(workspace.state.taxMode, 0);
    // After the simplified labels, codes 4, 5 and 10 to 12 must read empty again, which shows the
    // table was cleared rather than overlaid.
    expectLabels(workspace.state, kGeneralLabels, "general after simplified");

    // No tax computation shows the simplified labels.
    selectUnit(workspace, folders[1]);
    EXPECT_EQ(workspace.state.taxMode, 1);
    expectLabels(workspace.state, kSimplifiedLabels, "none");

    // A null code, a code past the table, a negative code and text that is no number all give an
    // empty label.
    for (const QVariant& code : {QVariant(), QVariant(13), QVariant(-1), QVariant(QStringLiteral("x"))})
        EXPECT_EQ(taxLabel(workspace.state, code), QString()) << code.toString().toStdString();
    // A code held as text is read as its number: "7" is simplified code 7, 率90(10%).
    EXPECT_EQ(taxLabel(workspace.state, QStringLiteral("7")), QStringLiteral("率90(10%)"));
}

// The rates and factors depend on the code alone. Each simplified factor is one minus the rate in
// its label: code 8, 率80(10%), has factor 0.2. Codes with no general label have a rate of 0.
// EXPECT_EQ compares the doubles exactly, so the returned values must convert to the same doubles
// as these literals.
TEST(loadTaxSettings, RatesAndFactorsAtStart) {
    // A workspace with no unit open still starts with the rate change date and a four-digit
    // account code.
    Workspace workspace(QDir::tempPath());
    const double rates[kTaxCodeCount] = {0,    0.05, 0.08, 0.10, 0,    0,    0.08, 0.10, 0.08,
                                         0.10, 0,    0,    0,    0.08, 0.10, 0.08, 0.10};
    const double factors[kTaxCodeCount] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    for (int code = 0; code < kTaxCodeCount; ++code) {
        EXPECT_EQ(generalTaxRate(code).toDouble(), rates[code]) << code;
        EXPECT_EQ(simplifiedFactor(code).toDouble(), factors[code]) << code;
    }
    EXPECT_EQ(workspace.state.rateChangeDate, QDate(2019, 10, 1));
    EXPECT_EQ(workspace.state.accountCodeLength, 4);
}

TEST(Folders, ForceFoldersCreatesEveryMissingLevelOnce) {
    test::TempProgramDir dir;
    QString path = dir.file(QStringLiteral("a/b/"));
    EXPECT_TRUE(forceFolders(path));
    EXPECT_TRUE(QDir(path).exists());
    // The result tells whether a folder was made, not whether the path exists, so a second call on
    // the same path returns false.
    EXPECT_FALSE(forceFolders(path));
    // Backslashes count as separators; a already exists, so only c is made.
    EXPECT_TRUE(forceFolders(dir.file(QStringLiteral("a\\c\\"))));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("a/c"))).exists());
    // A relative name is placed under the program folder. An absolute one is kept with its
    // backslashes turned into slashes. Both results end with a slash.
    EXPECT_EQ(resolveFolder(QStringLiteral("/prog"), QStringLiteral("2025")), QStringLiteral("/prog/2025/"));
    EXPECT_EQ(resolveFolder(QStringLiteral("/prog"), QStringLiteral("/data\\2025\\")), QStringLiteral("/data/2025/"));
}
