// Backup, repair and table copy from the main menu, driven by clicks: what the screens show,
// what lands on disk and in the databases, and failures that keep the screen open.

#include "maintenance/BackupService.h"
#include "maintenance/RepairService.h"
#include "maintenance/TableCopyService.h"
#include "support/MainMenuFixture.h"
#include "ui/maintenance/BackupDialog.h"
#include "ui/maintenance/RepairDialog.h"
#include "ui/maintenance/TableCopyDialog.h"
#include "ui/widgets/ErrorBoundary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

namespace mdr::test {
namespace {

using namespace mdr::ui;

class MaintenanceDialogs : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        registerUnit(QStringLiteral("令和7年度"), QStringLiteral("unit/"));
        startWindow();
        clickUnit(0);
        ASSERT_TRUE(workspace.state.unitSelected());
        Dialogs::clearShown();
    }
    void TearDown() override {
        BackupDialog::setFolderChooser({});
        TableCopyDialog::setFileChooser({});
    }

    // A plain file in the program folder: no folder can be made below it, and it is no database.
    void writeBlocker() const {
        QFile blocker(dir.file(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write(QByteArray(2048, 'z'));
    }

    QString lastShown() const { return Dialogs::shownTexts().isEmpty() ? QString() : Dialogs::shownTexts().last(); }
};

TEST_F(MaintenanceDialogs, BackupCopiesIntoATimeStampedFolderAndKeepsTheBaseFolder) {
    const QString base = dir.file(QStringLiteral("bk"));
    writeBlocker();
    QStringList targets;
    int shown = 0;
    onScreen = [&](QDialog& dialog) {
        auto* backup = qobject_cast<BackupDialog*>(&dialog);
        if (!backup) return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(backup->sourceEdit()->text(), QStringLiteral("unit/"));
        if (shown == 1) {
            EXPECT_TRUE(backup->baseEdit()->text().endsWith(QStringLiteral("/青色申告ミドリ5保存/")));
            // A base folder that cannot be made: the failure is said and the screen stays.
            backup->baseEdit()->setText(dir.file(QStringLiteral("blocker/bk")));
            click(*backup, QStringLiteral("BitBtn1"));
            EXPECT_TRUE(lastShown().startsWith(QString::fromUtf8(kBackupFailed)));
            EXPECT_EQ(backup->result(), int(QDialog::Rejected));
            backup->baseEdit()->setText(QStringLiteral("C:x"));
            click(*backup, QStringLiteral("BitBtn1"));
            EXPECT_EQ(lastShown(), QString::fromUtf8(kBackupPathRefused));

            BackupDialog::setFolderChooser([&](QWidget*, const QString&) { return base; });
            click(*backup, QStringLiteral("Button1"));
            EXPECT_EQ(backup->baseEdit()->text(), base);
            const QRegularExpression stamp(QStringLiteral("/bk/\\d{4}年\\d\\d月\\d\\d日\\d\\d時\\d\\d分$"));
            EXPECT_TRUE(stamp.match(backup->targetEdit()->text()).hasMatch())
                << backup->targetEdit()->text().toStdString();
            targets << backup->targetEdit()->text();
            click(*backup, QStringLiteral("BitBtn1"));
            return backup->result();
        }
        // The folder chosen last time is proposed again.
        EXPECT_EQ(backup->baseEdit()->text(), base);
        return int(QDialog::Rejected);
    };
    window->button(QStringLiteral("BitBtn5"))->click();
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(lastShown(), QStringLiteral("データのバックアップは終わりました。\n保存先は　") + targets[0] +
                               QStringLiteral("　のフォルダの中です。"));
    EXPECT_TRUE(QFileInfo(targets[0] + QStringLiteral("/unit/mdrE5Data.db")).isFile());
    window->button(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(shown, 2);
}

TEST_F(MaintenanceDialogs, RepairAsksFirstThenShowsTheCheckInPlainWords) {
    int shown = 0;
    onScreen = [&](QDialog& dialog) {
        auto* repair = qobject_cast<RepairDialog*>(&dialog);
        if (!repair) return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(repair->summary()->text(), QStringLiteral("データ修復及びインデックスの再構築が終わりました。"));
        EXPECT_EQ(repair->checks()->count(), 2);
        EXPECT_EQ(repair->checks()->item(0)->text(), QStringLiteral("mdrE5Data.db：異常はありません。"));
        EXPECT_EQ(repair->checks()->item(1)->text(), QStringLiteral("HM.db：異常はありません。"));
        click(*repair, QStringLiteral("BitBtn1"));
        return repair->result();
    };
    Dialogs::queueAnswer(false);
    window->button(QStringLiteral("BitBtn3"))->click();
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_TRUE(
        lastShown().startsWith(QStringLiteral("現在、把握しているデータファイルの破損で修復可能な作業を実行します。")));
    for (int run = 1; run <= 2; ++run) {
        window->button(QStringLiteral("BitBtn3"))->click();
        EXPECT_EQ(shown, run);
    }
}

TEST_F(MaintenanceDialogs, ADamagedUnitChosenInTheMenuOffersTheRepair) {
    // A second unit whose database file is no database at all.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("bad"))));
    QFile garbage(dir.file(QStringLiteral("bad/mdrE5Data.db")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    {
        Database master;
        dir.openMaster(master);
        UnitRegistry(master).save({1, QStringLiteral("壊れた会計"), QStringLiteral("bad/")});
    }
    window->refreshMenu();

    for (bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "repaired" : "declined");
        Dialogs::clearShown();
        Dialogs::queueAnswer(repair);
        clickUnit(1);
        EXPECT_FALSE(workspace.state.unitSelected());
        ASSERT_GE(Dialogs::shownTexts().size(), 1);
        EXPECT_EQ(Dialogs::shownTexts().first(), QString::fromUtf8(kOfferRepair));
        if (repair) {
            EXPECT_TRUE(lastShown().contains(QStringLiteral("mdrE5Data.db：データベースとして読めません。")));
            EXPECT_TRUE(lastShown().contains(QStringLiteral("HM.db：異常はありません。")));
        } else {
            EXPECT_EQ(Dialogs::shownTexts().size(), 1);
        }
    }
    // The sound unit is chosen again as before.
    clickUnit(0);
    EXPECT_TRUE(workspace.state.unitSelected());
}

TEST_F(MaintenanceDialogs, TableCopyListsTheOtherFileAndCopiesTheChosenTable) {
    Database other;
    const QString otherFile = dir.makeUnit(QStringLiteral("other"), other) + QStringLiteral("mdrE5Data.db");
    other.exec(QStringLiteral("INSERT INTO kamoku (code, \"科目名\") VALUES ('1110', '現金'), ('1120', '小口現金')"));
    writeBlocker();
    onScreen = [&](QDialog& dialog) {
        auto* copy = qobject_cast<TableCopyDialog*>(&dialog);
        if (!copy) return int(QDialog::Rejected);
        click(*copy, QStringLiteral("Button2"));  // nothing listed yet
        EXPECT_EQ(lastShown(), QStringLiteral("コピーするテーブルを選択してください。"));

        // Not a database: a plain message, an empty list.
        copy->fileEdit()->setText(dir.file(QStringLiteral("blocker")));
        click(*copy, QStringLiteral("Button1"));
        EXPECT_TRUE(lastShown().startsWith(QString::fromUtf8(kDatabaseFailedMessage)));
        EXPECT_EQ(copy->tables()->count(), 0);

        TableCopyDialog::setFileChooser([&](QWidget*, const QString&) { return otherFile; });
        click(*copy, QStringLiteral("Button3"));
        click(*copy, QStringLiteral("Button1"));
        const auto found = copy->tables()->findItems(QStringLiteral("kamoku"), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty()) return int(QDialog::Rejected);
        copy->tables()->setCurrentItem(found.first());
        Dialogs::queueAnswer(false);
        click(*copy, QStringLiteral("Button2"));  // answered No: nothing copied
        EXPECT_NE(workspace.unit.scalar(QStringLiteral("SELECT COUNT(*) FROM kamoku")).toInt(), 2);
        click(*copy, QStringLiteral("Button2"));
        EXPECT_EQ(lastShown(), QStringLiteral("テーブル \"kamoku\" のコピーが完了しました。"));
        click(*copy, QStringLiteral("Button4"));
        return copy->result();
    };
    window->button(QStringLiteral("Button22"))->click();
    EXPECT_EQ(workspace.unit.scalar(QStringLiteral("SELECT group_concat(code) FROM kamoku")).toString(),
              QStringLiteral("1110,1120"));
}

}  // namespace
}  // namespace mdr::test
