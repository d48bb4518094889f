// Where the desktop program works, and the help addresses that fall back to the installed
// manual.

#include "common/Installation.h"
#include "store/ProgramFolder.h"
#include "store/ProgramSettings.h"
#include "store/UnitSettings.h"
#include "store/Workspace.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mdr;

// chooseProgramFolder takes the first argument that is not an option, resolving a relative one
// against the current folder; -platform is passed over, so books becomes the folder. With no
// arguments, the current folder is used if it holds HM.db, and the data folder otherwise.
TEST(ProgramFolder, GivenFolderThenCurrentWithMasterThenDataFolder) {
    test::TempProgramDir withMaster;  // holds HM.db
    QTemporaryDir empty;
    const QString data = QStringLiteral("/data/mdrE5");
    struct Case {
        QStringList arguments;
        QString current;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("/books")}, withMaster.path(), QStringLiteral("/books")},
        {{QStringLiteral("-platform"), QStringLiteral("books")}, empty.path(), empty.path() + "/books"},
        {{}, withMaster.path(), withMaster.path()},
        {{}, empty.path(), data},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseProgramFolder(c.arguments, c.current, data), c.expected) << c.arguments.join(' ').toStdString();
}

// prepareProgramFolder makes the missing levels of the folder and a master that opens. Calling it
// again on the same folder returns true and keeps what was stored. The first Workspace lives in
// its own block, so it is gone before the folder is prepared and opened again.
TEST(ProgramFolder, FirstStartMakesAUsableMasterAndLaterStartsKeepIt) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("share/mdrE5"));
    ASSERT_TRUE(prepareProgramFolder(folder));
    {
        Workspace workspace(folder);
        ASSERT_NO_THROW(workspace.openMaster());
        ASSERT_TRUE(registerCompanyName(workspace.master, QStringLiteral("ミドリ商店"), workspace.state));
    }
    ASSERT_TRUE(prepareProgramFolder(folder));
    Workspace workspace(folder);
    workspace.openMaster();
    EXPECT_EQ(storedCompanyName(workspace.master), QStringLiteral("ミドリ商店"));
}

// A path that runs through a plain file cannot be made, so the folder is refused.
TEST(ProgramFolder, UnmakeableFolderIsRefused) {
    QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(prepareProgramFolder(root.filePath(QStringLiteral("file/mdrE5"))));
}

// With no web addresses set, a video, a manual document or a help key leads to a page of the
// installed manual as a file address. Once Web/ManualBase is set, manualDocument appends the
// document's file name to it, and a Web/Video key replaces that video's page.
TEST(HelpAddress, EmptyWebAddressesOpenTheInstalledManual) {
    QTemporaryDir folder;
    ProgramSettings settings(folder.path());
    EXPECT_EQ(settings.video(7), manualPage(QStringLiteral("yearend.html")));
    EXPECT_EQ(settings.manualDocument(2, QStringLiteral("kamoku.pdf")),
              manualPage(QStringLiteral("start.html"), QStringLiteral("chart")));
    EXPECT_EQ(settings.helpAddress(QStringLiteral("Web/VideoJournalEntry")),
              manualPage(QStringLiteral("screens.html"), QStringLiteral("entry")));
    EXPECT_TRUE(settings.video(10).startsWith(QStringLiteral("file://")));

    settings.setValue(QStringLiteral("Web/ManualBase"), QStringLiteral("https://example.org/manual/"));
    settings.setValue(QStringLiteral("Web/Video7"), QStringLiteral("https://example.org/v7"));
    EXPECT_EQ(settings.manualDocument(2, QStringLiteral("kamoku.pdf")),
              QStringLiteral("https://example.org/manual/kamoku.pdf"));
    EXPECT_EQ(settings.video(7), QStringLiteral("https://example.org/v7"));
}
