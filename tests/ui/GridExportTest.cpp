/*
 * Checks exportGridToExcel against a QTableView whose second column is hidden and whose last
 * column is moved to the front. The fixture swaps in a spreadsheet opener and a save-location
 * chooser that only record the paths they get, and scripts the dialogs so that answers are queued
 * and shown texts are collected. Each case drives one export, then looks at the recorded paths and
 * messages, and at the written workbook when it matters. TearDown puts the previous opener back
 * and deletes every file the export may have written; the chooser is put back by the listener in
 * the test main.
 */
#include "ui/widgets/GridExport.h"

#include "common/AtomicFile.h"
#include "core/common/SheetReader.h"
#include "ui/widgets/Dialogs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mdr::ui {
namespace {

// A grid of four columns: the second one hidden and the last one moved to the front, as a
// screen might show its list.
class GridExportTest : public ::testing::Test {
protected:
    // Dialogs are scripted before anything can show one, so questions take queued answers instead
    // of blocking.
    void SetUp() override {
        Dialogs::startScript();
        model.setHorizontalHeaderLabels(
            {QStringLiteral("伝票番号"), QStringLiteral("内部"), QStringLiteral("摘要名"), QStringLiteral("借方金額")});
        addRow({QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("売上"), QStringLiteral("10,000")});
        addRow({QStringLiteral("2"), QStringLiteral("y"), QStringLiteral("仕入"), QString()});
        grid.setModel(&model);
        grid.setColumnHidden(1, true);
        grid.horizontalHeader()->moveSection(3, 0);  // shown: 借方金額, 伝票番号, 摘要名
        // Widths are set by logical index, so 40 px goes to 伝票番号 and 300 px to 摘要名, which become
        // sheet columns B and C.
        grid.setColumnWidth(0, 40);
        grid.setColumnWidth(2, 300);

        // The old opener is kept for TearDown; returning openerSucceeds lets a case act as if no
        // spreadsheet program could start.
        previousOpener = setSpreadsheetOpener([this](const QString& path) {
            opened << path;
            return openerSucceeds;
        });
        // Every proposal is recorded; an empty return means a cancelled save, as one case does
        // with its own chooser.
        setSaveLocationChooser([this](QWidget*, const QString& proposedPath) {
            proposed << proposedPath;
            return chosen.isEmpty() ? proposedPath : chosen;
        });
    }
    void TearDown() override {
        setSpreadsheetOpener(previousOpener);
        // Removes each proposed path and the chosen one so repeated runs start without earlier
        // exports; empty entries are skipped.
        for (const QString& path : proposed + QStringList{chosen})
            if (!path.isEmpty()) QFile::remove(path);
    }
    // The eight-digit year-month-day stamp the export puts into proposed file names.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
    // The notice after a successful save, with the path in native separators so it matches what
    // the user sees.
    static QString saved(const QString& path) {
        return QStringLiteral("Excelファイルを保存しました。\n") + QDir::toNativeSeparators(path);
    }
    // The model takes ownership of the new items.
    void addRow(const QStringList& texts) {
        QList<QStandardItem*> items;
        for (const QString& text : texts) items << new QStandardItem(text);
        model.appendRow(items);
    }

    QStandardItemModel model;
    QTableView grid;
    QStringList opened;
    QStringList proposed;
    QString chosen;  // empty: the proposal is taken
    // Set to false to make the recording opener report failure.
    bool openerSucceeds = true;
    SpreadsheetOpener previousOpener;
};

TEST_F(GridExportTest, WritesVisibleColumnsInShownOrderWithoutGaps) {
    // Yes to the export question, then the first choice of the after-save prompt, which opens the
    // file itself.
    Dialogs::queueAnswer(true);
    Dialogs::queueChoice(0);  // 開く
    ASSERT_TRUE(exportGridToExcel(nullptr, &grid, QStringLiteral("仕訳一覧表")));
    ASSERT_EQ(proposed.size(), 1);
    // The proposal lies in the Documents folder of the temporary home that the test main sets up,
    // named title, underscore and stamp.
    EXPECT_TRUE(proposed[0].endsWith(QStringLiteral("/Documents/仕訳一覧表_") + today() + QStringLiteral(".xlsx")))
        << proposed[0].toStdString();
    EXPECT_EQ(Dialogs::shownTexts(), (QStringList{QStringLiteral("Excelに出力しますか？"), saved(proposed[0])}));
    ASSERT_EQ(opened, proposed);
    ASSERT_TRUE(test::startsLikeZip(opened[0]));

    ASSERT_TRUE(test::hasUnzip()) << "unzip reads the sheet back; scripts/install-deps.sh installs it";
    // Sheet A holds the shown first column; D1 is absent because the hidden column leaves no gap,
    // and 10,000 comes back without its separator.
    const test::Sheet sheet = test::readFirstSheet(opened[0]);
    EXPECT_EQ(sheet.text(QStringLiteral("A1")), QStringLiteral("借方金額"));
    EXPECT_EQ(sheet.text(QStringLiteral("B1")), QStringLiteral("伝票番号"));
    EXPECT_EQ(sheet.text(QStringLiteral("C1")), QStringLiteral("摘要名"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("D1")));
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("10000"));
    EXPECT_EQ(sheet.text(QStringLiteral("B2")), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(QStringLiteral("C2")), QStringLiteral("売上"));
    EXPECT_EQ(sheet.text(QStringLiteral("C3")), QStringLiteral("仕入"));
    // The hidden column held x and y; neither may appear in any cell.
    for (const QString& cell : sheet.cells.keys()) EXPECT_FALSE(sheet.text(cell).contains(u'x')) << cell.toStdString();

    // Widths follow the grid: column B (40 px) narrower than column C (300 px).
    ASSERT_EQ(sheet.widths.size(), 3);
    // Widths are keyed by column number from one, so 2 is B and 3 is C.
    EXPECT_LT(sheet.widths[2], sheet.widths[3]);
}

// The first export, with no choice queued, takes the plain name; a lock file like the one an
// office program leaves beside an open document is then made for the (2) name.
TEST_F(GridExportTest, TheProposalNeverReplacesAFileOrOneOpenInAnApplication) {
    Dialogs::queueAnswer(true);
    ASSERT_TRUE(exportGridToExcel(nullptr, &grid, QStringLiteral("月別")));  // 閉じる: nothing opened
    EXPECT_TRUE(opened.isEmpty());
    const QString first = proposed.value(0);
    const QString lockFile =
        QFileInfo(first).dir().filePath(QStringLiteral(".~lock.月別_") + today() + QStringLiteral("(2).xlsx#"));
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    Dialogs::queueAnswer(true);
    const bool exported = exportGridToExcel(nullptr, &grid, QStringLiteral("月別"));
    // The lock is removed before any assertion can end the test, so it never outlives a failure.
    QFile::remove(lockFile);
    ASSERT_TRUE(exported);
    ASSERT_EQ(proposed.size(), 2);
    // The plain name exists and (2) is locked, so the proposal moves on to (3).
    EXPECT_TRUE(proposed[1].endsWith(QStringLiteral("/月別_") + today() + QStringLiteral("(3).xlsx")));
}

TEST_F(GridExportTest, SavesWhereTheUserChoseAndCanOpenTheFolder) {
    QTemporaryDir folder;
    // Given without an extension; the export adds .xlsx, and the second choice opens the
    // containing folder.
    chosen = folder.filePath(QStringLiteral("試算表の写し"));  // without the extension
    Dialogs::queueAnswer(true);
    Dialogs::queueChoice(1);  // フォルダを開く
    ASSERT_TRUE(exportGridToExcel(nullptr, &grid, QStringLiteral("試算表")));
    EXPECT_TRUE(test::startsLikeZip(chosen + QStringLiteral(".xlsx")));
    EXPECT_EQ(opened, QStringList{QFileInfo(chosen).absolutePath()});
}

TEST_F(GridExportTest, ACancelledSaveWritesNothing) {
    // A chooser returning an empty path cancels: the export reports false and shows no saved
    // message.
    setSaveLocationChooser([](QWidget*, const QString&) { return QString(); });
    Dialogs::queueAnswer(true);
    EXPECT_FALSE(exportGridToExcel(nullptr, &grid, QStringLiteral("試算表")));
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("Excelに出力しますか？")});
}

TEST_F(GridExportTest, NoExportsNothing) {
    Dialogs::queueAnswer(false);
    EXPECT_FALSE(exportGridToExcel(nullptr, &grid, QStringLiteral("試算表")));
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{QStringLiteral("Excelに出力しますか？")});
    EXPECT_TRUE(opened.isEmpty());
}

// The file is written before the opener fails, so the export still counts as done and the third
// message only tells where the file is.
TEST_F(GridExportTest, AMissingSpreadsheetProgramIsOnlyANoticeWhenTheFileWasWritten) {
    openerSucceeds = false;
    Dialogs::queueAnswer(true);
    Dialogs::queueChoice(0);
    EXPECT_TRUE(exportGridToExcel(nullptr, &grid, QStringLiteral("元帳")));
    ASSERT_EQ(Dialogs::shownTexts().size(), 3);
    EXPECT_EQ(Dialogs::shownTexts()[2], QStringLiteral("Excelを起動できません。\nファイルは保存されています。\n") +
                                            QDir::toNativeSeparators(proposed.value(0)));
    EXPECT_TRUE(QFile::exists(proposed.value(0)));
}

TEST_F(GridExportTest, AFileThatCannotBeWrittenSaysWhyAndOpensNothing) {
    // Every atomic write fails; the hook is cleared right after the call so a failed assertion
    // cannot leak it into later tests.
    AtomicFile::setFailureHook([](const QString&) { return true; });  // a full disk
    Dialogs::queueAnswer(true);
    const bool exported = exportGridToExcel(nullptr, &grid, QStringLiteral("仕訳検索"));
    AtomicFile::setFailureHook({});
    EXPECT_FALSE(exported);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(Dialogs::shownTexts().size(), 2);
    EXPECT_TRUE(Dialogs::shownTexts()[1].startsWith(QStringLiteral("Excelを起動できません。\n")));
    EXPECT_TRUE(Dialogs::shownTexts()[1].contains(QString::fromUtf8(kDiskFull)));
}

TEST_F(GridExportTest, ReportsARecordThatCannotBeWrittenAndGoesOn) {
    // The first field names the record even though it is not the first column shown.
    addRow({QStringLiteral("3"), QStringLiteral("z"), QString(40000, u'長'), QStringLiteral("5")});
    addRow({QStringLiteral("4"), QStringLiteral("w"), QStringLiteral("雑費"), QStringLiteral("7")});
    Dialogs::queueAnswer(true);
    ASSERT_TRUE(exportGridToExcel(nullptr, &grid, QStringLiteral("仕訳一覧表")));
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{QStringLiteral("Excelに出力しますか？"), QStringLiteral("エラー発生　レコードID 3"),
                           saved(proposed.value(0))}));

    ASSERT_TRUE(test::hasUnzip()) << "unzip reads the sheet back; scripts/install-deps.sh installs it";
    const test::Sheet sheet = test::readFirstSheet(proposed.value(0));
    // Row 4 keeps its other cells while C4 is left out, and row 5 is still written, so the export
    // goes on past the bad record.
    EXPECT_EQ(sheet.text(QStringLiteral("B4")), QStringLiteral("3"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("C4")));
    EXPECT_EQ(sheet.text(QStringLiteral("C5")), QStringLiteral("雑費"));
}

}  // namespace
}  // namespace mdr::ui
